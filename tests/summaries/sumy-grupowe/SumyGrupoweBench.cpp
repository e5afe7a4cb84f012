// The group sums as a user gets them: the window "Raport sum dla grupy
// jednostek" from "Policz sumę" to its painted sums grid, over a group of 500
// units with 300 revenue rows each and again of 2,000 units, against a bare
// Qt SQL program on its own connection that sums the same rows with one
// GROUP BY and paints them in a plain grid (turns alternating). After each
// turn the sums the window shows are compared, paragraph by paragraph and
// amount by amount to the cent, with the bare ones; so are the unit rows the
// window shows under a few summary rows, with the rows a bare query gives
// that key. The window paints the sums first and the current row's unit rows
// right after: the time from "Policz sumę" to the first row's painted unit
// rows and from choosing another row to its are printed beside the ratio,
// with how many unit rows a second of the window's idle time read (none)
// and the process grew by then, the time of reading every unit row under
// the progress window (what the workbook asks first) and from choosing a row
// to its unit rows then. Both sides reach the members' rows from the group's
// member list. Prints both medians and their ratio (a measurement, not a
// limit: a loaded machine moves it).
// "Druk raportu" over 2,000 units, with no summary row expanded and with
// three, against the bare rows of the expanded keys laid out into the same
// pages, every page compared text by text.
// Every type the window offers (its own list) is summed in the window over
// four members' reports and compared, summary row by summary row to the
// ten-thousandth, with a bare GROUP BY of its rows; a summary row's unit rows
// with the bare rows of its key where a statement gives them, else with
// their sum.
// Its short run in the normal suite (ORVENA_BENCH_KROTKO=1): 10 and 40
// units, one turn, and the value check shown to tell a sum of the window's
// moved by a cent.
#include "support/GolePolaczenie.h"
#include "support/Pomiar.h"
#include "SumyGrupSprFixture.h"

#include "platform/db/Statement.h"
#include "core/ui/PokazModalnie.h"
#include "platform/dbui/DataGrid.h"
#include "platform/print/CzytnikSzablonu.h"
#include "platform/print/PodgladWydruku.h"
#include "platform/print/PrzygotowanyWydruk.h"
#include "platform/print/SilnikWydruku.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "summaries/sumy-grupowe/fmGrupySpr.h"
#include "summaries/sumy-grupowe/WydrukGrupySpr.h"
#include "support/TestDb.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <tuple>
#include <zip.h>

namespace {

constexpr int wierszyJednostki = 300;

// The amounts the bare program sums, in its order.
const QStringList kKwoty = {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"),  QStringLiteral("R4"),
                            QStringLiteral("R9"), QStringLiteral("R10"), QStringLiteral("R5"), QStringLiteral("R6"),
                            QStringLiteral("R7"), QStringLiteral("R8"), QStringLiteral("R11Z"), QStringLiteral("R11R")};
const QStringList kKlucz = {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"), QStringLiteral("PAR4")};

// Sums by key: the amounts in cents (or ten-thousandths).
using Sumy = QMap<QString, QList<qint64>>;

qint64 grosze(const QVariant &v) { return std::llround(v.toDouble() * 100.0); }
qint64 dziesieciotysieczne(const QVariant &v) { return std::llround(v.toDouble() * 10000.0); }

QString kluczTekstem(const QVariantList &wartosci)
{
    QStringList k;
    for (const QVariant &v : wartosci)
        k << (v.isNull() ? QString() : v.toString().trimmed());
    return k.join(QLatin1Char('|'));
}

// The rows of a table shown in the window: key columns `klucz`, amounts `kwoty`.
Sumy sumyTabeli(const db::MemTable &t, const QStringList &klucz, const QStringList &kwoty, qint64 (*jednostka)(const QVariant &))
{
    Sumy s;
    for (int r = 0; r < t.recordCount(); ++r) {
        QVariantList k;
        for (const QString &n : klucz)
            k << t.rowValue(r, t.fieldByName(n).index());
        QList<qint64> &a = s[kluczTekstem(k)];
        for (const QString &n : kwoty)
            a << jednostka(t.rowValue(r, t.fieldByName(n).index()));
    }
    return s;
}

// The first keys whose sums differ, empty when all agree.
QStringList roznice(const Sumy &okno, const Sumy &gole)
{
    QStringList r;
    QStringList klucze = okno.keys() + gole.keys();
    klucze.removeDuplicates();
    for (const QString &k : klucze)
        if (okno.value(k) != gole.value(k) && r.size() < 5) {
            QStringList a, b;
            for (qint64 x : okno.value(k))
                a << QString::number(x);
            for (qint64 x : gole.value(k))
                b << QString::number(x);
            r << QStringLiteral("%1: the window %2, bare %3").arg(k, a.join(u' '), b.join(u' '));
        }
    return r;
}

// A memory figure of the process's status (`pole`: "VmRSS:" what it holds,
// "VmHWM:" its peak), in MB.
double pamiecProcesuMB(const char *pole)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(pole))
            return l.mid(qsizetype(qstrlen(pole))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The process's resident memory, in MB.
double pamiecMB() { return pamiecProcesuMB("VmRSS:"); }

// The process's peak memory counted from now: what it freed given back to
// the system, its peak set to what it holds; what it holds, in MB.
double pamiecOdTeraz()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
    return pamiecMB();
}

// The process's peak resident memory since then, in MB.
double szczytPamieciMB() { return pamiecProcesuMB("VmHWM:"); }

qint64 mediana(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

using SumaGrupowa = OpisTypuSprawozdania::SumaGrupowa;

// ---- the workbook of the sums --------------------------------------------------------------------------

// A plain writer of the workbook's cells: the summary table and its unit
// table as the window's workbook lays them out (the heading rows, the
// titles, per summary row its sums and its unit rows), each value read once,
// each column's kind decided once, the sheet's text built in a buffer that
// goes to its file as it fills, each text once among the shared strings; the
// sheet, the shared strings and the least parts a workbook needs packed by
// libzip at the writer's level. The time it took.
qint64 golySkoroszyt(db::MemTable &sumy, db::MemTable &jednostki, const WydrukGrupySpr::Naglowek &n, const QString &plik,
                     const QString &folder)
{
    QElapsedTimer t;
    t.start();
    const QString sciezkaArkusza = folder + QStringLiteral("/sheet1.xml");
    std::FILE *f = std::fopen(QFile::encodeName(sciezkaArkusza).constData(), "wb");
    if (!f) {
        ADD_FAILURE() << "no sheet file";
        return 0;
    }
    std::string b;
    b.reserve(1 << 19);
    const auto oproznij = [&](bool zawsze) {
        if (zawsze || b.size() >= (1 << 18)) {
            std::fwrite(b.data(), 1, b.size(), f);
            b.clear();
        }
    };
    const auto liczba = [&](auto v) {
        char c[32];
        if constexpr (std::is_floating_point_v<decltype(v)>)
            b.append(c, std::to_chars(c, c + sizeof c, v, std::chars_format::general, 15).ptr);
        else
            b.append(c, std::to_chars(c, c + sizeof c, v).ptr);
    };
    QHash<QString, int> indeksy;
    QStringList teksty;
    qint64 komorekTekstu = 0;
    std::string wiersz;
    const auto adres = [&](int kolumna) {
        b += char('A' + kolumna);   // the sums' tables have fewer than 27 columns
        b += wiersz;
    };
    const auto tekst = [&](int kolumna, const QString &s) {
        auto it = indeksy.constFind(s);
        if (it == indeksy.constEnd()) {
            it = indeksy.insert(s, int(teksty.size()));
            teksty << s;
        }
        b += "<c r=\"";
        adres(kolumna);
        b += "\" t=\"s\">\r\n<v>";
        liczba(*it);
        b += "</v>\r\n</c>\r\n";
        ++komorekTekstu;
    };
    const int kolumnySum = sumy.fieldCount() - 2;
    int nrWiersza = 0;
    const auto nowyWiersz = [&] {
        wiersz = std::to_string(++nrWiersza);
        b += "<row r=\"" + wiersz + "\" spans=\"1:" + std::to_string(2 + kolumnySum) + "\">\r\n";
    };
    // The kind of a column's cells: 0 integer, 1 amount, 2 text.
    const auto rodzaj = [](const db::Field &p) {
        switch (p.dataType()) {
        case db::FieldType::Integer: case db::FieldType::SmallInt: case db::FieldType::LargeInt:
        case db::FieldType::Word: case db::FieldType::AutoInc:
            return 0;
        case db::FieldType::Float: case db::FieldType::Currency: case db::FieldType::BCD:
            return 1;
        default:
            return 2;
        }
    };
    const auto komorka = [&](int kolumna, int jaka, const QVariant &v) {
        if (v.isNull())
            return;
        if (jaka == 2)
            return tekst(kolumna, v.toString());
        b += jaka == 1 ? "<c s=\"1\" r=\"" : "<c r=\"";
        adres(kolumna);
        b += "\">\r\n<v>";
        if (jaka == 1)
            liczba(v.toDouble());
        else
            liczba(v.toLongLong());
        b += "</v>\r\n</c>\r\n";
    };
    b += "<sheetData>\r\n";
    const QString naglowek[][2] = {{QStringLiteral("Rok"), n.rok}, {QStringLiteral("Okres"), n.okresNazwa},
                                   {QStringLiteral("Sprawozdanie"), n.typ}, {QStringLiteral("Grupa jednostek"), n.grupa}};
    for (const auto &p : naglowek) {
        nowyWiersz();
        tekst(0, p[0]);
        tekst(1, p[1]);
        b += "</row>\r\n";
    }
    ++nrWiersza;
    nowyWiersz();
    tekst(0, QStringLiteral("ID JB"));
    tekst(1, QStringLiteral("NAZWA"));
    QList<int> rodzajSumy, kolumnaJednostki, rodzajJednostki;
    for (int i = 0; i < kolumnySum; ++i) {
        const db::Field &p = sumy.fields(2 + i);
        tekst(2 + i, p.fieldName());
        rodzajSumy << rodzaj(p);
        const db::Field *u = p.fieldName() == QLatin1String("OPIS") ? nullptr : jednostki.findField(p.fieldName());
        kolumnaJednostki << (u ? u->index() : -1);
        rodzajJednostki << (u ? rodzaj(*u) : 2);
    }
    b += "</row>\r\n";
    const bool filtr = jednostki.filtered();
    jednostki.setFiltered(false);
    const int idpozJ = jednostki.fieldByName(QStringLiteral("IDPOZ")).index();
    const int idJb = jednostki.fieldByName(QStringLiteral("ID_JB")).index();
    const int nazwa = jednostki.fieldByName(QStringLiteral("NAZWA")).index();
    const int rodzajId = rodzaj(jednostki.fields(idJb)), rodzajNazwy = rodzaj(jednostki.fields(nazwa));
    QHash<int, QList<int>> podRzedne;
    for (int r = 0; r < jednostki.recordCount(); ++r)
        podRzedne[jednostki.rowValue(r, idpozJ).toInt()] << r;
    const int idpozS = sumy.fieldByName(QStringLiteral("IDPOZ")).index();
    for (int r = 0; r < sumy.recordCount(); ++r) {
        nowyWiersz();
        tekst(1, QStringLiteral("SUMA"));
        for (int i = 0; i < kolumnySum; ++i)
            komorka(2 + i, rodzajSumy[i], sumy.rowValue(r, 2 + i));
        b += "</row>\r\n";
        for (const int j : podRzedne.value(sumy.rowValue(r, idpozS).toInt())) {
            nowyWiersz();
            komorka(0, rodzajId, jednostki.rowValue(j, idJb));
            komorka(1, rodzajNazwy, jednostki.rowValue(j, nazwa));
            for (int i = 0; i < kolumnySum; ++i)
                if (kolumnaJednostki[i] >= 0)
                    komorka(2 + i, rodzajJednostki[i], jednostki.rowValue(j, kolumnaJednostki[i]));
            b += "</row>\r\n";
            oproznij(false);
        }
        ++nrWiersza;
    }
    jednostki.setFiltered(filtr);
    b += "</sheetData></worksheet>\r\n";
    oproznij(true);
    std::fclose(f);

    QByteArray sst = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                       "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"")
                     + QByteArray::number(komorekTekstu) + "\" uniqueCount=\"" + QByteArray::number(teksty.size()) + "\">\r\n";
    for (const QString &s : teksty)
        sst += "<si>\r\n<t>" + s.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&apos;")).toUtf8()
               + "</t></si>\r\n";
    sst += "  </sst>";
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/";
    const QList<std::pair<const char *, QByteArray>> czesci = {
        {"[Content_Types].xml",
         "<Types " + ns + "package/2006/content-types\"><Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
         "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override "
         "PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/><Override "
         "PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "<Override PartName=\"/xl/sharedStrings.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/></Types>"},
        {"_rels/.rels", "<Relationships " + ns + "package/2006/relationships\"><Relationship Id=\"rId1\" "
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                        "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook " + ns + "spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/"
                            "officeDocument/2006/relationships\"><sheets><sheet name=\"" + n.typ.toUtf8()
                            + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships " + ns + "package/2006/relationships\"><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/styles.xml", "<styleSheet " + ns + "spreadsheetml/2006/main\"><numFmts count=\"1\"><numFmt numFmtId=\"166\" "
                          "formatCode=\"#,##0.00\"/></numFmts><fonts count=\"1\"><font/></fonts><fills count=\"1\"><fill/>"
                          "</fills><borders count=\"1\"><border/></borders><cellXfs count=\"2\"><xf numFmtId=\"0\"/>"
                          "<xf numFmtId=\"166\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>"},
        {"xl/sharedStrings.xml", sst}};
    int blad = 0;
    zip_t *z = zip_open(QFile::encodeName(plik).constData(), ZIP_CREATE | ZIP_TRUNCATE, &blad);
    if (!z) {
        ADD_FAILURE() << "no workbook";
        return 0;
    }
    const auto dodaj = [&](const char *nazwaCzesci, zip_source_t *zrodlo) {
        const zip_int64_t i = zip_file_add(z, nazwaCzesci, zrodlo, ZIP_FL_OVERWRITE);
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, TEksportXlsx::PoziomKompresji);
    };
    for (const auto &[nazwaCzesci, dane] : czesci)
        dodaj(nazwaCzesci, zip_source_buffer(z, dane.constData(), zip_uint64_t(dane.size()), 0));
    dodaj("xl/worksheets/sheet1.xml", zip_source_file(z, QFile::encodeName(sciezkaArkusza).constData(), 0, -1));
    EXPECT_EQ(zip_close(z), 0);
    QFile::remove(sciezkaArkusza);
    return t.nsecsElapsed();
}

// A digest of a workbook's part from the first `od` to the last `do_` (not
// included), read a piece at a time; empty when the part is missing.
QByteArray skrotCzesci(const QString &plik, const char *czesc, const QByteArray &od, const QByteArray &do_)
{
    int blad = 0;
    zip_t *z = zip_open(QFile::encodeName(plik).constData(), ZIP_RDONLY, &blad);
    if (!z)
        return {};
    zip_file_t *f = zip_fopen(z, czesc, 0);
    if (!f) {
        zip_discard(z);
        return {};
    }
    QCryptographicHash h(QCryptographicHash::Sha1);
    QByteArray reszta;   // read, not yet in the digest: the end may lie in it
    bool poczatek = false;
    QByteArray kawalek(1 << 20, Qt::Uninitialized);
    zip_int64_t ile;
    while ((ile = zip_fread(f, kawalek.data(), zip_uint64_t(kawalek.size()))) > 0) {
        reszta.append(kawalek.constData(), qsizetype(ile));
        if (!poczatek) {
            const qsizetype i = reszta.indexOf(od);
            if (i < 0)
                continue;
            reszta.remove(0, i);
            poczatek = true;
        }
        if (reszta.size() > 4096) {
            h.addData(QByteArrayView(reszta).first(reszta.size() - 4096));
            reszta.remove(0, reszta.size() - 4096);
        }
    }
    zip_fclose(f);
    zip_discard(z);
    const qsizetype k = reszta.lastIndexOf(do_);
    if (!poczatek || k < 0)
        return {};
    h.addData(QByteArrayView(reszta).first(k));
    return h.result().toHex();
}

class SumyGrupoweBench : public SumyGrupSprFixture {
protected:
    void TearDown() override
    {
        m_okno.reset();
        SumyGrupSprFixture::TearDown();
    }

    // Units 1000+od .. of the group, each with a current Rb-27S of 300 rows.
    void wstawWiele(int od, int ile)
    {
        db::Database &b = baza();
        b.startTransaction();
        db::Statement jb(b, QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, TYP_JB, NAZWA) "
                                           "VALUES ('19', '4', 0, ?, ?, '123456789', '00001', 'B', ?)"));
        db::Statement gr(b, QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (?, ?, ?, '19', '4', 0)"));
        db::Statement akt(b, QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                                            "VALUES (?, ?, '19', '4', 0, 'D', 0, 1, ?, 0)"));
        db::Statement w(b, QStringLiteral("INSERT INTO JBD2 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, PAR4, STATUS, "
                                          "R1, R2, R3, R4, R9, R10, R5, R6, R7, R8, R11Z, R11R) VALUES "
                                          "(?, ?, ?, '19', '4', ?, ?, ?, '0', '0', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int j = od; j < od + ile; ++j) {
            const int id = 10000 + j;
            jb.bindAll({kJst, 1000 + j, QStringLiteral("Jednostka %1").arg(9999 - j, 4, 10, QLatin1Char('0'))}).execute();
            gr.bindAll({kGrupa, 1000 + j, kJst}).execute();
            akt.bindAll({1000 + j, kJst, id}).execute();
            for (int r = 0; r < wierszyJednostki; ++r) {
                QVariantList v{id, 1000 + j, kJst, QStringLiteral("%1").arg(600 + r / 30), QStringLiteral("%1").arg(60000 + r / 3),
                               QStringLiteral("%1").arg(r % 3 + 10, 3, 10, QLatin1Char('0'))};
                for (int k = 0; k < 12; ++k)
                    v << (j * 7 + r * 13 + k) / 100.0;
                w.bindAll(v).execute();
            }
        }
        b.commit();
    }

    // The window over the fixture's session, shown, the group chosen.
    TfrmGrupySpr &okno()
    {
        if (!m_okno) {
            m_okno = std::make_unique<TfrmGrupySpr>(kontekst);
            m_okno->WypelnijListy();
            m_okno->cmbGrupy->setCurrentIndex(m_okno->cmbGrupy->findData(kGrupa));
            m_okno->show();
            QApplication::processEvents();
        }
        return *m_okno;
    }
    // The type chosen in the window by its code (the window's own item), the
    // plan of the period where the type offers one.
    void wybierzTyp(const QString &typ)
    {
        TfrmGrupySpr &o = okno();
        o.cmbWybierzTypspr->setCurrentIndex(int(TSumyGrupSpr::Typy().indexOf(typ)));
        if (o.cmbSPRPLAN->count() > 0)
            o.cmbSPRPLAN->setCurrentIndex(0);
    }
    // "Policz sumę" pressed, the sums grid painted.
    void policz()
    {
        TfrmGrupySpr &o = okno();
        o.btnPoliczSumeGropowego->click();
        o.dbgSprS->grab();
    }
    // Summary row `r` of the page shown chosen in the grid, its unit rows painted.
    void wybierzWiersz(int r)
    {
        TfrmGrupySpr &o = okno();
        o.dbgSprS->setCurrentIndex(o.dbgSprS->model()->index(r, o.dbgSprS->currentIndex().column() < 0 ? 0 : o.dbgSprS->currentIndex().column()));
        QApplication::processEvents();
        o.dbgSprJed->grab();
    }

    // The bare program: one GROUP BY over the same rows, its sums read and painted in a plain grid.
    qint64 golySql(const QSqlDatabase &b, Sumy &wynik)
    {
        QElapsedTimer t;
        t.start();
        QSqlQuery q(b);
        q.setForwardOnly(true);
        // From the group's member list to each member's current report by
        // its key and to the report's rows, as the window goes (a member
        // looked for in the list once per current report costs the server
        // a read of the whole list each time).
        q.prepare(QStringLiteral(
            "SELECT db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4, SUM(db.R1), SUM(db.R2), SUM(db.R3), SUM(db.R4), SUM(db.R9), "
            "SUM(db.R10), SUM(db.R5), SUM(db.R6), SUM(db.R7), SUM(db.R8), SUM(db.R11Z), SUM(db.R11R) "
            "FROM (SELECT DISTINCT g.ID_JB FROM JBGRUPS g WHERE g.ID_GRUPY = ? AND g.ROK = ? AND g.OKRES = ?) c "
            "JOIN JBSPRAWAKT a ON a.ID_JB = c.ID_JB JOIN JBD2 db ON db.IDSPRAW = a.IDSPRAW "
            "WHERE db.STATUS = ? AND db.ID_JST = ? AND db.ROK = ? AND db.KWARTAL = ? AND a.CZAST = ? "
            "AND a.ID_JST = ? AND a.ROK = ? AND a.OKRES = ? AND db.ID_JB = a.ID_JB "
            "GROUP BY db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4"));
        for (const QVariant &v : QVariantList{kGrupa, QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("0"), kJst,
                                              QStringLiteral("19"), QStringLiteral("4"), 0, kJst, QStringLiteral("19"),
                                              QStringLiteral("4")})
            q.addBindValue(v);
        if (!q.exec())
            ADD_FAILURE() << q.lastError().text().toStdString();
        const int k = q.record().count();
        auto *model = new QStandardItemModel(0, k, &m_siatka);
        while (q.next()) {
            QList<QStandardItem *> r;
            for (int i = 0; i < k; ++i) {
                auto *item = new QStandardItem;
                item->setData(q.value(i), Qt::DisplayRole);
                r << item;
            }
            model->appendRow(r);
        }
        QAbstractItemModel *stary = m_siatka.model();
        m_siatka.setModel(model);
        delete stary;
        if (!m_siatka.isVisible()) {
            m_siatka.resize(1000, 400);
            m_siatka.show();
        }
        m_siatka.grab();
        const qint64 ns = t.nsecsElapsed();
        wynik.clear();
        for (int r = 0; r < model->rowCount(); ++r) {
            QVariantList klucz;
            for (int i = 0; i < 4; ++i)
                klucz << model->index(r, i).data();
            QList<qint64> &kwoty = wynik[kluczTekstem(klucz)];
            for (int i = 4; i < k; ++i)
                kwoty << grosze(model->index(r, i).data());
        }
        return ns;
    }

    // The bare rows of a key (unit and amounts in cents), in unit order.
    QStringList goleJednostki(const QSqlDatabase &b, const QVariantList &klucz)
    {
        QSqlQuery q(b);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT db.ID_JB, db.") + kKwoty.join(QStringLiteral(", db."))
                  + QStringLiteral(" FROM JBD2 db JOIN JBSPRAWAKT a ON db.IDSPRAW = a.IDSPRAW "
                                   "WHERE db.STATUS = '0' AND a.CZAST = 0 AND a.ID_JB IN (SELECT g.ID_JB FROM JBGRUPS g "
                                   "WHERE g.ID_GRUPY = ? AND g.ROK = '19' AND g.OKRES = '4') AND a.ROK = '19' AND a.OKRES = '4' "
                                   "AND db.DZIAL = ? AND db.ROZDZIAL = ? AND db.PAR = ? AND db.PAR4 = ?"));
        q.addBindValue(kGrupa);
        for (const QVariant &v : klucz)
            q.addBindValue(v);
        if (!q.exec())
            ADD_FAILURE() << q.lastError().text().toStdString();
        QStringList w;
        while (q.next()) {
            QStringList r{q.value(0).toString()};
            for (int i = 1; i <= kKwoty.size(); ++i)
                r << QString::number(grosze(q.value(i)));
            w << r.join(QLatin1Char('|'));
        }
        std::sort(w.begin(), w.end());
        return w;
    }
    // The unit rows the window shows (unit and amounts in cents), in unit order.
    QStringList jednostkiOkna()
    {
        const db::MemTable &t = *okno().JednostkiStrony();
        QStringList w;
        for (int r = 0; r < t.recordCount(); ++r) {
            QStringList k{t.rowValue(r, t.fieldByName(QStringLiteral("ID_JB")).index()).toString()};
            for (const QString &n : kKwoty)
                k << QString::number(grosze(t.rowValue(r, t.fieldByName(n).index())));
            w << k.join(QLatin1Char('|'));
        }
        std::sort(w.begin(), w.end());
        return w;
    }

    std::unique_ptr<TfrmGrupySpr> m_okno;
    QTableView m_siatka;
};

TEST_F(SumyGrupoweBench, TheWindowsSumsAgainstOneBareGroupByInAPlainGrid)
{
    const int jednostek[] = {testing_support::wielkoscPomiaru(500, 10), testing_support::wielkoscPomiaru(2000, 40)};
    {
        QSqlDatabase d = testing_support::golePolaczenie(baza().settings(), QStringLiteral("GOLE_SQL"));
        ASSERT_TRUE(d.open()) << d.lastError().text().toStdString();
    }
    QSqlDatabase gole = QSqlDatabase::database(QStringLiteral("GOLE_SQL"), false);
    int wstawione = 0;
    for (const int n : jednostek) {
        wstawWiele(wstawione, n - wstawione);
        wstawione = n;
        const double bezOkna = pamiecOdTeraz();
        wybierzTyp(QStringLiteral("D"));
        Sumy goly;
        // Warm-up, and the same sums both ways.
        policz();
        golySql(gole, goly);
        const db::MemTable &s = *okno().Sumy->tblSprS;
        ASSERT_EQ(s.recordCount(), goly.size());
        const auto sprawdz = [&] {
            const QStringList r = roznice(sumyTabeli(s, kKlucz, kKwoty, grosze), goly);
            EXPECT_TRUE(r.isEmpty()) << "the sums differ:\n" << r.join(u'\n').toStdString();
        };
        sprawdz();
        if (testing_support::krotkiPomiar()) {
            // The window's sums broken on purpose (one amount a cent off, one
            // paragraph missing): the check tells each.
            Sumy grosz = sumyTabeli(s, kKlucz, kKwoty, grosze), brak = grosz;
            grosz.first()[3] += 1;
            brak.remove(brak.lastKey());
            EXPECT_EQ(roznice(grosz, goly).size(), 1);
            EXPECT_EQ(roznice(brak, goly).size(), 1);
        }

        QList<qint64> oknoNs, golyNs;
        const int przebiegi = testing_support::wielkoscPomiaru(n > 500 ? 5 : 7, 1);
        for (int i = 0; i < przebiegi; ++i) {
            QElapsedTimer t;
            const auto liczOkno = [&] {
                t.start();
                policz();
                oknoNs << t.nsecsElapsed();
            };
            if (i % 2 == 0) {
                liczOkno();
                golyNs << golySql(gole, goly);
            } else {
                golyNs << golySql(gole, goly);
                liczOkno();
            }
            sprawdz();
        }

        // "Policz sumę" once more, to the first row's unit rows painted below the sums.
        qint64 doJednostekNs = 0;
        QElapsedTimer odLiczenia;
        odLiczenia.start();
        policz();
        while (okno().JednostkiStrony()->recordCount() == 0 && odLiczenia.elapsed() < 60000)
            QApplication::processEvents();
        okno().dbgSprJed->grab();
        doJednostekNs = odLiczenia.nsecsElapsed();
        // Summary rows chosen: the times to their painted unit rows, which
        // are the bare rows of their key.
        const auto wiersze = [&](std::initializer_list<int> ktore) {
            QList<qint64> ns;
            for (const int r : ktore) {
                QElapsedTimer t;
                t.start();
                wybierzWiersz(r);
                ns << t.nsecsElapsed();
                QVariantList klucz;
                for (const QString &k : kKlucz)
                    klucz << s.fieldByName(k).value();
                const QStringList oczekiwane = goleJednostki(gole, klucz);
                EXPECT_EQ(oczekiwane.size(), n);
                EXPECT_EQ(jednostkiOkna(), oczekiwane) << "the unit rows of " << kluczTekstem(klucz).toStdString();
            }
            return ns;
        };
        const QList<qint64> wierszNs = wiersze({int(s.recordCount()) / 2, int(s.recordCount()) - 1, 1, 0});
        // The window left open reads no unit row nobody asked for: a second of its idle time.
        const double pamiecPrzed = pamiecMB();
        QElapsedTimer bezczynnie;
        bezczynnie.start();
        while (bezczynnie.elapsed() < 1000)
            QApplication::processEvents();
        const qint64 wczytaneBezczynnie = okno().Sumy->Doczytywanie().wczytane;
        EXPECT_EQ(wczytaneBezczynnie, 0) << "the idle window read unit rows";
        EXPECT_FALSE(okno().Sumy->JednostkiWczytane(0)) << "the idle window read the unit rows";
        const double przyrost = pamiecMB() - pamiecPrzed;
        // What the workbook asks first: every unit row, read under the
        // progress window; a row's then shown from memory.
        QElapsedTimer doSkoroszytu;
        doSkoroszytu.start();
        EXPECT_TRUE(okno().WczytajJednostki());
        const qint64 doSkoroszytuNs = doSkoroszytu.nsecsElapsed();
        EXPECT_TRUE(okno().Sumy->JednostkiWczytane(0));
        const QList<qint64> zPamieciNs = wiersze({2, int(s.recordCount()) - 2});
        const double mo = mediana(oknoNs) / 1e6, mg = mediana(golyNs) / 1e6;
        std::printf("[ bench    ] bench_sumy_grupowe: ratio %s %.2f (the window's sums of %d units x %d rows from \"Policz sumę\" "
                    "to the painted grid %.2f ms / bare GROUP BY in a plain grid %.2f ms (medians), sums and unit rows checked to "
                    "the cent, the median of the ratios of %d alternating pairs; the first row's unit rows painted %.2f ms after \"Policz sumę\", "
                    "another row's in %.2f ms; a second of idle time read %lld unit rows, the process grew %.1f MB; "
                    "all unit rows read for the workbook under the progress window in %.2f ms, a row's then in %.2f ms)\n",
                    testing_support::engineName().toUtf8().constData(), testing_support::medianaIlorazow(oknoNs, golyNs), n,
                    wierszyJednostki, mo, mg, przebiegi,
                    doJednostekNs / 1e6, mediana(wierszNs) / 1e6, static_cast<long long>(wczytaneBezczynnie), przyrost,
                    doSkoroszytuNs / 1e6, mediana(zPamieciNs) / 1e6);
        std::fflush(stdout);

        // The workbook ("Xlsx") of the sums and every unit row (read above),
        // against a plain writer of the same cells at the same deflate level,
        // turns alternating; after each pair the cells of both sheets and
        // their shared strings are compared. The process's memory with the
        // unit rows read, at the workbook's peak and after the window closed.
        QTemporaryDir folder;
        const WydrukGrupySpr::Naglowek naglowek{QStringLiteral("2019"), QStringLiteral("IV kwartał"), QStringLiteral("D"),
                                                QStringLiteral("Grupa szkół")};
        const QString plikOkna = folder.filePath(QStringLiteral("okno.xlsx")), plikGoly = folder.filePath(QStringLiteral("gole.xlsx"));
        TSumyGrupSpr &sumyOkna = *okno().Sumy;
        const double zJednostkami = pamiecOdTeraz();
        double szczyt = zJednostkami;
        QList<qint64> skoroszytNs, golySkoroszytNs;
        const int pary = testing_support::wielkoscPomiaru(n > 500 ? 3 : 5, 1);
        for (int i = 0; i < pary; ++i) {
            const auto skoroszytOkna = [&] {
                pamiecOdTeraz();
                QElapsedTimer t;
                t.start();
                EXPECT_EQ(WydrukGrupySpr::Skoroszyt(sumyOkna, naglowek, QStringLiteral("19"), QStringLiteral("4"), folder.path(),
                                                    plikOkna),
                          plikOkna);
                skoroszytNs << t.nsecsElapsed();
                szczyt = std::max(szczyt, szczytPamieciMB());
            };
            const auto skoroszytGoly = [&] {
                golySkoroszytNs << golySkoroszyt(*sumyOkna.tblSprS, *sumyOkna.Jednostki(0), naglowek, plikGoly, folder.path());
            };
            if (i % 2 == 0) {
                skoroszytOkna();
                skoroszytGoly();
            } else {
                skoroszytGoly();
                skoroszytOkna();
            }
            for (const auto &[czesc, od, do_] : {std::tuple{"xl/worksheets/sheet1.xml", "<sheetData>", "</sheetData>"},
                                                 std::tuple{"xl/sharedStrings.xml", "<si>", "</sst>"}}) {
                const QByteArray a = skrotCzesci(plikOkna, czesc, od, do_);
                EXPECT_FALSE(a.isEmpty()) << czesc;
                EXPECT_EQ(a, skrotCzesci(plikGoly, czesc, od, do_)) << czesc << ": the window's cells are not the plain writer's";
            }
        }
        const double mbOkna = QFileInfo(plikOkna).size() / 1048576.0, mbGoly = QFileInfo(plikGoly).size() / 1048576.0;
        m_okno.reset();
        QApplication::processEvents();
        const double poZamknieciu = pamiecMB();
        std::printf("[ bench    ] bench_sumy_grupowe skoroszyt: ratio %s %.2f (\"Xlsx\" of the sums of %d units x %d rows "
                    "from the unit rows in memory %.0f ms, %.1f MB / a plain writer of the same cells at deflate level %d "
                    "%.0f ms, %.1f MB; the median of the ratios of %d alternating pairs, cells and shared strings compared; "
                    "the process held %.0f MB before the window opened, %.0f MB with the unit rows read, %.0f MB at the "
                    "workbook's peak and %.0f MB after the window closed)\n",
                    testing_support::engineName().toUtf8().constData(),
                    testing_support::medianaIlorazow(skoroszytNs, golySkoroszytNs), n, wierszyJednostki,
                    mediana(skoroszytNs) / 1e6, mbOkna, TEksportXlsx::PoziomKompresji, mediana(golySkoroszytNs) / 1e6, mbGoly,
                    pary, bezOkna, zJednostkami, szczyt, poZamknieciu);
        std::fflush(stdout);
    }
    m_okno.reset();
    m_siatka.setModel(nullptr);
    gole = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("GOLE_SQL"));
}

// ---- the printout of the sums --------------------------------------------------------------------------

// The bare layout of the sums' printout: the template's bands by their kind,
// each object's text cut once into literals, fields (by column) and the
// heading's variables; rows placed down the page, a new page (its table
// header again) when the next row does not fit, the footer at the bottom.
class GolyUklad {
public:
    // The columns a printed row has, in the order of its values.
    static const QStringList &kolumny()
    {
        static const QStringList k = QStringList{QStringLiteral("IDPOZ"), QStringLiteral("ID_JB"), QStringLiteral("NAZWA")}
                                     + kKlucz + kKwoty;
        return k;
    }
    static int kolumna(const QString &nazwa) { return int(kolumny().indexOf(nazwa)); }
    // A printed row: its values in the order of kolumny().
    struct Wiersz {
        QVector<QVariant> pola = QVector<QVariant>(kolumny().size());
        QVariant &operator[](const QString &nazwa) { return pola[kolumna(nazwa)]; }
        const QVariant &operator[](const QString &nazwa) const { return pola.at(kolumna(nazwa)); }
    };

    GolyUklad(const druk::Szablon &sz, const QHash<QString, QString> &zmienne) : m_sz(sz), m_zmienne(zmienne)
    {
        for (const druk::PasmoSzablonu &p : sz.strony.first().pasma) {
            using R = druk::PasmoSzablonu::Rodzaj;
            if (p.rodzaj == R::Tytul)
                m_tytul = &p;
            else if (p.rodzaj == R::NaglowekTabeli)
                m_naglowek = &p;
            else if (p.rodzaj == R::StopkaStrony)
                m_stopka = &p;
            else if (p.rodzaj == R::Dane)
                (p.master.isEmpty() ? m_suma : m_jednostka) = &p;
        }
        m_dol = sz.wysokoscPapieru() - sz.marginesDolny - m_stopka->wysokosc;
    }

    // The summary rows, under each the unit rows given for its key.
    druk::PrzygotowanyWydruk uloz(const QVector<Wiersz> &sumy, const QHash<int, QVector<Wiersz>> &jednostki)
    {
        m_w = {};
        m_w.orientacja = m_sz.orientacja;
        m_w.szerokosc = m_sz.szerokoscPapieru();
        m_w.wysokosc = m_sz.wysokoscPapieru();
        nowaStrona(false);
        pasmo(*m_tytul, nullptr);
        pasmo(*m_naglowek, nullptr);
        for (const Wiersz &s : sumy) {
            wiersz(*m_suma, s);
            if (const auto it = jednostki.constFind(s.pola.at(0).toInt()); it != jednostki.constEnd())
                for (const Wiersz &j : *it)
                    wiersz(*m_jednostka, j);
        }
        stopka();
        const QString stron = QString::number(m_w.strony.size());
        for (druk::StronaWydruku &st : m_w.strony)
            for (druk::ElementWydruku &e : st.elementy)
                e.tekst.replace(QLatin1String("\x01"), stron);
        return std::move(m_w);
    }

private:
    void wiersz(const druk::PasmoSzablonu &p, const Wiersz &w)
    {
        if (m_y + p.wysokosc > m_dol + 1e-9) {
            stopka();
            nowaStrona(true);
        }
        pasmo(p, &w);
    }
    void nowaStrona(bool zNaglowkiem)
    {
        m_w.strony.push_back({});
        m_y = m_sz.marginesGorny;
        if (zNaglowkiem)
            pasmo(*m_naglowek, nullptr);
    }
    void stopka()
    {
        const double y = m_y;
        m_y = m_dol;
        pasmo(*m_stopka, nullptr);
        m_y = y;
    }
    void pasmo(const druk::PasmoSzablonu &p, const Wiersz *w)
    {
        druk::StronaWydruku &s = m_w.strony.last();
        for (const druk::ObiektSzablonu &o : p.obiekty) {
            druk::ElementWydruku e;
            e.prostokat = QRectF(m_sz.marginesLewy + o.x, m_y + o.y, o.w, o.h);
            for (const Czesc &c : czesci(o.tekst)) {
                if (c.rodzaj == Czesc::Literal)
                    e.tekst += c.tekst;
                else if (c.rodzaj == Czesc::Strona)
                    e.tekst += QString::number(m_w.strony.size());
                else if (c.rodzaj == Czesc::Stron)
                    e.tekst += QLatin1Char('\x01');
                else if (c.rodzaj == Czesc::Zmienna)
                    e.tekst += m_zmienne.value(c.tekst);
                else if (w && c.kolumna >= 0) {
                    const QVariant &v = w->pola.at(c.kolumna);
                    if (!v.isNull())
                        e.tekst += o.format == druk::ObiektSzablonu::Format::Kwota ? druk::formatujLiczbe(v.toDouble(), 2) : v.toString();
                }
            }
            e.czcionka = m_sz.czcionka;
            e.rozmiar = o.rozmiarCzcionki > 0 ? o.rozmiarCzcionki : m_sz.rozmiarCzcionki;
            e.pogrubiony = o.pogrubiony;
            e.kursywa = o.kursywa;
            e.zawijaj = o.zawijaj;
            e.tlo = o.tlo;
            e.wyrownanie = o.wyrownanie;
            e.ramka = o.ramka;
            s.elementy.push_back(std::move(e));
        }
        m_y += p.wysokosc;
    }

    struct Czesc {
        enum Rodzaj { Literal, Pole, Zmienna, Strona, Stron } rodzaj;
        QString tekst;     // the literal or the variable
        int kolumna = -1;  // a field's column (-1: none the rows have)
    };
    const QVector<Czesc> &czesci(const QString &tekst)
    {
        auto it = m_czesci.find(tekst);
        if (it != m_czesci.end())
            return *it;
        QVector<Czesc> c;
        int i = 0;
        while (i < tekst.size()) {
            const int od = int(tekst.indexOf(QLatin1Char('['), i));
            if (od < 0) {
                c.push_back({Czesc::Literal, tekst.mid(i)});
                break;
            }
            if (od > i)
                c.push_back({Czesc::Literal, tekst.mid(i, od - i)});
            const int dokad = int(tekst.indexOf(QLatin1Char(']'), od));
            const QString n = tekst.mid(od + 1, dokad - od - 1).trimmed();
            if (n.contains(QLatin1Char('.')))
                c.push_back({Czesc::Pole, {}, kolumna(n.section(QLatin1Char('.'), 1).toUpper())});
            else if (n == QLatin1String("STRONA"))
                c.push_back({Czesc::Strona, {}});
            else if (n == QLatin1String("STRON"))
                c.push_back({Czesc::Stron, {}});
            else
                c.push_back({Czesc::Zmienna, n});
            i = dokad + 1;
        }
        return *m_czesci.insert(tekst, c);
    }

    const druk::Szablon &m_sz;
    QHash<QString, QString> m_zmienne;
    const druk::PasmoSzablonu *m_tytul = nullptr, *m_naglowek = nullptr, *m_suma = nullptr, *m_jednostka = nullptr,
                              *m_stopka = nullptr;
    QHash<QString, QVector<Czesc>> m_czesci;
    druk::PrzygotowanyWydruk m_w;
    double m_y = 0, m_dol = 0;
};

// Each page's texts with their places (to the hundredth of a millimetre).
QStringList tekstyStron(const druk::PrzygotowanyWydruk &w)
{
    QStringList t;
    for (int s = 0; s < w.strony.size(); ++s)
        for (const druk::ElementWydruku &e : w.strony[s].elementy)
            if (e.rodzaj == druk::ElementWydruku::Rodzaj::Tekst)
                t << QStringLiteral("%1 %2 %3 %4")
                         .arg(s + 1)
                         .arg(std::llround(e.prostokat.top() * 100))
                         .arg(std::llround(e.prostokat.left() * 100))
                         .arg(e.tekst);
    return t;
}

// "Druk raportu" in the window after "Policz sumę", to the laid-out pages in
// the preview, over 2,000 units with 300 Rb-27S rows each: with no summary
// row expanded (8 pages) and with three of them expanded (their 6,000 unit
// rows under them), against a bare program that reads the unit rows of the
// expanded keys with its own statements and lays the same pages out from its
// rows and the sums it read (turns alternating). After every turn the pages
// are compared text by text and place by place, so the sums and the unit
// rows printed are the bare ones. Prints the medians and their ratio, the
// pages, and how far the process's peak memory rose during a printout above
// what it held (a measurement, not a limit).
TEST_F(SumyGrupoweBench, TheSumsPrintoutAgainstTheBareRowsLaidOut)
{
    const int n = testing_support::wielkoscPomiaru(2000, 40);
    SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    struct Foldery {
        ~Foldery() { SzablonyWydrukow::UstawFoldery({}); }
    } foldery;
    wstawWiele(0, n);
    {
        QSqlDatabase d = testing_support::golePolaczenie(baza().settings(), QStringLiteral("GOLE_SQL"));
        ASSERT_TRUE(d.open()) << d.lastError().text().toStdString();
    }
    QSqlDatabase gole = QSqlDatabase::database(QStringLiteral("GOLE_SQL"), false);

    // The bare sums in the order of their keys' first rows, read once: the
    // bare program's summary rows (its IDPOZ their place), by key.
    QVector<GolyUklad::Wiersz> goleSumy;
    {
        QSqlQuery q(gole);
        q.setForwardOnly(true);
        QStringList sumy;
        for (const QString &k : kKwoty)
            sumy << QStringLiteral("SUM(ROUND(db.%1 * 100))").arg(k);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4, ") + sumy.join(QStringLiteral(", "))
                           + QStringLiteral(" FROM JBD2 db JOIN JBSPRAWAKT a ON db.IDSPRAW = a.IDSPRAW WHERE db.STATUS = '0' "
                                            "AND a.CZAST = 0 AND a.ROK = '19' AND a.OKRES = '4' AND a.ID_JB IN (SELECT g.ID_JB "
                                            "FROM JBGRUPS g WHERE g.ID_GRUPY = 900 AND g.ROK = '19' AND g.OKRES = '4') "
                                            "GROUP BY db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4 ORDER BY MIN(db.IDD)")))
            << q.lastError().text().toStdString();
        while (q.next()) {
            GolyUklad::Wiersz w;
            for (int i = 0; i < kKlucz.size(); ++i)
                w[kKlucz.at(i)] = q.value(i).toString().trimmed();
            for (int i = 0; i < kKwoty.size(); ++i)
                w[kKwoty.at(i)] = q.value(4 + i).toDouble() / 100.0;
            w[QStringLiteral("IDPOZ")] = int(goleSumy.size()) + 1;
            goleSumy << w;
        }
    }
    ASSERT_EQ(goleSumy.size(), wierszyJednostki);
    // The units' names, read once (as the window has them from showing a row's units).
    QHash<int, QString> goleNazwy;
    {
        QSqlQuery q(gole);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID_JB, NAZWA FROM JBOBS WHERE ROK = '19' AND OKRES = '4'")));
        while (q.next())
            goleNazwy.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    }

    // The preview shown: its pages kept, the time it opened at.
    druk::PrzygotowanyWydruk zOkna;
    QElapsedTimer odDruku;
    qint64 doPodgladuNs = 0;
    const PokazywanieModalne dawne = UstawPokazywanieModalne([&](QDialog &o) {
        if (auto *p = qobject_cast<druk::PodgladWydruku *>(&o)) {
            doPodgladuNs = odDruku.nsecsElapsed();
            zOkna = p->wydruk();
        }
        return int(QDialog::Rejected);
    });
    struct Przywroc {
        PokazywanieModalne f;
        ~Przywroc() { UstawPokazywanieModalne(f); }
    } przywroc{dawne};

    const QHash<QString, QString> zmienne{{QStringLiteral("grupa_sumy"), QStringLiteral("Grupa szkół")},
                                          {QStringLiteral("rok_sumy"), QStringLiteral("2019")},
                                          {QStringLiteral("okres_sumy"), QString()}};
    const QList<QList<int>> rozwiniete = {{}, {0, wierszyJednostki / 2, wierszyJednostki - 1}};
    // Five turns: a printout of unexpanded rows takes a few milliseconds, which
    // one stall of the shared machine in two of three turns would outweigh.
    const int przebiegi = testing_support::wielkoscPomiaru(5, 1);
    wybierzTyp(QStringLiteral("D"));
    for (const QList<int> &ktore : rozwiniete) {
        QList<qint64> oknoNs, golyNs;
        double pamiec = 0, przyrost = 0;   // MB held before a printout, the most its peak rose above
        int stron = 0;
        for (int i = 0; i < przebiegi; ++i) {
            // The window as a user has it: the sums just computed, the rows marked, the current row's units shown.
            policz();
            db::MemTable &s = *okno().Sumy->tblSprS;
            ASSERT_EQ(s.recordCount(), wierszyJednostki);
            for (const int r : ktore) {
                s.setRecNo(r + 1);
                s.edit();
                s.fieldByName(QStringLiteral("ROZWIN")).setAsBoolean(true);
                s.post();
            }
            s.first();
            QElapsedTimer czekaj;
            czekaj.start();
            while (okno().JednostkiStrony()->recordCount() == 0 && czekaj.elapsed() < 60000)
                QApplication::processEvents();

            const auto druk = [&] {
                zOkna = {};
                doPodgladuNs = 0;
                pamiec = pamiecOdTeraz();
                odDruku.start();
                okno().BtnDruk->click();
                oknoNs << doPodgladuNs;
                przyrost = std::max(przyrost, szczytPamieciMB() - pamiec);
            };
            druk::PrzygotowanyWydruk goly;
            const auto golyDruk = [&] {
                QElapsedTimer t;
                t.start();
                // The unit rows of each expanded key (from the member list,
                // as the window goes), by unit name.
                QHash<int, QVector<GolyUklad::Wiersz>> jednostki;
                QSqlQuery q(gole);
                q.setForwardOnly(true);
                q.prepare(QStringLiteral("SELECT db.ID_JB, db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4, db.")
                          + kKwoty.join(QStringLiteral(", db."))
                          + QStringLiteral(" FROM (SELECT DISTINCT g.ID_JB FROM JBGRUPS g WHERE g.ID_GRUPY = 900 AND g.ROK = '19' "
                                           "AND g.OKRES = '4') c JOIN JBSPRAWAKT a ON a.ID_JB = c.ID_JB "
                                           "JOIN JBD2 db ON db.IDSPRAW = a.IDSPRAW WHERE a.ROK = '19' AND a.OKRES = '4' "
                                           "AND a.CZAST = 0 AND db.STATUS = '0' AND db.DZIAL = ? AND db.ROZDZIAL = ? "
                                           "AND db.PAR = ? AND db.PAR4 = ?"));
                // Each value read once into its place; the rows ordered by the unit's name.
                const int idJb = GolyUklad::kolumna(QStringLiteral("ID_JB")), nazwa = GolyUklad::kolumna(QStringLiteral("NAZWA")),
                          klucz = GolyUklad::kolumna(kKlucz.first()), kwoty = GolyUklad::kolumna(kKwoty.first());
                for (const int r : ktore) {
                    const GolyUklad::Wiersz &suma = goleSumy.at(r);
                    for (int c = 0; c < kKlucz.size(); ++c)
                        q.addBindValue(suma.pola.at(klucz + c));
                    if (!q.exec())
                        ADD_FAILURE() << q.lastError().text().toStdString();
                    QVector<std::pair<const QString *, GolyUklad::Wiersz>> w;
                    while (q.next()) {
                        GolyUklad::Wiersz j;
                        const int id = q.value(0).toInt();
                        j.pola[idJb] = id;
                        const auto n = goleNazwy.constFind(id);
                        j.pola[nazwa] = *n;
                        for (int c = 0; c < kKlucz.size(); ++c)
                            j.pola[klucz + c] = q.value(1 + c).toString().trimmed();
                        for (int c = 0; c < kKwoty.size(); ++c)
                            j.pola[kwoty + c] = q.value(5 + c);
                        w.push_back({&*n, std::move(j)});
                    }
                    std::stable_sort(w.begin(), w.end(), [](const auto &a, const auto &b) { return *a.first < *b.first; });
                    QVector<GolyUklad::Wiersz> &pod = jednostki[suma.pola.at(0).toInt()];
                    pod.reserve(w.size());
                    for (auto &[n, j] : w)
                        pod.push_back(std::move(j));
                }
                // The template read, the pages laid out.
                const druk::Szablon sz = druk::CzytnikSzablonu::czytajPlik(SzablonyWydrukow::Sciezka(QStringLiteral("sumyjedD.frf")));
                goly = GolyUklad(sz, zmienne).uloz(goleSumy, jednostki);
                golyNs << t.nsecsElapsed();
            };
            if (i % 2 == 0) {
                druk();
                golyDruk();
            } else {
                golyDruk();
                druk();
            }
            ASSERT_GT(doPodgladuNs, 0) << "no preview opened";
            // The same pages, text by text: the sums and the expanded keys' unit rows the bare program printed.
            const QStringList a = tekstyStron(zOkna), b = tekstyStron(goly);
            EXPECT_EQ(a.size(), b.size());
            int roznic = 0;
            for (int e = 0; e < std::min(a.size(), b.size()) && roznic < 5; ++e)
                if (a.at(e) != b.at(e)) {
                    ++roznic;
                    ADD_FAILURE() << "the printout: " << a.at(e).toStdString() << "\n  bare: " << b.at(e).toStdString();
                }
            EXPECT_EQ(zOkna.strony.size(), goly.strony.size());
            static const QRegularExpression tekstJednostki(QStringLiteral("^\\d+ \\d+ \\d+ \\d+ Jednostka \\d+$"));
            int jednostekNaStronach = 0;
            for (const QString &t : a)
                jednostekNaStronach += tekstJednostki.match(t).hasMatch();
            EXPECT_EQ(jednostekNaStronach, int(ktore.size()) * n);
            stron = int(zOkna.strony.size());
        }
        const double mo = mediana(oknoNs) / 1e6, mg = mediana(golyNs) / 1e6;
        std::printf("[ bench    ] bench_sumy_grupowe wydruk: ratio %s %.2f (\"Druk raportu\" of the sums of %d units x %d rows "
                    "with %d rows expanded, %d unit rows under them, %d pages, to the preview %.2f ms / bare statements of the "
                    "expanded keys, each value read once into its place, and the same pages laid out %.2f ms (medians), every "
                    "page's texts and places compared; the median of the ratios of %d alternating pairs; the process's peak "
                    "during a printout at most %.1f MB above the %.0f MB it held)\n",
                    testing_support::engineName().toUtf8().constData(), testing_support::medianaIlorazow(oknoNs, golyNs), n, wierszyJednostki, int(ktore.size()),
                    int(ktore.size()) * n, stron, mo, mg, przebiegi, przyrost, pamiec);
        std::fflush(stdout);
    }
    m_okno.reset();
    gole = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("GOLE_SQL"));
}

// ---- every type the window offers ----------------------------------------------------------------------

// The bare statement of a page's sums: its key columns' expressions, the
// amounts summed as ten-thousandths, FROM and WHERE.
struct GolaStrona {
    int strona = 0;         // the window's page it gives sums of
    QStringList klucz;      // the window's key columns compared
    QStringList wyrazenia;  // their expressions in the statement
    QStringList kwoty;      // the window's amount columns
    QStringList zrodla;     // their summed expressions
    QString z;              // FROM ... WHERE ...
    QString grupuj;         // GROUP BY terms (empty: one row)
};

// FROM and WHERE over the members' current reports of the type in `tabela`.
QString skad(const QString &tabela, const SumaGrupowa &sg, const QString &kod, const QString &dalej = {})
{
    QString z = QStringLiteral(" FROM %1 db JOIN JBSPRAWAKT a ON db.IDSPRAW = a.IDSPRAW").arg(tabela);
    if (sg.plan != SumaGrupowa::Plan::Brak)
        z += QStringLiteral(" JOIN JBSPRAWPLAN sp ON sp.PODTYP = a.PODTYP");
    z += dalej + QStringLiteral(" WHERE a.ID_JB IN (SELECT ID_JB FROM JBGRUPS WHERE ID_GRUPY = 900 AND ROK = '19' AND OKRES = '4') "
                                "AND a.ROK = '19' AND a.OKRES = '4' AND db.ROK = '19' AND db.KWARTAL = '4'");
    if (sg.status0)
        z += QStringLiteral(" AND db.STATUS = '0'");
    if (sg.czesci)
        z += QStringLiteral(" AND a.CZAST = 0");
    if (sg.plan != SumaGrupowa::Plan::Brak)
        z += QStringLiteral(" AND sp.VAL1 = 'S1'");
    if (sg.plan == SumaGrupowa::Plan::SymbolDzialRozdzial)
        z += QStringLiteral(" AND sp.DZIAL = '801' AND db.ROZDZIAL = '80101'");
    if (sg.tylkoTegoTypu)
        z += QStringLiteral(" AND a.TYPSPR = '%1'").arg(kod);
    return z;
}

QString suma(const QString &x)
{
    return QStringLiteral("SUM(ROUND(%1 * 10000))").arg(x);
}

// Each page of the type as a bare statement, by the step its declaration names.
QVector<GolaStrona> goleStrony(const QString &typ, const TSumyGrupSpr &sumy)
{
    const OpisTypuSprawozdania *o = TSumyGrupSpr::Opis(typ);
    const SumaGrupowa &sg = o->sumaGrupowa;
    const QString tabela = o->tabeleWierszy.value(0);
    auto kwotySumy = [&](int strona) {
        QStringList k;
        const db::MemTable &t = *sumy.Suma(strona);
        for (int i = 0; i < t.fieldCount(); ++i)
            if (t.fields(i).dataType() == db::FieldType::Float)
                k << t.fields(i).fieldName();
        return k;
    };
    QVector<GolaStrona> strony;
    switch (sg.krok) {
    case SumaGrupowa::Krok::Wiersze:
    case SumaGrupowa::Krok::Brak:
        for (const SumaGrupowa::Strona &st : sg.strony) {
            GolaStrona g;
            for (const SumaGrupowa::Kolumna &k : st.klucze) {
                g.klucz << k.nazwa;
                g.wyrazenia << (k.wyrazenie.isEmpty() ? QStringLiteral("db.") + k.nazwa : k.wyrazenie);
            }
            for (const QString &k : st.kwoty) {
                g.kwoty << k;
                g.zrodla << suma(QStringLiteral("db.") + k);
            }
            g.z = skad(st.tabela, sg, o->kod, st.zlaczenie.isEmpty() ? QString() : QLatin1Char(' ') + st.zlaczenie);
            g.grupuj = g.wyrazenia.join(QStringLiteral(", "));
            g.strona = int(strony.size());
            strony << g;
        }
        break;
    case SumaGrupowa::Krok::PrzebiegiPlanu: {
        // The rows of the passes; sections H and N one row per chapter.
        GolaStrona g{.klucz = {"KOD", "DZIAL", "ROZDZIAL", "PAR", "PAR4"},
                     .wyrazenia = {"db.KOD", "db.DZIAL", "db.ROZDZIAL", "CASE WHEN db.KOD IN ('H', 'N') THEN '*' ELSE db.PAR END",
                                   "CASE WHEN db.KOD IN ('H', 'N') THEN '*' ELSE db.PAR4 END"},
                     .kwoty = {"R1", "R4"},
                     .zrodla = {suma("db.R1"), suma("db.R4")}};
        g.z = skad(tabela, sg, o->kod)
            + QStringLiteral(" AND (db.KOD IN ('G', 'H', 'M', 'N', 'S', 'Q', 'R', 'T', 'W', 'U', 'Z', 'X', 'Y') "
                             "OR (db.KOD = 'I' AND db.PAR IN ('110', '100')) OR (db.KOD = 'K' AND db.PAR IN ('100', '150')) "
                             "OR (db.KOD = 'L' AND db.PAR = '190') OR (db.KOD = 'J' AND db.PAR = '100') "
                             "OR (db.KOD = 'P' AND db.PAR >= '100'))");
        g.grupuj = g.wyrazenia.join(QStringLiteral(", "));
        strony << g;
        break;
    }
    case SumaGrupowa::Krok::ParyKodow: {
        GolaStrona g{.klucz = {"KODN", "SYMBOL", "DZIAL", "ROZDZIAL", "PAR", "PAR4", "KOD"},
                     .kwoty = {"KW1", "KW2"},
                     .zrodla = {suma("db.KW1"), suma("db.KW2")}};
        for (const QString &k : g.klucz)
            g.wyrazenia << QStringLiteral("db.") + k;
        g.z = skad(tabela, sg, o->kod) + QStringLiteral(" AND db.KODN IN ('P', 'G', 'W') AND db.SYMBOL IN ('D', 'W', 'A', 'B')");
        g.grupuj = g.wyrazenia.join(QStringLiteral(", "));
        strony << g;
        break;
    }
    case SumaGrupowa::Krok::ZListami: {
        // The main rows, then the lists: two statements onto one page.
        GolaStrona g{.klucz = {"DU", "DZIAL", "ROZDZIAL", "PAR", "PAR4"},
                     .wyrazenia = {"''", "db.DZIAL", "db.ROZDZIAL", "db.PAR", "db.PAR4"},
                     .kwoty = {"R1", "R2", "R4", "R11", "R10", "R5", "R6"}};
        for (const QString &k : g.kwoty)
            g.zrodla << suma(QStringLiteral("db.") + k);
        g.z = skad(tabela, sg, o->kod);
        g.grupuj = QStringLiteral("db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4");
        strony << g;
        GolaStrona l = g;
        l.wyrazenia = QStringList{"db.DU", "db.DZIAL", "db.ROZDZIAL", "''", "''"};
        l.zrodla = QStringList{"NULL", suma("db.R2"), "NULL", "NULL", "NULL", suma("db.R5"), suma("db.R6")};
        l.z = skad(QStringLiteral("JBRBZZDU"), sg, o->kod) + QStringLiteral(" AND db.DU IN ('A', 'B')");
        l.grupuj = QStringLiteral("db.DU, db.DZIAL, db.ROZDZIAL");
        strony << l;
        break;
    }
    case SumaGrupowa::Krok::Salda:
        // Each balance a position: four statements onto one page.
        for (const char *k : {"RJST", "RN", "RD", "RFP"})
            strony << GolaStrona{.klucz = {"KOD"}, .wyrazenia = {QStringLiteral("'%1'").arg(QLatin1String(k))}, .kwoty = {"ILE"},
                                 .zrodla = {suma(QStringLiteral("db.") + QLatin1String(k))}, .z = skad(tabela, sg, o->kod)};
        break;
    case SumaGrupowa::Krok::Sekcje:
        for (int n = 0; n < 3; ++n) {
            GolaStrona g{.strona = n, .klucz = {"KOD"}, .wyrazenia = {"db.KOD"}, .kwoty = kwotySumy(n), .grupuj = "db.KOD"};
            for (const QString &k : g.kwoty)
                g.zrodla << suma(QStringLiteral("db.") + k);
            g.z = skad(tabela, sg, o->kod) + QStringLiteral(" AND db.KOD LIKE '%1%'").arg(QChar(u'A' + n));
            strony << g;
        }
        break;
    case SumaGrupowa::Krok::BlokiKolumn:
        // Pages E and F: each position's column of a block summed alone
        // ("E" + position + suffix); the credits' annex by its columns.
        for (int n = 0; n < 2; ++n)
            for (int r = 0; r < sumy.Suma(n)->recordCount(); ++r) {
                const QString kod = sumy.Suma(n)->rowValue(r, sumy.Suma(n)->fieldByName(QStringLiteral("KOD")).index()).toString();
                GolaStrona g{.strona = n, .klucz = {"KOD"}, .wyrazenia = {QStringLiteral("'%1'").arg(kod)}, .kwoty = kwotySumy(n),
                             .z = skad(tabela, sg, o->kod)};
                for (const QString &k : g.kwoty)
                    g.zrodla << suma(QStringLiteral("db.") + k.left(1) + kod + k.mid(1));
                strony << g;
            }
        {
            GolaStrona g{.strona = 2, .kwoty = kwotySumy(2), .z = skad(QStringLiteral("JBZ2KP"), sg, o->kod)};
            for (const QString &k : g.kwoty)
                g.zrodla << suma(QStringLiteral("db.") + k);
            strony << g;
        }
        break;
    }
    return strony;
}

// A value in ten-thousandths, an empty one as such.
QString tekstKwoty(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("-") : QString::number(dziesieciotysieczne(v));
}

TEST_F(SumyGrupoweBench, EveryTypeTheWindowOffersSumsAsTheBareQuery)
{
    czlonkowieWzorca();
    const QStringList typy = TSumyGrupSpr::Typy();
    ASSERT_EQ(okno().cmbWybierzTypspr->count(), typy.size());
    for (const QString &typ : typy) {
        ASSERT_TRUE(daneCzlonkow(typ)) << "no rows for the type " << typ.toStdString();
    }
    for (int i = 0; i < typy.size(); ++i) {
        const QString &typ = typy.at(i);
        ASSERT_EQ(okno().cmbWybierzTypspr->itemText(i), TSumyGrupSpr::Pozycja(typ));
        const SumaGrupowa &sg = TSumyGrupSpr::Opis(typ)->sumaGrupowa;
        wybierzTyp(typ);
        policz();
        TSumyGrupSpr &sumy = *okno().Sumy;
        ASSERT_EQ(sumy.Typ(), typ);
        // The summary rows of each page as the window shows them: key -> amounts.
        QMap<int, QMap<QString, QStringList>> oknoS, goleS;
        for (int s = 0; s < sumy.LiczbaStron(); ++s) {
            const db::MemTable &t = *sumy.Suma(s);
            for (int r = 0; r < t.recordCount(); ++r) {
                QStringList klucz, kwoty;
                for (int c = 0; c < t.fieldCount(); ++c) {
                    const db::Field &f = t.fields(c);
                    const QString n = f.fieldName();
                    if (n == QLatin1String("IDPOZ") || n == QLatin1String("ROZWIN") || n == QLatin1String("OPIS"))
                        continue;
                    if (f.dataType() == db::FieldType::Float) {
                        kwoty << tekstKwoty(t.rowValue(r, c));
                        continue;
                    }
                    QString v = t.rowValue(r, c).toString().trimmed();
                    // Sections H and N: one row per chapter, whatever its first row's paragraph.
                    if (sg.krok == SumaGrupowa::Krok::PrzebiegiPlanu && (n == QLatin1String("PAR") || n == QLatin1String("PAR4"))) {
                        const QString kod = t.rowValue(r, t.fieldByName(QStringLiteral("KOD")).index()).toString().trimmed();
                        if (kod == QLatin1String("H") || kod == QLatin1String("N"))
                            v = QStringLiteral("*");
                    }
                    klucz << v;
                }
                oknoS[s][klucz.join(QLatin1Char('|'))] = kwoty;
            }
        }
        for (const GolaStrona &g : goleStrony(typ, sumy)) {
            QStringList wybor = g.wyrazenia + g.zrodla;
            QString sql = QStringLiteral("SELECT ") + wybor.join(QStringLiteral(", ")) + g.z;
            if (!g.grupuj.isEmpty())
                sql += QStringLiteral(" GROUP BY ") + g.grupuj;
            for (const QVariantList &w : testing_support::wiersze(baza(), sql)) {
                QStringList klucz, kwoty;
                for (int k = 0; k < g.wyrazenia.size(); ++k)
                    klucz << w.at(k).toString().trimmed();
                for (int k = g.wyrazenia.size(); k < w.size(); ++k)
                    kwoty << (w.at(k).isNull() ? QStringLiteral("-") : QString::number(std::llround(w.at(k).toDouble())));
                goleS[g.strona][klucz.join(QLatin1Char('|'))] = kwoty;
            }
        }
        EXPECT_FALSE(oknoS.value(0).isEmpty()) << typ.toStdString();
        EXPECT_EQ(oknoS, goleS) << typ.toStdString() << ": the window's sums are not the bare query's";

        // Each summary row's unit rows in the window: the bare rows of its key
        // where a statement gives the sums, else rows adding up to the sum.
        for (int s = 0; s < sumy.LiczbaStron(); ++s) {
            if (sumy.LiczbaStron() > 1) {
                okno().cmbStrona->setCurrentIndex(s);
                QApplication::processEvents();
            }
            const db::MemTable &t = *sumy.Suma(s);
            const bool zeStatementu = sg.krok == SumaGrupowa::Krok::Wiersze;
            QMap<QString, QStringList> gole;
            if (zeStatementu) {
                const GolaStrona g = goleStrony(typ, sumy).at(s);
                QStringList wybor = g.wyrazenia + QStringList{QStringLiteral("db.ID_JB")};
                for (const QString &k : g.kwoty)
                    wybor << QStringLiteral("ROUND(db.%1 * 10000)").arg(k);
                for (const QVariantList &w : testing_support::wiersze(baza(), QStringLiteral("SELECT ") + wybor.join(QStringLiteral(", ")) + g.z)) {
                    QStringList klucz, wiersz{w.at(g.wyrazenia.size()).toString()};
                    for (int k = 0; k < g.wyrazenia.size(); ++k)
                        klucz << w.at(k).toString().trimmed();
                    for (int k = g.wyrazenia.size() + 1; k < w.size(); ++k)
                        wiersz << (w.at(k).isNull() ? QStringLiteral("-") : QString::number(std::llround(w.at(k).toDouble())));
                    gole[klucz.join(QLatin1Char('|'))] << wiersz.join(QLatin1Char('|'));
                }
            }
            for (int r = 0; r < t.recordCount(); ++r) {
                wybierzWiersz(r);
                const db::MemTable &j = *okno().JednostkiStrony();
                QStringList kwoty, klucz;
                for (int c = 0; c < t.fieldCount(); ++c)
                    if (t.fields(c).dataType() == db::FieldType::Float)
                        kwoty << t.fields(c).fieldName();
                QStringList wiersze;
                QList<qint64> razem(kwoty.size(), 0);
                QList<bool> sa(kwoty.size(), false);
                for (int w = 0; w < j.recordCount(); ++w) {
                    QStringList wiersz{j.rowValue(w, j.fieldByName(QStringLiteral("ID_JB")).index()).toString()};
                    for (int k = 0; k < kwoty.size(); ++k) {
                        const QVariant v = j.rowValue(w, j.fieldByName(kwoty.at(k)).index());
                        wiersz << tekstKwoty(v);
                        if (!v.isNull()) {
                            razem[k] += dziesieciotysieczne(v);
                            sa[k] = true;
                        }
                    }
                    wiersze << wiersz.join(QLatin1Char('|'));
                }
                if (zeStatementu) {
                    for (const SumaGrupowa::Kolumna &k : sg.strony.at(s).klucze)
                        klucz << t.rowValue(r, t.fieldByName(k.nazwa).index()).toString().trimmed();
                    QStringList oczekiwane = gole.value(klucz.join(QLatin1Char('|')));
                    std::sort(oczekiwane.begin(), oczekiwane.end());
                    std::sort(wiersze.begin(), wiersze.end());
                    EXPECT_EQ(wiersze, oczekiwane) << typ.toStdString() << " page " << s << " row " << r;
                } else {
                    for (int k = 0; k < kwoty.size(); ++k)
                        EXPECT_EQ(sa[k] ? QString::number(razem[k]) : QStringLiteral("-"),
                                  tekstKwoty(t.rowValue(r, t.fieldByName(kwoty.at(k)).index())))
                            << typ.toStdString() << " page " << s << " row " << r << " " << kwoty.at(k).toStdString();
                }
            }
        }
    }
}

} // namespace
