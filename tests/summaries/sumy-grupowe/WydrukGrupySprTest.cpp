// The group sums' printouts and workbook: every summed type laid out from
// its shipped template to PDF and read back (the sums, the expanded rows'
// units, the heading), a missing template named; the workbook's sheets read
// back with a spreadsheet reader, each declaring the range it fills.
#include "SumyGrupSprFixture.h"

#include "../../reports/framework/formularz/OdczytXlsx.h"
#include "core/Konfiguracja.h"
#include "core/ui/PasekKrokowy.h"
#include "core/ui/PleaseWait2.h"
#include "core/ui/PokazModalnie.h"
#include "platform/db/Statement.h"
#include "platform/print/CzytnikSzablonu.h"
#include "platform/print/PodgladWydruku.h"
#include "platform/print/RysowanieWydruku.h"
#include "platform/print/SilnikWydruku.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/formularz/uXlsx.h"
#include "summaries/sumy-grupowe/WydrukGrupySpr.h"
#include "summaries/sumy-grupowe/fmGrupySpr.h"
#include "support/TekstPdf.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QDir>
#include <QFrame>
#include <QJsonArray>
#include <QPushButton>
#include <QTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <functional>
#include <optional>

namespace {

class WydrukGrupySprTest : public SumyGrupSprFixture {
protected:
    // The program's folder (where the workbooks are named from) set for a
    // test, the one before back after it.
    struct FolderProgramu {
        QString przed = Konfiguracja().PathExe;
        explicit FolderProgramu(const QString &folder) { Konfiguracja().PathExe = folder; }
        ~FolderProgramu() { Konfiguracja().PathExe = przed; }
    };
    void SetUp() override
    {
        SumyGrupSprFixture::SetUp();
        jednostka(101, QStringLiteral("Szkoła nr 1"));
        jednostka(102, QStringLiteral("Przedszkole nr 2"));
        czlonek(101);
        czlonek(102);
        SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    }
    void TearDown() override
    {
        SzablonyWydrukow::UstawFoldery({});
        SumyGrupSprFixture::TearDown();
    }

    // The window's lists filled, the fixture's group and Rb-27S chosen.
    void wybierzRb27S(TfrmGrupySpr &okno)
    {
        okno.WypelnijListy();
        okno.cmbGrupy->setCurrentIndex(okno.cmbGrupy->findData(kGrupa));
        okno.cmbWybierzTypspr->setCurrentIndex(int(TSumyGrupSpr::Typy().indexOf(QStringLiteral("D"))));
    }

    // One report of each member for the summed type, of the rows the types'
    // test companion gives its printout: amounts 1234.5 (unit 101) and 10
    // (unit 102); the plan's PODTYP (0: none). Nothing, and no value, where
    // the type has no such rows (a failure names it).
    std::optional<int> dane(const QString &typ)
    {
        const QList<Wiersz> wiersze =
            wierszePrzykladow(typ, &przyklady_typow::PrzykladyTypu::wierszeWydruku, QStringLiteral("wydruku sum grupowych"));
        if (wiersze.isEmpty())
            return std::nullopt;
        // The balance sheet's position its rows name.
        const bool pozycja = std::any_of(wiersze.cbegin(), wiersze.cend(),
                                         [](const Wiersz &w) { return w.pola.value(QStringLiteral("ID_BILPOZ")) == 7001; });
        if (pozycja && liczba(QStringLiteral("SELECT COUNT(*) FROM JBBILPOZ WHERE ID_BILPOZ = 7001")) == 0)
            wykonaj(QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, KOLEJ, NAZWA) "
                                   "VALUES (7001, ?, 0, '19', '4', 0, 'A', 1, 'Aktywa trwałe')"),
                    {kJst});
        int podtyp = 0;
        for (const auto &[jb, kwota] : {std::pair{101, 1234.5}, std::pair{102, 10.0}}) {
            const int p = zPlanem(typ) ? plan(jb, typ, "S1", "801", "80101") : 0;
            if (!podtyp)
                podtyp = p;
            const int id = biezace(jb, typ, p);
            for (Wiersz w : wiersze) {
                for (auto it = w.pola.begin(); it != w.pola.end(); ++it)
                    if (it.value() == QVariant(QStringLiteral("K")))
                        it.value() = kwota;
                wiersz(w.tabela, id, jb, w.pola);
            }
        }
        return podtyp;
    }

    // Members 1000.. of the group, each with an Rb-27S of `kluczy` rows (one
    // per key), their names in the reverse order of their numbers.
    void wieleD(int jednostek, int kluczy)
    {
        db::Database &b = baza();
        b.startTransaction();
        db::Statement jb(b, QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, TYP_JB, NAZWA) "
                                           "VALUES ('19', '4', 0, ?, ?, '123456789', '00001', 'B', ?)"));
        db::Statement w(b, QStringLiteral("INSERT INTO JBD2 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, PAR4, "
                                          "STATUS, R1, R4) VALUES (?, ?, ?, '19', '4', ?, ?, ?, '0', '0', ?, ?)"));
        for (int j = 0; j < jednostek; ++j) {
            jb.bindAll({kJst, 1000 + j, QStringLiteral("Jednostka %1").arg(9999 - j)}).execute();
            czlonek(1000 + j);
            const int id = biezace(1000 + j, QStringLiteral("D"));
            for (int r = 0; r < kluczy; ++r)
                w.bindAll({id, 1000 + j, kJst, QString::number(600 + r / 10), QString::number(60000 + r / 2),
                           QStringLiteral("%1").arg(r % 2 + 10, 3, 10, QLatin1Char('0')), (j * 7 + r) / 100.0, -j - r / 10.0})
                    .execute();
        }
        b.commit();
    }

    WydrukGrupySpr::Naglowek naglowek(const QString &typ) const
    {
        return {QStringLiteral("2019"), QStringLiteral("IV kwartał"), typ, QStringLiteral("Grupa szkół")};
    }

    QString pdf(const QString &typ) { return pdf(typ, sumy); }
    QString pdf(const QString &typ, TSumyGrupSpr &sumy)
    {
        druk::SilnikWydruku silnik;
        silnik.ustawSzablon(druk::CzytnikSzablonu::czytajPlik(SzablonyWydrukow::Sciezka(WydrukGrupySpr::Szablon(typ))));
        WydrukGrupySpr::UstawDane(silnik, sumy, naglowek(typ));
        const druk::PrzygotowanyWydruk w = silnik.przygotuj();
        const QString plik = m_dir.filePath(typ + QStringLiteral(".pdf"));
        if (!druk::RysowanieWydruku::zapiszPdf(w, plik))
            return QStringLiteral("<no pdf>");
        if (const QString folder = qEnvironmentVariable("ORVENA_WYDRUKI"); !folder.isEmpty())
            QFile::copy(plik, QDir(folder).filePath(QStringLiteral("sumyjed_") + typ + QStringLiteral(".pdf")));
        return testing_support::tekstPdf(plik);
    }

    TSumyGrupSpr sumy;
    QTemporaryDir m_dir;
};

TEST_F(WydrukGrupySprTest, EveryTypePrintsItsSumsAndTheUnitsOfTheExpandedRows)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    for (const QString &typ : TSumyGrupSpr::Typy()) {
        const std::optional<int> podtyp = dane(typ);
        if (!podtyp)
            continue;
        sumy.Licz(baza(), typ, parametry(0, *podtyp));
        ASSERT_GT(sumy.tblSprS->recordCount(), 0) << typ.toStdString();
        // The first row of each page expanded.
        for (int s = 0; s < sumy.LiczbaStron(); ++s) {
            db::MemTable *t = sumy.Suma(s);
            t->first();
            t->edit();
            t->fieldByName(QStringLiteral("ROZWIN")).setAsBoolean(true);
            t->post();
        }
        const QString t = pdf(typ);
        const QString opis = typ.toStdString().c_str();
        for (const char *s : {"Sumy dla grupy jednostek", "Grupa jednostek: Grupa szkół", "Rok 2019, okres: IV kwartał",
                              "1 244,50", "1 234,50", "Szkoła nr 1", "Przedszkole nr 2", "Strona 1 z"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << typ.toStdString() << ": " << s << "\n" << t.toStdString();
        // Every page of a multi-page type is printed.
        for (const QString &s : TSumyGrupSpr::StronyTypu(typ))
            EXPECT_TRUE(t.simplified().contains(s.left(30))) << typ.toStdString() << ": " << s.toStdString();
    }
}

// What the printout and the workbook of every type hold over four members
// (one missing from the period's units), several rows and keys each, a key
// reported twice by one unit, amounts that do not add up exactly in binary
// and empty ones, every row expanded: the data sets the printout is laid out
// from and the workbook's cells, amounts to the cent. Compared with what the
// program gave before its sums were read by one GROUP BY
// (WydrukGrupySpr.wzorzec.txt; ORVENA_ZAPISZ_WZORZEC=1 writes it anew).
class WydrukGrupySprWzorzec : public WydrukGrupySprTest {
protected:
    void SetUp() override
    {
        WydrukGrupySprTest::SetUp();
        czlonkowieWzorca(103);
    }

    static QString tekst(const QVariant &v)
    {
        if (v.isNull())
            return QStringLiteral("-");
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'f', 2);
        return v.toString();
    }

    // `tekst` against the held file `plik` of this folder, section by
    // section (a type's "== " part): the first lines that differ, each with
    // the section and the part ("-- ") it belongs to; a section of a type the
    // file does not hold yet, or one it holds no longer, is named as such.
    // ORVENA_ZAPISZ_WZORZEC=1 writes the file anew.
    static void porownajZWzorcem(const QString &tekst, const QString &plik)
    {
        const QString wzorzec = testing_support::sourceDir() + QStringLiteral("/tests/summaries/sumy-grupowe/") + plik;
        if (qEnvironmentVariableIsSet("ORVENA_ZAPISZ_WZORZEC")) {
            QFile f(wzorzec);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(tekst.toUtf8());
            return;
        }
        QFile f(wzorzec);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << wzorzec.toStdString();
        // The sections in their order, each with its lines (the header first).
        using Sekcje = QList<std::pair<QString, QStringList>>;
        const auto sekcje = [](const QString &t) {
            Sekcje s;
            for (const QString &l : t.split(QLatin1Char('\n'))) {
                if (s.isEmpty() || l.startsWith(QLatin1String("== ")))
                    s.append({l.startsWith(QLatin1String("== ")) ? l : QString(), {}});
                s.last().second.append(l);
            }
            return s;
        };
        const Sekcje oczekiwane = sekcje(QString::fromUtf8(f.readAll())), otrzymane = sekcje(tekst);
        const auto znajdz = [](const Sekcje &s, const QString &nazwa) -> const QStringList * {
            for (const auto &[n, l] : s)
                if (n == nazwa)
                    return &l;
            return nullptr;
        };
        QStringList kolejnoscA, kolejnoscB;
        for (const auto &[nazwa, b] : otrzymane) {
            const QStringList *a = znajdz(oczekiwane, nazwa);
            if (!a) {
                ADD_FAILURE() << nazwa.toStdString() << ": a section " << plik.toStdString()
                              << " does not hold (a new type's sums?): write the file anew with ORVENA_ZAPISZ_WZORZEC=1 "
                                 "and check that only this section was added";
                continue;
            }
            kolejnoscB << nazwa;
            QString czesc;
            int roznic = 0;
            for (int i = 0; i < std::max(a->size(), b.size()) && roznic < 8; ++i) {
                const QString x = a->value(i), y = b.value(i);
                if (x.startsWith(QLatin1String("-- ")))
                    czesc = x;
                if (x != y) {
                    ++roznic;
                    ADD_FAILURE() << nazwa.toStdString() << " " << czesc.toStdString() << " line " << i + 1
                                  << " of the section\n  before: " << x.toStdString() << "\n  now:    " << y.toStdString();
                }
            }
        }
        for (const auto &[nazwa, a] : oczekiwane) {
            if (!znajdz(otrzymane, nazwa))
                ADD_FAILURE() << nazwa.toStdString() << ": a section of " << plik.toStdString() << " the run no longer gives";
            else
                kolejnoscA << nazwa;
        }
        EXPECT_EQ(kolejnoscB, kolejnoscA) << "the sections come in another order";
    }

    // Lines in runs of equal `klucz` sorted: the order of one unit's rows
    // under one sum is the storage's where their ORDER BY ties.
    static void uporzadkujSerie(QStringList &linie, const std::function<QString(const QString &)> &klucz)
    {
        for (int i = 0; i < linie.size();) {
            int j = i + 1;
            while (j < linie.size() && !klucz(linie.at(i)).isEmpty() && klucz(linie.at(j)) == klucz(linie.at(i)))
                ++j;
            std::sort(linie.begin() + i, linie.begin() + j);
            i = j;
        }
    }

    // The print data sets (every column), then the workbook's cells row by
    // row; amounts to the cent.
    QString zrzut(const QString &typ, TSumyGrupSpr &sumy)
    {
        QStringList z{QStringLiteral("== ") + typ};
        // The sums as the computation left them, before any unit row is asked for.
        QStringList sumyStron[3];
        for (int s = 0; s < sumy.LiczbaStron(); ++s)
            for (int r = 0; r < sumy.Suma(s)->recordCount(); ++r) {
                QStringList w;
                for (int c = 0; c < sumy.Suma(s)->fieldCount(); ++c)
                    w << tekst(sumy.Suma(s)->rowValue(r, c));
                sumyStron[s] << w.join(QLatin1Char('|'));
            }
        druk::SilnikWydruku silnik;
        WydrukGrupySpr::UstawDane(silnik, sumy, naglowek(typ));
        int strona = 0;
        for (const char *n : {"frDataSet", "frDBDataSet1", "frSprS1", "frSprJed1", "frSprS2", "frSprJed2"}) {
            const druk::ZbiorDanych *d = silnik.zbior(QLatin1String(n));
            if (!d || d->kolumny().isEmpty())
                continue;
            z << QStringLiteral("-- ") + QLatin1String(n) + QLatin1Char(' ') + d->kolumny().join(QLatin1Char('|'));
            QStringList wiersze;
            for (int r = 0; r < d->liczbaWierszy(); ++r) {
                QStringList w;
                for (const QVariant &v : d->wiersz(r))
                    w << tekst(v);
                wiersze << w.join(QLatin1Char('|'));
            }
            if (d->kolumna(QStringLiteral("ROZWIN")) == 1)
                EXPECT_EQ(wiersze, sumyStron[strona++]) << typ.toStdString() << " " << n << ": the sums shown are not the printed ones";
            // A unit row: IDPOZ and ID_JB.
            if (d->kolumna(QStringLiteral("ID_JB")) == 1)
                uporzadkujSerie(wiersze, [](const QString &w) { return w.section(QLatin1Char('|'), 0, 1); });
            z << wiersze;
        }
        const QString plik = m_dir.filePath(typ + QStringLiteral("_wzorzec.xlsx"));
        WydrukGrupySpr::Skoroszyt(sumy, naglowek(typ), QStringLiteral("19"), QStringLiteral("4"), m_dir.path(), plik);
        const QJsonObject k = odczyt_xlsx::komorki(plik);
        for (const QJsonValue &a : k.value(QStringLiteral("arkusze")).toArray()) {
            z << QStringLiteral("-- xlsx ") + a.toString();
            const QJsonObject komorki = k.value(QStringLiteral("komorki")).toObject().value(a.toString()).toObject();
            QMap<int, QMap<int, QString>> wiersze;
            for (auto it = komorki.constBegin(); it != komorki.constEnd(); ++it) {
                const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^([A-Z]+)(\\d+)$")).match(it.key());
                int kol = 0;
                for (QChar c : m.captured(1))
                    kol = kol * 26 + (c.unicode() - 'A' + 1);
                const QJsonValue v = it.value();
                wiersze[m.captured(2).toInt()][kol] = v.isDouble() ? QString::number(v.toDouble(), 'f', 2) : v.toString();
            }
            QStringList linie;
            for (auto w = wiersze.constBegin(); w != wiersze.constEnd(); ++w) {
                QStringList komorkiWiersza;
                for (int kol = 1; kol <= w->lastKey(); ++kol)
                    komorkiWiersza << w->value(kol);
                linie << komorkiWiersza.join(QLatin1Char('|'));
            }
            // Unit rows (an ID JB in the first cell) of one unit in a run.
            uporzadkujSerie(linie, [](const QString &w) { return w.section(QLatin1Char('|'), 0, 0); });
            z << linie;
        }
        return z.join(QLatin1Char('\n'));
    }
};

// The unit rows the window shows under each summary row of every type's
// pages, read by that row alone, are the ones the whole unit table, read a
// part at a time, gives it.
TEST_F(WydrukGrupySprWzorzec, EachSummaryRowsUnitRowsAreThoseOfTheWholeTable)
{
    auto tekstem = [](db::MemTable &t, int r) {
        QStringList w;
        for (int c = 0; c < t.fieldCount(); ++c)
            w << tekst(t.rowValue(r, c));
        return w.join(QLatin1Char('|'));
    };
    for (const QString &typ : TSumyGrupSpr::Typy()) {
        const std::optional<int> podtyp = daneCzlonkow(typ);
        if (!podtyp)
            continue;
        TSumyGrupSpr sumy;
        sumy.Licz(baza(), typ, parametry(0, *podtyp));
        QMap<std::pair<int, int>, QStringList> wiersza;   // (page, IDPOZ) -> the rows shown
        int jednostek = 0;
        for (int s = 0; s < sumy.LiczbaStron(); ++s) {
            db::MemTable *t = sumy.Suma(s);
            for (t->first(); !t->eof(); t->next()) {
                sumy.PokazJednostkiWiersza(s);
                db::MemTable *j = sumy.JednostkiWiersza(s);
                for (int r = 0; r < j->recordCount(); ++r)
                    wiersza[{s, t->fieldByName(QStringLiteral("IDPOZ")).asInteger()}] << tekstem(*j, r);
                jednostek += j->recordCount();
            }
        }
        EXPECT_GT(jednostek, 0) << typ.toStdString();
        // The whole unit tables read a part at a time, as the window's idle time reads them.
        int czesci = 0;
        while (!sumy.DoczytajJednostki(0))
            ASSERT_LT(++czesci, 1000) << typ.toStdString();
        for (int s = 0; s < sumy.LiczbaStron(); ++s)
            EXPECT_TRUE(sumy.JednostkiWczytane(s)) << typ.toStdString();
        QMap<std::pair<int, int>, QStringList> calosc;
        for (int s = 0; s < sumy.LiczbaStron(); ++s) {
            db::MemTable *j = sumy.Jednostki(s);
            for (int r = 0; r < j->recordCount(); ++r)
                calosc[{s, j->rowValue(r, 0).toInt()}] << tekstem(*j, r);
        }
        EXPECT_EQ(wiersza, calosc) << typ.toStdString();
    }
}

TEST_F(WydrukGrupySprWzorzec, PrintoutAndWorkbookHoldWhatTheyHeldBefore)
{
    QStringList zrzuty;
    for (const QString &typ : TSumyGrupSpr::Typy()) {
        const std::optional<int> podtyp = daneCzlonkow(typ);
        ASSERT_TRUE(podtyp) << "no rows for the type " << typ.toStdString();
        TSumyGrupSpr sumy;
        try {
            sumy.Licz(baza(), typ, parametry(0, *podtyp));
            // Every row expanded: the printout holds every unit row.
            for (int s = 0; s < sumy.LiczbaStron(); ++s) {
                db::MemTable *t = sumy.Suma(s);
                for (t->first(); !t->eof(); t->next()) {
                    t->edit();
                    t->fieldByName(QStringLiteral("ROZWIN")).setAsBoolean(true);
                    t->post();
                }
            }
        } catch (const std::exception &e) {
            FAIL() << typ.toStdString() << ": " << e.what();
        }
        zrzuty << zrzut(typ, sumy);
    }
    porownajZWzorcem(zrzuty.join(QLatin1Char('\n')) + QLatin1Char('\n'), QStringLiteral("WydrukGrupySpr.wzorzec.txt"));
}

// The pages every type's shipped template lays out over the four members'
// reports with every other summary row expanded, and the pages of a group of
// fourteen members whose Rb-27S runs over several pages with a third of its
// rows expanded: each printed line's texts, page by page. Compared with the
// pages laid out before the detail rows were grouped by their key
// (WydrukGrupySpr.strony.txt; ORVENA_ZAPISZ_WZORZEC=1 writes it anew).
TEST_F(WydrukGrupySprWzorzec, ThePrintedPagesHoldWhatTheyHeldBefore)
{
    // The texts of one printout: a line per printed band line (the texts of
    // equal top), runs of one unit's lines under one sum sorted (the
    // storage's order where their ORDER BY ties).
    const auto strony = [](const druk::PrzygotowanyWydruk &w) {
        QStringList z;
        for (int s = 0; s < w.strony.size(); ++s) {
            z << QStringLiteral("-- strona %1").arg(s + 1);
            QStringList linie;
            double gora = -1;
            for (const druk::ElementWydruku &e : w.strony[s].elementy) {
                if (e.rodzaj != druk::ElementWydruku::Rodzaj::Tekst)
                    continue;
                if (linie.isEmpty() || std::abs(e.prostokat.top() - gora) > 1e-6)
                    linie << e.tekst;
                else
                    linie.last() += QLatin1Char('|') + e.tekst;
                gora = e.prostokat.top();
            }
            static const QRegularExpression jednostka(QStringLiteral("^\\d+ \\S"));
            uporzadkujSerie(linie, [](const QString &l) {
                const QString pierwsza = l.section(QLatin1Char('|'), 0, 0);
                return jednostka.match(pierwsza).hasMatch() ? pierwsza : QString();
            });
            z << linie;
        }
        return z;
    };
    const auto uloz = [&](const QString &typ, TSumyGrupSpr &sumy, int coKtory) {
        for (int s = 0; s < sumy.LiczbaStron(); ++s) {
            db::MemTable *t = sumy.Suma(s);
            int r = 0;
            for (t->first(); !t->eof(); t->next(), ++r)
                if (r % coKtory == 0) {
                    t->edit();
                    t->fieldByName(QStringLiteral("ROZWIN")).setAsBoolean(true);
                    t->post();
                }
        }
        druk::SilnikWydruku silnik;
        silnik.ustawSzablon(druk::CzytnikSzablonu::czytajPlik(SzablonyWydrukow::Sciezka(WydrukGrupySpr::Szablon(typ))));
        WydrukGrupySpr::UstawDane(silnik, sumy, naglowek(typ));
        return strony(silnik.przygotuj());
    };
    QStringList z;
    for (const QString &typ : TSumyGrupSpr::Typy()) {
        const std::optional<int> podtyp = daneCzlonkow(typ);
        if (!podtyp)
            continue;
        TSumyGrupSpr sumy;
        sumy.Licz(baza(), typ, parametry(0, *podtyp));
        z << QStringLiteral("== ") + typ;
        z << uloz(typ, sumy, 2);
    }
    // The group 901: members 201..214, 24 rows each, a third of them expanded.
    for (int j = 0; j < 14; ++j) {
        const int jb = 201 + j;
        jednostka(jb, QStringLiteral("Jednostka Łąka %1").arg(QChar(u'A' + (j * 5) % 14)));
        czlonek(jb, 901);
        const int id = biezace(jb, QStringLiteral("D"));
        for (int r = 0; r < 24; ++r) {
            const QVariant kwota = (j + r) % 7 == 0 ? QVariant() : QVariant((j * 37 + r * 11 - 150) / 100.0);
            wiersz("JBD2", id, jb,
                   {{"DZIAL", QString::number(600 + r / 8)}, {"ROZDZIAL", QString::number(60000 + r / 4)},
                    {"PAR", QStringLiteral("%1").arg(r % 4 + 10, 3, 10, QLatin1Char('0'))}, {"PAR4", "0"}, {"STATUS", "0"},
                    {"R1", kwota}, {"R4", (j * 3 + r) / 10.0}, {"R11R", -kwota.toDouble()}});
        }
    }
    {
        TSumyGrupSpr sumy;
        ParametrySumGrupowych p = parametry();
        p.idGrupy = 901;
        sumy.Licz(baza(), QStringLiteral("D"), p);
        ASSERT_EQ(sumy.tblSprS->recordCount(), 24);
        z << QStringLiteral("== D, grupa 901");
        z << uloz(QStringLiteral("D"), sumy, 3);
    }
    porownajZWzorcem(z.join(QLatin1Char('\n')) + QLatin1Char('\n'), QStringLiteral("WydrukGrupySpr.strony.txt"));
}

// Which unit rows a template prints only under the rows marked ROZWIN: a
// detail band of the page's summary set on IDPOZ with that mark as its
// condition, the set named nowhere else and not summed; so every shipped
// template's pages.
TEST(WydrukGrupySprSzablon, AUnitSetPrintedOnlyUnderMarkedRowsIsToldFromOtherUses)
{
    const QString sumy = QStringLiteral("pasmo dane zbior=frDataSet\n tekst | [frDataSet.R1]\n");
    const QString jedn = QStringLiteral("pasmo dane zbior=frDBDataSet1 master=frDataSet klucz=IDPOZ %1\n tekst | %2\n");
    const struct {
        QString szablon;
        bool tylkoRozwiniete;
    } przypadki[] = {
        {sumy + jedn.arg("jesli=frDataSet.ROZWIN", "[frDBDataSet1.NAZWA] [frDBDataSet1.R1]"), true},
        {sumy + jedn.arg("jesli=\"FRDATASET.rozwin \"", "[frDBDataSet1.NAZWA]"), true},
        {sumy, true},
        {sumy + jedn.arg("", "[frDBDataSet1.NAZWA]"), false},
        {sumy + jedn.arg("jesli=\"frDataSet.ROZWIN and frDataSet.R1 > 0\"", "[frDBDataSet1.NAZWA]"), false},
        {sumy + jedn.arg("jesli=frDataSet.ROZWIN biezacy", "[frDBDataSet1.NAZWA]"), false},
        {sumy + jedn.arg("jesli=frDataSet.ROZWIN", "[SUMA(frDBDataSet1.R1)]"), false},
        {sumy + QStringLiteral("pasmo dane zbior=frDBDataSet1 master=frDataSet klucz=IDPOZ,ID_JB jesli=frDataSet.ROZWIN\n tekst | x\n"), false},
        {sumy + QStringLiteral("pasmo dane zbior=frDBDataSet1 master=frSprS1 klucz=IDPOZ jesli=frSprS1.ROZWIN\n tekst | x\n"), false},
        {sumy + jedn.arg("jesli=frDataSet.ROZWIN", "x") + QStringLiteral("pasmo podsumowanie\n tekst | [SUMA(frDBDataSet1.R1)]\n"), false},
        {sumy + jedn.arg("jesli=frDataSet.ROZWIN", "x") + QStringLiteral("pasmo dane zbior=inne master=frDBDataSet1 klucz=ID_JB\n tekst | y\n"), false},
        {sumy + QStringLiteral("pasmo dane zbior=frDBDataSet1\n tekst | [frDBDataSet1.NAZWA]\n"), false},
    };
    for (const auto &p : przypadki) {
        const druk::Szablon sz = druk::CzytnikSzablonu::czytajTekst(QStringLiteral("strona\n") + p.szablon);
        EXPECT_EQ(WydrukGrupySpr::TylkoRozwiniete(sz, QStringLiteral("frDataSet"), QStringLiteral("frDBDataSet1")), p.tylkoRozwiniete)
            << p.szablon.toStdString();
    }
    const druk::Szablon strona = druk::CzytnikSzablonu::czytajTekst(QStringLiteral("strona jesli=\"SUMA(frDBDataSet1.R1) > 0\"\n") + sumy);
    EXPECT_FALSE(WydrukGrupySpr::TylkoRozwiniete(strona, QStringLiteral("frDataSet"), QStringLiteral("frDBDataSet1")));

    const QString folder = testing_support::sourceDir() + QStringLiteral("/szablony/");
    const char *const zbiory[3][2] = {{"frDataSet", "frDBDataSet1"}, {"frSprS1", "frSprJed1"}, {"frSprS2", "frSprJed2"}};
    for (const QString &typ : TSumyGrupSpr::Typy()) {
        const druk::Szablon sz = druk::CzytnikSzablonu::czytajPlik(folder + WydrukGrupySpr::Szablon(typ));
        for (const auto &z : zbiory)
            EXPECT_TRUE(WydrukGrupySpr::TylkoRozwiniete(sz, QLatin1String(z[0]), QLatin1String(z[1]))) << typ.toStdString() << " " << z[1];
    }
}

// The printout's unit rows of Rb-27S summed by one statement: none while no
// row is marked, else those of the marked rows - each read by its key while
// they are a quarter of the rows or fewer, the whole unit table read for
// more - with the values the whole table gives them; all of them for a
// template that prints every unit row.
TEST_F(WydrukGrupySprTest, ThePrintoutReadsTheUnitRowsOfTheMarkedRowsOnly)
{
    wieleD(6, 12);
    TSumyGrupSpr wzor;
    wzor.Licz(baza(), QStringLiteral("D"), parametry());
    db::MemTable &calosc = *wzor.Jednostki(0);
    const auto tekstem = [](const QVector<QVariant> &w) {
        QStringList t;
        for (const QVariant &v : w)
            t << (v.isNull() ? QStringLiteral("-") : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 4) : v.toString());
        return t.join(QLatin1Char('|'));
    };
    const struct {
        QList<int> zaznaczone;
        bool calaTabela;   // the whole unit table read
    } przypadki[] = {{{}, false}, {{2}, false}, {{0, 5, 11}, false}, {{0, 1, 2, 3, 4, 9}, true}};
    const druk::Szablon szablon = druk::CzytnikSzablonu::czytajPlik(SzablonyWydrukow::Sciezka(QStringLiteral("sumyjedD.frf")));
    for (const auto &p : przypadki) {
        TSumyGrupSpr sumy;
        sumy.Licz(baza(), QStringLiteral("D"), parametry());
        ASSERT_EQ(sumy.tblSprS->recordCount(), 12);
        // Each marked row's unit rows, in their order.
        QMap<int, QStringList> oczekiwane;
        for (const int r : p.zaznaczone) {
            sumy.tblSprS->setRecNo(r + 1);
            sumy.tblSprS->edit();
            sumy.tblSprS->fieldByName(QStringLiteral("ROZWIN")).setAsBoolean(true);
            sumy.tblSprS->post();
            for (int j = 0; j < calosc.recordCount(); ++j)
                if (calosc.rowValue(j, 0).toInt() == r + 1) {
                    QVector<QVariant> w;
                    for (int c = 0; c < calosc.fieldCount(); ++c)
                        w << calosc.rowValue(j, c);
                    oczekiwane[r + 1] << tekstem(w);
                }
        }
        druk::SilnikWydruku silnik;
        silnik.ustawSzablon(szablon);
        ASSERT_TRUE(WydrukGrupySpr::UstawDane(silnik, sumy, naglowek(QStringLiteral("D"))));
        const druk::ZbiorDanych *j = silnik.zbior(QStringLiteral("frDBDataSet1"));
        QMap<int, QStringList> wiersze;
        for (int r = 0; r < j->liczbaWierszy(); ++r)
            wiersze[j->wiersz(r).at(0).toInt()] << tekstem(j->wiersz(r));
        EXPECT_EQ(wiersze, oczekiwane) << p.zaznaczone.size() << " rows marked";
        EXPECT_EQ(sumy.JednostkiWczytane(0), p.calaTabela) << p.zaznaczone.size() << " rows marked";
        EXPECT_EQ(silnik.zbior(QStringLiteral("frDataSet"))->liczbaWierszy(), 12);
    }
    // A template printing every unit row under its summary row.
    TSumyGrupSpr sumy;
    sumy.Licz(baza(), QStringLiteral("D"), parametry());
    druk::SilnikWydruku silnik;
    silnik.ustawSzablon(druk::CzytnikSzablonu::czytajTekst(QStringLiteral(
        "strona\npasmo dane zbior=frDataSet\n tekst | [frDataSet.R1]\n"
        "pasmo dane zbior=frDBDataSet1 master=frDataSet klucz=IDPOZ\n tekst | [frDBDataSet1.NAZWA]\n")));
    ASSERT_TRUE(WydrukGrupySpr::UstawDane(silnik, sumy, naglowek(QStringLiteral("D"))));
    EXPECT_EQ(silnik.zbior(QStringLiteral("frDBDataSet1"))->liczbaWierszy(), 6 * 12);
}

// The window left open after "Policz sumę" shows the current row's unit
// rows and reads no other while it waits for the user.
TEST_F(WydrukGrupySprTest, TheWindowReadsNoUnitRowsWhileItWaits)
{
    wieleD(3, 8);
    TfrmGrupySpr okno(kontekst);
    wybierzRb27S(okno);
    okno.show();
    okno.btnPoliczSumeGropowego->click();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 500)
        QApplication::processEvents();
    EXPECT_EQ(okno.JednostkiStrony()->recordCount(), 3);
    EXPECT_FALSE(okno.Sumy->JednostkiWczytane(0)) << "the window read unit rows nobody asked for";
}

// "Druk raportu" over every row marked: the unit rows read and the pages laid
// out under the progress window, whose bar moves while the pages are laid
// out; "Anuluj" answered "Tak" then stops the layout: no preview, no window
// left. The next press shows the preview with every unit row.
TEST_F(WydrukGrupySprTest, ThePrintoutIsLaidOutUnderAProgressWindowThatStopsIt)
{
    wieleD(100, 150);
    TfrmGrupySpr okno(kontekst);
    wybierzRb27S(okno);
    okno.PoliczSumeGrupy();
    ASSERT_EQ(okno.Sumy->tblSprS->recordCount(), 150);
    okno.Zaznaczwszystkie1Click();

    std::optional<druk::PrzygotowanyWydruk> podglad;
    const PokazywanieModalne dawne = UstawPokazywanieModalne([&](QDialog &o) {
        if (auto *p = qobject_cast<druk::PodgladWydruku *>(&o))
            podglad = p->wydruk();
        return int(QDialog::Rejected);
    });
    struct Przywroc {
        PokazywanieModalne f;
        ~Przywroc() { UstawPokazywanieModalne(f); }
    } przywroc{dawne};

    // The bar's places seen while the pages are laid out; "Anuluj" pressed once it has moved.
    QList<int> pozycje;
    bool pokazane = false;
    QTimer zegar;
    zegar.setInterval(0);
    QObject::connect(&zegar, &QTimer::timeout, &okno, [&] {
        TPleaseWait2Frm *p = PleaseWait2::PleaseWait2Frm();
        if (!p || !p->isVisible() || p->LabelKomentarz()->text() != QStringLiteral("Układanie stron wydruku..."))
            return;
        pokazane = !p->PanelProgBar()->isHidden() && !p->PanelCzyPrzerwac()->isHidden();
        if (pozycje.isEmpty() || pozycje.last() != p->PasekPostepu()->pozycja())
            pozycje << p->PasekPostepu()->pozycja();
        if (pozycje.size() >= 2 && !p->CzyPrzerwano()) {
            zegar.stop();
            p->ButtonCzyPrzerwac()->click();
        }
    });
    zegar.start();
    dialogs->answer(ui::Button::Yes);
    okno.BtnDrukClick();
    zegar.stop();
    EXPECT_TRUE(pokazane);
    EXPECT_GE(pozycje.size(), 2) << "the bar did not move while the pages were laid out";
    EXPECT_TRUE(dialogs->texts().value(0).contains(QStringLiteral("Czy przerwać?"))) << dialogs->texts().join(u'\n').toStdString();
    EXPECT_FALSE(podglad) << "the preview opened after \"Anuluj\"";
    EXPECT_EQ(PleaseWait2::PleaseWait2Frm(), nullptr);

    okno.BtnDrukClick();
    ASSERT_TRUE(podglad);
    EXPECT_EQ(PleaseWait2::PleaseWait2Frm(), nullptr);
    int jednostek = 0;
    for (const QString &t : podglad->teksty())
        jednostek += t.contains(QLatin1String(" Jednostka "));
    EXPECT_EQ(jednostek, 100 * 150);
}

TEST_F(WydrukGrupySprTest, UnexpandedRowsPrintTheirSumsOnly)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    dane(QStringLiteral("D"));
    sumy.Licz(baza(), QStringLiteral("D"), parametry());
    const QString t = pdf(QStringLiteral("D"));
    EXPECT_TRUE(t.contains(QStringLiteral("1 244,50"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Szkoła nr 1"))) << t.toStdString();
}

TEST_F(WydrukGrupySprTest, AMissingTemplateIsNamedWithItsPath)
{
    QTemporaryDir pusty;
    SzablonyWydrukow::UstawFoldery({pusty.path()});
    TRaportJB raport;
    EXPECT_FALSE(WydrukGrupySpr::Przygotuj(raport, sumy, naglowek(QStringLiteral("UZ"))));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Brak pliku definiującego wydruk \r")
                                            + QDir::toNativeSeparators(QDir(pusty.path()).filePath(QStringLiteral("sumyjedUZ.frf")))});
}

// The workbook asked for right after "Policz sumę": the unit rows, which the
// window does not read by itself, are read under the progress window (its
// bar and "Anuluj" shown);
// "Anuluj" answered "Tak" stops the reading and writes nothing, and the next
// press writes the rows the sums computed without the window give.
TEST_F(WydrukGrupySprTest, TheWorkbookReadsTheUnitRowsLeftUnderTheProgressWindowThatStopsIt)
{
    dane(QStringLiteral("D"));
    const FolderProgramu folder(m_dir.path());
    TfrmGrupySpr okno(kontekst);
    wybierzRb27S(okno);
    okno.PoliczSumeGrupy();
    ASSERT_EQ(okno.Sumy->tblSprS->recordCount(), 1);
    ASSERT_FALSE(okno.Sumy->JednostkiWczytane(0));

    // "Anuluj" pressed as soon as the progress window shows.
    bool pokazane = false;
    QTimer zegar;
    zegar.setInterval(0);
    QObject::connect(&zegar, &QTimer::timeout, &okno, [&] {
        TPleaseWait2Frm *p = PleaseWait2::PleaseWait2Frm();
        if (!p || !p->isVisible())
            return;
        zegar.stop();
        pokazane = !p->PanelProgBar()->isHidden() && !p->PanelCzyPrzerwac()->isHidden();
        p->ButtonCzyPrzerwac()->click();
    });
    zegar.start();
    dialogs->answer(ui::Button::Yes);
    EXPECT_EQ(okno.btnXlsxClick(), QString());
    zegar.stop();
    EXPECT_TRUE(pokazane);
    EXPECT_TRUE(dialogs->texts().value(0).contains(QStringLiteral("Czy przerwać?")))
        << dialogs->texts().join(u'\n').toStdString();
    EXPECT_FALSE(okno.Sumy->JednostkiWczytane(0));
    EXPECT_EQ(PleaseWait2::PleaseWait2Frm(), nullptr);
    for (const auto &r : dialogs->records())
        EXPECT_NE(r.shown, ui::ScriptedDialogService::Shown::SaveFile) << "nothing is written";

    const QString plik = m_dir.filePath(QStringLiteral("okno.xlsx"));
    dialogs->answerFile(plik);
    EXPECT_EQ(okno.btnXlsxClick(), plik);
    EXPECT_TRUE(okno.Sumy->JednostkiWczytane(0));
    sumy.Licz(baza(), QStringLiteral("D"), parametry());
    const QString wzor = m_dir.filePath(QStringLiteral("silnik.xlsx"));
    WydrukGrupySpr::Skoroszyt(sumy, naglowek(QStringLiteral("D")), QStringLiteral("19"), QStringLiteral("4"), m_dir.path(), wzor);
    // Below the heading rows (the session's period name and the window's group).
    auto ponizejNaglowka = [](const QString &p) {
        QMap<QString, QString> k;
        const QJsonObject a =
            odczyt_xlsx::komorki(p).value(QStringLiteral("komorki")).toObject().value(QStringLiteral("D")).toObject();
        for (auto it = a.constBegin(); it != a.constEnd(); ++it)
            if (it.key().mid(int(it.key().indexOf(QRegularExpression(QStringLiteral("\\d"))))).toInt() > 4)
                k.insert(it.key(), it.value().toVariant().toString());
        return k;
    };
    const QMap<QString, QString> zOkna = ponizejNaglowka(plik);
    EXPECT_EQ(zOkna, ponizejNaglowka(wzor));
    for (const char *nazwa : {"Szkoła nr 1", "Przedszkole nr 2"})
        EXPECT_TRUE(zOkna.values().contains(QString::fromUtf8(nazwa))) << nazwa;
}

// "Xlsx" with the unit rows read: the target is asked before anything is
// written; a cancelled question writes nothing and shows no progress; the
// sheet is written and packed under the progress window, whose "Anuluj"
// answered "Tak" leaves no workbook, no half-packed file and no work folder;
// left alone, the workbook is written and where it went is told; the unit
// rows the window shows stay as they were either way.
TEST_F(WydrukGrupySprTest, TheWorkbookAsksItsFileFirstAndItsProgressWindowStopsItLeavingNothing)
{
    dane(QStringLiteral("D"));
    const FolderProgramu folder(m_dir.path());
    TfrmGrupySpr okno(kontekst);
    wybierzRb27S(okno);
    okno.PoliczSumeGrupy();
    ASSERT_TRUE(okno.WczytajJednostki());
    const auto folderyRobocze = [] {
        return QDir(QDir::tempPath()).entryList({QStringLiteral("GrupySprD194-*")}, QDir::Dirs);
    };
    const QStringList robocze = folderyRobocze();
    // The unit rows the window shows, whatever became of the workbook.
    db::MemTable &jednostki = *okno.Sumy->Jednostki(0);
    const bool filtr = jednostki.filtered();
    const int widoczne = jednostki.recordCount();
    const QString plik = m_dir.filePath(QStringLiteral("grupa.xlsx"));
    enum class Odpowiedz { BezPliku, Anuluj, Nic };
    const struct {
        Odpowiedz odpowiedz;
        bool zapisany;
    } przypadki[] = {{Odpowiedz::BezPliku, false}, {Odpowiedz::Anuluj, false}, {Odpowiedz::Nic, true}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(int(p.odpowiedz));
        dialogs->clear();
        QFile::remove(plik);
        dialogs->answerFile(p.odpowiedz == Odpowiedz::BezPliku ? std::nullopt : std::optional<QString>(plik));
        bool pokazane = false, pytanieNajpierw = false;
        QTimer zegar;
        zegar.setInterval(0);
        QObject::connect(&zegar, &QTimer::timeout, &okno, [&] {
            TPleaseWait2Frm *w = PleaseWait2::PleaseWait2Frm();
            if (!w || !w->isVisible() || pokazane)
                return;
            pokazane = !w->PanelProgBar()->isHidden() && !w->PanelCzyPrzerwac()->isHidden();
            pytanieNajpierw = !dialogs->records().isEmpty()
                              && dialogs->records().first().shown == ui::ScriptedDialogService::Shown::SaveFile;
            if (p.odpowiedz == Odpowiedz::Anuluj) {
                dialogs->answer(ui::Button::Yes);
                w->ButtonCzyPrzerwac()->click();
            }
        });
        zegar.start();
        EXPECT_EQ(okno.btnXlsxClick(), p.zapisany ? plik : QString());
        zegar.stop();
        EXPECT_EQ(PleaseWait2::PleaseWait2Frm(), nullptr);
        EXPECT_EQ(jednostki.filtered(), filtr);
        EXPECT_EQ(jednostki.recordCount(), widoczne);
        EXPECT_EQ(QFileInfo::exists(plik), p.zapisany);
        EXPECT_FALSE(QFileInfo::exists(plik + QStringLiteral(".part")));
        for (const QString &f : folderyRobocze())
            EXPECT_TRUE(robocze.contains(f)) << "a work folder left: " << f.toStdString();
        ASSERT_FALSE(dialogs->records().isEmpty());
        EXPECT_EQ(dialogs->records().first().shown, ui::ScriptedDialogService::Shown::SaveFile);
        EXPECT_EQ(pokazane, p.odpowiedz != Odpowiedz::BezPliku);
        if (pokazane)
            EXPECT_TRUE(pytanieNajpierw);
        const QStringList teksty = dialogs->texts();
        EXPECT_EQ(teksty.join(u'\n').contains(QStringLiteral("Czy przerwać?")), p.odpowiedz == Odpowiedz::Anuluj);
        EXPECT_EQ(teksty.contains(QStringLiteral("Zapisano plik:\n") + QDir::toNativeSeparators(plik)), p.zapisany)
            << teksty.join(u'\n').toStdString();
    }
    const QJsonObject k = odczyt_xlsx::komorki(plik);
    ASSERT_FALSE(k.contains(QStringLiteral("blad"))) << k.value(QStringLiteral("blad")).toString().toStdString();
    EXPECT_EQ(k.value(QStringLiteral("komorki")).toObject().value(QStringLiteral("D")).toObject().value(QStringLiteral("B7")).toString(),
              QStringLiteral("SUMA"));
}

TEST_F(WydrukGrupySprTest, TheWorkbookHasTheTypesSheetsEachDeclaringItsRange)
{
    const struct {
        const char *typ;
        QStringList arkusze;
    } przypadki[] = {{"N", {"N", "NB"}}, {"Z", {"Z", "ZB"}}, {"UZ", {"UZ"}}, {"D", {"D"}}};
    for (const auto &p : przypadki) {
        const QString typ = QLatin1String(p.typ);
        dane(typ);
        sumy.Licz(baza(), typ, parametry());
        const QString plik = m_dir.filePath(typ + QStringLiteral(".xlsx"));
        EXPECT_EQ(WydrukGrupySpr::Skoroszyt(sumy, naglowek(typ), QStringLiteral("19"), QStringLiteral("4"), m_dir.path(), plik), plik);
        const QJsonObject k = odczyt_xlsx::komorki(plik);
        ASSERT_FALSE(k.contains(QStringLiteral("blad"))) << k.value(QStringLiteral("blad")).toString().toStdString();
        QStringList arkusze;
        for (const QJsonValue &a : k.value(QStringLiteral("arkusze")).toArray())
            arkusze << a.toString();
        EXPECT_EQ(arkusze, p.arkusze) << p.typ;
        // The work folder is gone.
        EXPECT_FALSE(QDir(m_dir.filePath(QStringLiteral("GrupySpr") + typ + QStringLiteral("194"))).exists());
        for (int n = 0; n < p.arkusze.size(); ++n) {
            // The declared range is the range filled: 6 heading rows, then per summary row its own,
            // its two units' and an empty one.
            const QString czesc = odczyt_xlsx::czesc(plik, QStringLiteral("xl/worksheets/sheet%1.xml").arg(n + 1));
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("<dimension ref=\"A1:([A-Z]+)(\\d+)\"")).match(czesc);
            ASSERT_TRUE(m.hasMatch()) << p.typ;
            const int wierszy = sumy.Suma(n)->recordCount() * 4 + 6;
            EXPECT_EQ(m.captured(2).toInt(), wierszy) << p.typ << " sheet " << n;
            EXPECT_EQ(m.captured(1), TEksportXlsx::LiteraKolumny(sumy.Suma(n)->fieldCount() - 1)) << p.typ;
        }
    }
    // The N sheet, read as a spreadsheet shows it.
    const QJsonObject n = odczyt_xlsx::komorki(m_dir.filePath(QStringLiteral("N.xlsx"))).value(QStringLiteral("komorki")).toObject();
    const QJsonObject a = n.value(QStringLiteral("N")).toObject();
    EXPECT_EQ(a.value(QStringLiteral("A1")).toString(), QStringLiteral("Rok"));
    EXPECT_EQ(a.value(QStringLiteral("B1")).toString(), QStringLiteral("2019"));
    EXPECT_EQ(a.value(QStringLiteral("B2")).toString(), QStringLiteral("IV kwartał"));
    EXPECT_EQ(a.value(QStringLiteral("B3")).toString(), QStringLiteral("N"));
    EXPECT_EQ(a.value(QStringLiteral("B4")).toString(), QStringLiteral("Grupa szkół"));
    EXPECT_EQ(a.value(QStringLiteral("A6")).toString(), QStringLiteral("ID JB"));
    EXPECT_EQ(a.value(QStringLiteral("C6")).toString(), QStringLiteral("OPIS"));
    EXPECT_EQ(a.value(QStringLiteral("D6")).toString(), QStringLiteral("ID_S_SPRPO"));
    EXPECT_EQ(a.value(QStringLiteral("E6")).toString(), QStringLiteral("K_0"));
    EXPECT_EQ(a.value(QStringLiteral("B7")).toString(), QStringLiteral("SUMA"));
    EXPECT_EQ(a.value(QStringLiteral("C7")).toString(), QStringLiteral("Należności"));
    EXPECT_EQ(a.value(QStringLiteral("D7")).toInt(), 5);
    EXPECT_DOUBLE_EQ(a.value(QStringLiteral("E7")).toDouble(), 1244.5);
    // Unit rows by name, their description cell empty.
    EXPECT_EQ(a.value(QStringLiteral("A8")).toInt(), 102);
    EXPECT_EQ(a.value(QStringLiteral("B8")).toString(), QStringLiteral("Przedszkole nr 2"));
    EXPECT_FALSE(a.contains(QStringLiteral("C8")));
    EXPECT_DOUBLE_EQ(a.value(QStringLiteral("E8")).toDouble(), 10);
    EXPECT_EQ(a.value(QStringLiteral("B9")).toString(), QStringLiteral("Szkoła nr 1"));
    EXPECT_FALSE(a.contains(QStringLiteral("A10")));
    const QJsonObject b = n.value(QStringLiteral("NB")).toObject();
    EXPECT_EQ(b.value(QStringLiteral("B3")).toString(), QStringLiteral("N"));
    EXPECT_EQ(b.value(QStringLiteral("C7")).toString(), QStringLiteral("Poręczenia"));
}

} // namespace
