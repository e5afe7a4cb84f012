// The round trip: archives the writer makes of every report type of the test
// database, read whole into the buffer, hold the rows they came from. Every
// column a member carries is filled in the database (texts with Polish
// letters, amounts with cents, dates, memos); the buffer's own keys (IDD,
// IDSPRAW, PODTYP, ID_BILPOZ) are compared through what they point at.
#include "ArchiwumImportu.h"

#include "core/schema/SchemaCatalogue.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"

#include <QSet>
#include <algorithm>
#include <cmath>

using namespace import;
using wysylka::ArchiwumEksportu;
using wysylka::RodzajWysylki;
using wysylka::TrybArchiwum;

namespace {

using db::schema::ColumnKind;

struct Raport {
    const char *typ;
    QList<const char *> tabele;
    int wiersze;        // rows per table
    const char *val1;   // the plan row's VAL1 (nullptr: no plan)
};

struct Tryb {
    const char *opis;
    int tryb;           // TrybArchiwum, or -1 for debt by title
    QList<Raport> raporty;
};

const QList<Tryb> &tryby()
{
    static const QList<Tryb> t = {
        {"basic reports", int(TrybArchiwum::Podstawowe),
         {{"D", {"JBD2"}, 2, nullptr}, {"W", {"JBW2"}, 2, nullptr},
          {"Z", {"JBZ2", "JBZ2KZ", "JBZ2PW", "JBZ2KP", "JBZ2JEDNOSTKI", "JBZ2ZB"}, 1, nullptr},
          {"N", {"JBN21", "JBN21B"}, 2, nullptr}, {"P", {"JBP2"}, 1, nullptr}, {"U", {"JBU2"}, 1, nullptr},
          {"ST", {"JBRBST"}, 1, nullptr}, {"WS", {"JBWS"}, 2, nullptr}, {"UN", {"JBUN"}, 2, nullptr},
          {"UZ", {"JBUZ"}, 2, nullptr}, {"NWS", {"JBNWS"}, 2, nullptr}, {"ZN", {"JBZN2"}, 2, "85"},
          {"RB30", {"JBRB30"}, 2, "1"}, {"RB31", {"JBRB31"}, 2, "2"}, {"RB32", {"JBRB32"}, 2, "3"},
          {"RB33", {"JBRB33"}, 2, "4"}, {"RB34", {"JBRB34"}, 2, "1"}}},
        {"Rb-50 and Rb-27ZZ", int(TrybArchiwum::Rb50Rbzz),
         {{"RB50", {"JBRB50"}, 2, "85"}, {"RBZZ", {"JBRBZZ", "JBRBZZDU"}, 2, "75"}}},
        {"financial statements", int(TrybArchiwum::Bilansowe),
         {{"BILJ", {"JBBILJ"}, 2, nullptr}, {"ZS", {"JBZS"}, 2, nullptr}, {"FJ", {"JBFJ"}, 2, nullptr}}},
        {"debt by title", -1,
         {{"PRBN", {"JBPRBN"}, 2, "G1"}, {"PRBZ", {"JBPRBZE", "JBPRBZF", "JBPRBZK", "JBPRBZP"}, 1, "G2"}}},
    };
    return t;
}

class PowrotArchiwumTest : public ArchiwumImportu {
protected:
    // The member fields that carry a table's columns.
    QSet<QString> polaCzlonuTabeli(const QString &tabela, int tryb)
    {
        const QList<wysylka::CzlonArchiwum> czlony =
            tryb < 0 ? wysylka::CzlonyArchiwumPRB() : wysylka::CzlonyArchiwum(TrybArchiwum(tryb), okres);
        QSet<QString> p;
        for (const wysylka::CzlonArchiwum &c : czlony)
            if (c.tabela == tabela)
                for (const db::DbfFieldDef &f : c.polaDbf())
                    p << f.name;
        return p;
    }

    // A value of every column the member carries; the columns the loaders
    // read for their keys and fix-ups get values of their meaning.
    QVariantMap wartosci(const QString &tabela, int tryb, const Raport &r, int nr)
    {
        const QSet<QString> pola = polaCzlonuTabeli(tabela, tryb);
        const auto def = SchemaCatalogue().tableAt(tabela);
        QVariantMap w;
        static const QSet<QString> wspolne = {"IDD", "IDSPRAW", "ID_JB", "ID_JST", "REGON", "REGON_2", "ROK", "KWARTAL"};
        int j = 0;
        for (const auto &c : def->columns) {
            ++j;
            if (wspolne.contains(c.name) || !c.generator.isEmpty())
                continue;
            if (!pola.contains(wysylka::NazwaPolaDbf(c.name)) && !(c.name == QLatin1String("PAR4") && pola.contains("PAR")))
                continue;
            switch (c.kind) {
            case ColumnKind::VarChar:
            case ColumnKind::Char:
                w[c.name] = QStringLiteral("ż%1w%2").arg(j).arg(nr).left(c.size);
                break;
            case ColumnKind::Memo:
                w[c.name] = QStringLiteral("Uwaga %1 – źdźbło, ŻÓŁW %2").arg(c.name).arg(nr);
                break;
            case ColumnKind::SmallInt:
            case ColumnKind::Integer:
            case ColumnKind::BigInt:
                w[c.name] = 10 * nr + j;
                break;
            case ColumnKind::Double:
            case ColumnKind::Numeric:
                w[c.name] = 1000.25 + j + 0.5 * nr;
                break;
            case ColumnKind::Date:
                w[c.name] = QDate(2019, 12, 1 + (j + nr) % 28);
                break;
            case ColumnKind::Timestamp:
                w[c.name] = QDateTime(QDate(2019, 11, 1 + (j + nr) % 28), QTime(0, 0));
                break;
            default:
                break;
            }
        }
        const QString t = QLatin1String(r.typ);
        auto ustaw = [&](const char *k, const QVariant &v) {
            if (def->column(QLatin1String(k)))
                w[QLatin1String(k)] = v;
        };
        // Paragraph rows split PAR and PAR4; other rows keep PAR whole.
        if (w.contains("PAR")) {
            ustaw("PAR", nr == 0 ? QStringLiteral("201") : QStringLiteral("100"));
            ustaw("PAR4", nr == 0 ? QVariant(QStringLiteral("0")) : QVariant());
        }
        if (t == "D" || t == "W" || t == "RB50" || t == "RBZZ")
            ustaw("STATUS", nr == 0 ? "0" : "1");
        if (t == "RB34")
            ustaw("STATUS", "0");
        if (t.startsWith("RB3")) {
            ustaw("KOD", nr == 0 ? "M" : "X");
            ustaw(t == "RB34" ? "SYMBOL" : "RODZ", QLatin1String(r.val1));
        }
        if (r.val1 && !t.startsWith("RB3") && !t.startsWith("PRB"))
            ustaw("CZESC", QLatin1String(r.val1));
        if (w.contains("DZIAL") && r.val1) {
            ustaw("DZIAL", "801");
            ustaw("ROZDZIAL", "80101");
        }
        if (t.startsWith("PRB")) {
            ustaw("PT", QLatin1String(r.val1));
        }
        if (tabela == "JBBILJ")
            ustaw("ID_BILPOZ", 5 + 2 * nr);
        if (tabela == "JBRBZZDU")
            ustaw("DU", nr == 0 ? "A" : "B");
        return w;
    }

    void wypelnij()
    {
        jednostka(11, QStringLiteral("Alfa – szkoła O'Neilla"));
        int id = 1000;
        int podtyp = 700;
        for (const Tryb &m : tryby())
            for (const Raport &r : m.raporty) {
                ++id;
                int pt = 0;
                if (r.val1) {
                    pt = ++podtyp;
                    planRb(pt, 11, QLatin1String(r.typ), QLatin1String(r.val1));
                }
                sprawozdanie({id, 11, QLatin1String(r.typ), true, QStringLiteral("1"), false, pt});
                sql(QStringLiteral("UPDATE JBSPRAWOZD SET NODATA='T', STAMP=?, ZRODLODAN='M' WHERE IDSPRAW=?"),
                    {QStringLiteral("wersja ą%1").arg(id), id});
                for (const char *t : r.tabele) {
                    for (int nr = 0; nr < r.wiersze; ++nr)
                        wiersz(QLatin1String(t), id, 11, wartosci(QLatin1String(t), m.tryb, r, nr));
                    // The debt-by-title tables keep the year in four digits.
                    if (QLatin1String(r.typ).startsWith(QLatin1String("PRB")))
                        sql(QStringLiteral("UPDATE %1 SET ROK='2019' WHERE IDSPRAW=?").arg(QLatin1String(t)), {id});
                }
                if (QLatin1String(r.typ) == "ZS" || QLatin1String(r.typ) == "FJ" || QLatin1String(r.typ) == "BILJ")
                    sql(QStringLiteral("INSERT INTO JBUWAGI (IDSPRAW, ID_JB, ID_JST, REGON, REGON_2, ROK, KWARTAL, TYPSPR, IDU, "
                                       "UWAGIA1, UWAGIM1, UWAGIF1) VALUES (?, 11, ?, '123456789', '00000', '19', '4', ?, 3, ?, ?, 12.5)"),
                        {id, kJst, QLatin1String(r.typ), QStringLiteral("uwaga %1").arg(r.typ), QStringLiteral("Długa – ąę %1").arg(r.typ)});
                sql(QStringLiteral("INSERT INTO JBBLEDY (FORM, IDSPRAW, PRZEKAZ, TYP, OPIS, ROZNICA) VALUES (?, ?, '1', 'O', ?, 0.01)"),
                    {QLatin1String(r.typ), id, QStringLiteral("uwaga weryfikacji %1").arg(r.typ)});
                sql(QStringLiteral("INSERT INTO JBSPRAWOZDPARAMS (IDSPRAW, NAZWA, WARTOSC) VALUES (?, 'P', ?)"),
                    {id, QStringLiteral("wartość %1").arg(r.typ)});
                sql(QStringLiteral("INSERT INTO JBSPRAWOZDPODPISY (ID, IDSPRAW, PRZEWZARZ, SKARBNIK) VALUES (?, ?, ?, 'Łucja')"),
                    {id, id, QStringLiteral("Kierownik %1").arg(r.typ)});
            }
        // The unit's balance positions: a tree of three, the shared root of unit 0.
        for (const auto &[idp, jb, rodzic, nazwa] : QList<std::tuple<int, int, int, QString>>{
                 {1, 0, 0, "Aktywa 'A'"}, {5, 11, 1, "Fundusz O'Neilla"}, {7, 11, 5, "Należności"}})
            sql(QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, PARENT, KOLEJ, MAP, "
                               "TYPSPR, ID_S_BILPOZ, STATUS) VALUES (?, ?, ?, '19', '4', 0, 'A', ?, ?, ?, 'T', 'BILJ', ?, 'B')"),
                {idp, kJst, jb, nazwa, rodzic, idp * 10, 100 + idp});
    }

    // A value as compared: amounts to the cent, dates as days, texts trimmed, empty as NULL.
    static QString norm(const QString &kolumna, const QVariant &v)
    {
        if (!v.isValid() || v.isNull())
            return QStringLiteral("∅");
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return QString::number(std::round(v.toDouble() * 100) / 100, 'f', 2);
        case QMetaType::QDate:
            return v.toDate().toString(Qt::ISODate);
        case QMetaType::QDateTime:
            return v.toDateTime().date().toString(Qt::ISODate);
        case QMetaType::QByteArray:
            return QString::fromUtf8(v.toByteArray());
        default: {
            QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QStringLiteral("∅");
            if (kolumna == "NODATA" || kolumna == "AUTOSUM" || kolumna == "MAP")
                s = s.toUpper();
            return s;
        }
        }
    }

    // The rows of a select as sorted texts, without the named columns.
    QStringList zbior(const QString &sql, const QVariantList &w, const QSet<QString> &bez)
    {
        QStringList wynik;
        for (const QVariantMap &r : db::selectMaps(baza(), sql, w)) {
            QStringList pola;
            for (auto it = r.cbegin(); it != r.cend(); ++it)
                if (!bez.contains(it.key().toUpper()))
                    pola << it.key().toUpper() + QLatin1Char('=') + norm(it.key().toUpper(), it.value());
            pola.sort();
            wynik << pola.join(QStringLiteral("; "));
        }
        wynik.sort();
        return wynik;
    }

    void porownaj(const QString &opis, const QString &zBazy, const QVariantList &wBazy, const QString &zBufora,
                  const QSet<QString> &bez)
    {
        const QStringList a = zbior(zBazy, wBazy, bez);
        const QStringList b = zbior(zBufora, {kBuf}, bez + QSet<QString>{"BUF_ID"});
        EXPECT_FALSE(a.isEmpty()) << opis.toStdString();
        EXPECT_EQ(a, b) << opis.toStdString();
    }

    // The buffer's copy of a database table for the archive's reports.
    void porownajTabele(const QString &tabela, const QList<int> &raporty)
    {
        QStringList ids;
        for (int r : raporty)
            ids << QString::number(r);
        QSet<QString> bez = {"IDD", "IDSPRAW"};
        QString zBazy = QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW IN (%2)").arg(tabela, ids.join(u','));
        QString zBufora = QStringLiteral("SELECT * FROM BUF_%1 WHERE BUF_ID=?").arg(tabela);
        if (tabela == QLatin1String("JBBILJ")) {
            // A value's position by the position's name.
            bez << "ID_BILPOZ";
            zBazy = QStringLiteral("SELECT b.*, p.NAZWA AS POZYCJA FROM JBBILJ b JOIN JBBILPOZ p ON p.ID_BILPOZ=b.ID_BILPOZ "
                                   "WHERE b.IDSPRAW IN (%1)").arg(ids.join(u','));
            zBufora = QStringLiteral("SELECT b.*, p.NAZWA AS POZYCJA FROM BUF_JBBILJ b JOIN BUF_JBBILPOZ p ON p.ID_BILPOZ=b.ID_BILPOZ "
                                     "AND p.BUF_ID=b.BUF_ID WHERE b.BUF_ID=?");
        }
        porownaj(tabela, zBazy, {}, zBufora, bez);
    }

    // The members of the archive of tryby()[nrTrybu] (every `czesci`-th
    // from the `czesc`-th), each value their columns cannot hold and each
    // blank (the test below).
    void wartosciPozaKolumnami(int nrTrybu, int czesc = 0, int czesci = 1);
};

TEST_F(PowrotArchiwumTest, ArchivesOfEveryTypeReadBackIntoTheRowsTheyCameFrom)
{
    wypelnij();
    int id = 1000;
    for (const Tryb &m : tryby()) {
        SCOPED_TRACE(m.opis);
        QList<int> raporty;
        for (int i = 0; i < m.raporty.size(); ++i)
            raporty << ++id;
        ArchiwumEksportu a(baza(), ustawienia(QStringLiteral("temp_") + QString::number(m.tryb + 1)));
        const wysylka::WynikArchiwum w = m.tryb < 0 ? a.EksportujPRB(RodzajWysylki::Calosc, 2, QStringLiteral("123456789"), QString())
                                                    : a.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum(m.tryb));
        ASSERT_EQ(w.wyslane, m.raporty.size());
        const QString k = rozpakujDoKatalogu(w.archiwum, w.haslo);
        const QString x = m.tryb < 0 ? QStringLiteral("PRB_X") + w.nazwa.mid(5, w.nazwa.size() - 9) + QStringLiteral(".DBF")
                                     : QStringLiteral("X") + w.nazwa.mid(1, w.nazwa.size() - 5) + QStringLiteral(".DBF");
        dialogs->clear();
        auto s = silnik();
        ASSERT_TRUE(s->WczytajDoBufora(x, k)) << dialogs->texts().join(u'\n').toStdString();
        EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(u'\n').toStdString();

        QStringList ids;
        for (int r : raporty)
            ids << QString::number(r);
        const QString wRaportach = QStringLiteral(" IN (%1)").arg(ids.join(u','));
        // Headers: every column the member carries; the plan through the plan row's key.
        porownaj(QStringLiteral("JBSPRAWOZD"),
                 QStringLiteral("SELECT h.IDSPRAW, h.ID_JB, h.ID_JST, h.ROK, h.OKRES, h.OKRES2, h.TYPSPR, h.WERSJA, h.DATAROZP, h.DATAZAK, "
                                "h.DAT_SKW, h.NODATA, h.AUTOSUM, h.STAMP, h.UWAGI, h.ZRODLODAN, h.WERPROG, h.CZAST, "
                                "p.TYPSPR AS PTYP, p.VAL1, p.VAL2, p.DZIAL AS PDZIAL FROM JBSPRAWOZD h "
                                "LEFT JOIN JBSPRAWPLAN p ON p.PODTYP=h.PODTYP AND h.PODTYP<>0 WHERE h.IDSPRAW") + wRaportach,
                 {},
                 QStringLiteral("SELECT h.IDSPRAW, h.ID_JB, h.ID_JST, h.ROK, h.OKRES, h.OKRES2, h.TYPSPR, h.WERSJA, h.DATAROZP, h.DATAZAK, "
                                "h.DAT_SKW, h.NODATA, h.AUTOSUM, h.STAMP, h.UWAGI, h.ZRODLODAN, h.WERPROG, h.CZAST, "
                                "p.TYPSPR AS PTYP, p.VAL1, p.VAL2, p.DZIAL AS PDZIAL FROM BUF_JBSPRAWOZD h "
                                "LEFT JOIN BUF_JBSPRAWPLAN p ON p.PODTYP=h.PODTYP AND p.BUF_ID=h.BUF_ID AND h.PODTYP<>0 WHERE h.BUF_ID=?"),
                 {"IDSPRAW"});
        for (const Raport &r : m.raporty)
            for (const char *t : r.tabele) {
                SCOPED_TRACE(t);
                porownajTabele(QLatin1String(t), raporty);
            }
        porownaj(QStringLiteral("JBOBS"), QStringLiteral("SELECT * FROM JBOBS"), {}, QStringLiteral("SELECT * FROM BUF_JBOBS WHERE BUF_ID=?"), {});
        porownaj(QStringLiteral("JBDOP"), QStringLiteral("SELECT * FROM JBDOP WHERE HISTORIA=1"), {},
                 QStringLiteral("SELECT * FROM BUF_JBDOP WHERE BUF_ID=?"), {});
        // Every plan row of the unit's period travels, whatever the archive's types.
        porownaj(QStringLiteral("JBSPRAWPLAN"), QStringLiteral("SELECT * FROM JBSPRAWPLAN WHERE ID_JB=11"), {},
                 QStringLiteral("SELECT * FROM BUF_JBSPRAWPLAN WHERE BUF_ID=?"), {"PODTYP"});
        // Findings, parameters and signatories under their own report.
        porownaj(QStringLiteral("JBBLEDY"),
                 QStringLiteral("SELECT b.*, h.TYPSPR AS RAPORT FROM JBBLEDY b JOIN JBSPRAWOZD h ON h.IDSPRAW=b.IDSPRAW WHERE b.IDSPRAW") + wRaportach,
                 {}, QStringLiteral("SELECT b.*, h.TYPSPR AS RAPORT FROM BUF_JBBLEDY b JOIN BUF_JBSPRAWOZD h ON h.IDSPRAW=b.IDSPRAW WHERE b.BUF_ID=?"),
                 {"IDBL", "IDSPRAW", "TSTAMP"});
        if (m.tryb >= 0)
            porownaj(QStringLiteral("JBSPRAWOZDPARAMS"),
                     QStringLiteral("SELECT p.NAZWA, p.WARTOSC, h.TYPSPR FROM JBSPRAWOZDPARAMS p JOIN JBSPRAWOZD h ON h.IDSPRAW=p.IDSPRAW "
                                    "WHERE p.IDSPRAW") + wRaportach,
                     {}, QStringLiteral("SELECT p.NAZWA, p.WARTOSC, h.TYPSPR FROM BUF_JBSPRAWOZDPARAMS p JOIN BUF_JBSPRAWOZD h "
                                        "ON h.IDSPRAW=p.IDSPRAW WHERE p.BUF_ID=?"), {});
        porownaj(QStringLiteral("JBSPRAWOZDPODPISY"),
                 QStringLiteral("SELECT p.PRZEWZARZ, p.SKARBNIK, h.TYPSPR FROM JBSPRAWOZDPODPISY p JOIN JBSPRAWOZD h ON h.IDSPRAW=p.IDSPRAW "
                                "WHERE p.IDSPRAW") + wRaportach,
                 {}, QStringLiteral("SELECT p.PRZEWZARZ, p.SKARBNIK, h.TYPSPR FROM BUF_JBSPRAWOZDPODPISY p JOIN BUF_JBSPRAWOZD h "
                                    "ON h.IDSPRAW=p.IDSPRAW WHERE p.BUF_ID=?"), {});
        if (m.tryb == int(TrybArchiwum::Bilansowe)) {
            // Positions with their parent's name; remarks of each report (the buffer numbers them 0).
            const QString poz = QStringLiteral("SELECT p.*, COALESCE(r.NAZWA, '-') AS RODZIC FROM %1 p LEFT JOIN %1 r ON r.ID_BILPOZ=p.PARENT %2");
            porownaj(QStringLiteral("JBBILPOZ"), poz.arg(QStringLiteral("JBBILPOZ"), QString()), {},
                     poz.arg(QStringLiteral("BUF_JBBILPOZ"), QStringLiteral("AND r.BUF_ID=p.BUF_ID WHERE p.BUF_ID=?")),
                     {"ID_BILPOZ", "PARENT"});
            porownaj(QStringLiteral("JBUWAGI"),
                     QStringLiteral("SELECT u.*, h.TYPSPR AS RAPORT FROM JBUWAGI u JOIN JBSPRAWOZD h ON h.IDSPRAW=u.IDSPRAW WHERE u.IDSPRAW") + wRaportach,
                     {}, QStringLiteral("SELECT u.*, h.TYPSPR AS RAPORT FROM BUF_JBUWAGI u JOIN BUF_JBSPRAWOZD h ON h.IDSPRAW=u.IDSPRAW WHERE u.BUF_ID=?"),
                     {"IDD", "IDSPRAW", "IDU"});
        }
    }
}

// The bytes of a field in a record (0-based) of a member replaced by `tekst`,
// fitted to the field's width as the writer fits it.
void wpiszPole(const QString &plik, int rekord, const QString &nazwa, const QByteArray &tekst)
{
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    const int h = quint8(b.at(8)) | quint8(b.at(9)) << 8, r = quint8(b.at(10)) | quint8(b.at(11)) << 8;
    int offset = 1;
    for (int i = 32; i + 32 <= b.size() && b.at(i) != '\r'; i += 32) {
        const int szer = quint8(b.at(i + 16));
        if (QString::fromLatin1(b.constData() + i, int(qstrnlen(b.constData() + i, 11))).compare(nazwa, Qt::CaseInsensitive) == 0) {
            const char typ = b.at(i + 11);
            const QByteArray t = typ == 'N' || typ == 'F' ? tekst.rightJustified(szer, ' ') : tekst.leftJustified(szer, ' ');
            ASSERT_EQ(t.size(), szer) << nazwa.toStdString();
            b.replace(h + rekord * r + offset, szer, t);
            f.seek(0);
            f.write(b);
            return;
        }
        offset += szer;
    }
    ADD_FAILURE() << "no field " << nazwa.toStdString() << " in " << plik.toStdString();
}

// Every member of the archives of every type, its fields and their buffer
// columns taken from the catalogue: a text one character longer than its
// column holds, the first whole number past its column's range, and a blank,
// each in the first record of the member. The too long and out of range, and
// a blank where the load needs a value (the catalogue's NOT NULL columns and
// keys, the key of a report and the counts of its passed-on findings in the
// headers, a row's link to its header, the unit's year and period of a
// report row or remark, the type of a remark), refuse the archive naming the
// file, the record and the field, with nothing in the buffer and no engine
// text. Any other field left blank (what a sender's database may hold empty)
// loads. Never stored as nothing in silence.
void PowrotArchiwumTest::wartosciPozaKolumnami(int nrTrybu, int czesc, int czesci)
{
    wypelnij();
    const auto &schemat = SchemaCatalogue();
    // The unit a report row is filed under needs its year and period.
    const auto jednostki = schemat.tableAt(QStringLiteral("BUF_JBOBS"));
    ASSERT_TRUE(jednostki && jednostki->column(QStringLiteral("ROK"))->notNull && jednostki->column(QStringLiteral("OKRES"))->notNull);
    QStringList buforowe;
    for (const auto &t : schemat.tables())
        if (t.buffer != db::schema::BufferCopy::None)
            buforowe << QStringLiteral("BUF_") + t.name;
    // The buffer tables holding rows of the workstation, in one statement.
    QStringList liczenia;
    for (const QString &t : std::as_const(buforowe))
        liczenia << QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID=%2").arg(t).arg(kBuf);
    const QString wszystkie = liczenia.join(QStringLiteral(" UNION ALL "));
    auto nicWBuforze = [&] {
        QStringList pelne;
        const QList<QVariantList> n = db::selectRows(baza(), wszystkie);
        for (int i = 0; i < n.size(); ++i)
            if (n.at(i).value(0).toInt() != 0)
                pelne << buforowe.at(i);
        return pelne;
    };
    // One engine for the archive's loads, as the wizard keeps one.
    auto s = silnik();
    // The first numbers past SMALLINT, INTEGER and BIGINT, each way.
    const QByteArray pozaZakresem[][2] = {{"32768", "-32769"}, {"2147483648", "-2147483649"},
                                          {"9223372036854775808", "-9223372036854775809"}};
    int odrzucone = 0, wczytane = 0, nrCzlonu = 0;
    {
        const Tryb &m = tryby().at(nrTrybu);
        ArchiwumEksportu a(baza(), ustawienia(QStringLiteral("temp_") + QString::number(m.tryb + 1)));
        const wysylka::WynikArchiwum w = m.tryb < 0 ? a.EksportujPRB(RodzajWysylki::Calosc, 2, QStringLiteral("123456789"), QString())
                                                    : a.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum(m.tryb));
        const QString wzor = rozpakujDoKatalogu(w.archiwum, w.haslo);
        const QString bazowa = m.tryb < 0 ? w.nazwa.mid(5, w.nazwa.size() - 9) : w.nazwa.mid(1, w.nazwa.size() - 5);
        const QString x = (m.tryb < 0 ? QStringLiteral("PRB_X") : QStringLiteral("X")) + bazowa + QStringLiteral(".DBF");
        const QList<wysylka::CzlonArchiwum> czlony =
            m.tryb < 0 ? wysylka::CzlonyArchiwumPRB() : wysylka::CzlonyArchiwum(TrybArchiwum(m.tryb), okres);
        for (const wysylka::CzlonArchiwum &c : czlony) {
            const QString nazwa = c.nazwaPliku(bazowa);
            const auto def = schemat.tableAt(QStringLiteral("BUF_") + c.tabela);
            if (c.tabela.isEmpty() || !def || !QFile::exists(QDir(wzor).filePath(nazwa)))
                continue;
            // The members every archive has (headers, units, plans...) are
            // tried in the Rb-50 archive's, the smallest to load.
            if (nrTrybu != 1 && c.kod.isEmpty() && c.rodzaj != wysylka::RodzajCzlonu::Uwagi)
                continue;
            if (nrCzlonu++ % czesci != czesc)
                continue;
            SCOPED_TRACE(nazwa.toStdString());
            const CzlonDbf czytany = CzlonDbf::Czytaj(QDir(wzor).filePath(nazwa));
            if (czytany.liczbaWierszy() == 0)
                continue;
            // The member's fields with their columns; text and whole-number
            // fields widened so that any value of the cases fits.
            struct Pole {
                QString nazwa;
                db::schema::ColumnDef kolumna;
            };
            QList<Pole> pola;
            QVector<db::DbfFieldDef> definicje = czytany.pola();
            for (const auto &k : def->columns) {
                if (k.name == QLatin1String("BUF_ID"))
                    continue;
                int i = czytany.indeks(k.name);
                if (i < 0)
                    i = czytany.indeks(wysylka::NazwaPolaDbf(k.name));
                if (i < 0)
                    continue;
                db::DbfFieldDef &d = definicje[i];
                pola << Pole{d.name, k};
                const bool tekst = k.kind == ColumnKind::VarChar || k.kind == ColumnKind::Char;
                const bool calkowita = k.kind == ColumnKind::SmallInt || k.kind == ColumnKind::Integer || k.kind == ColumnKind::BigInt;
                if (tekst && k.size > 0 && k.size < 254 && (d.nativeType == 'C' || d.nativeType == 'N'))
                    d.width = std::max(d.width, k.size + 1);
                if (calkowita && d.nativeType == 'N' && d.decimals == 0) {
                    d.width = std::max(d.width, 20);
                    d.type = db::FieldType::LargeInt;
                }
            }
            const QString szeroki = katalog(QStringLiteral("szeroki"));
            for (const QString &p : QDir(wzor).entryList(QDir::Files))
                QFile::copy(QDir(wzor).filePath(p), QDir(szeroki).filePath(p));
            przepiszPolami(QDir(szeroki).filePath(nazwa), definicje);
            // The widened member loads as the writer's did.
            {
                dialogs->clear();
                ASSERT_TRUE(s->WczytajDoBufora(x, szeroki)) << dialogs->texts().join(u'\n').toStdString();
            }

            // A header key, a link to the header, the unit of a row: blank is no value.
            QStringList wymagane;
            for (const auto &k : def->columns)
                if (k.name != QLatin1String("BUF_ID") && (k.notNull || def->primaryKey.contains(k.name)))
                    wymagane << k.name;
            if (c.rodzaj == wysylka::RodzajCzlonu::Naglowki) {
                for (const auto &i : def->indexes)
                    if (i.unique)
                        wymagane << i.columns;
                wymagane << QStringList{"COUNTB", "COUNTO", "COUNTI"};
            } else if (def->column(QStringLiteral("IDSPRAW")) && c.rodzaj != wysylka::RodzajCzlonu::Wiersze
                       && c.rodzaj != wysylka::RodzajCzlonu::Uwagi) {
                wymagane << QStringLiteral("IDSPRAW");
            }
            if (c.rodzaj == wysylka::RodzajCzlonu::Wiersze || c.rodzaj == wysylka::RodzajCzlonu::Uwagi)
                wymagane << QStringList{"ROK", "KWARTAL"};
            if (c.rodzaj == wysylka::RodzajCzlonu::Uwagi)
                wymagane << QStringLiteral("TYPSPR");

            // The cases of each field; the fields a blank must not stop all
            // blank at once.
            struct Przypadek {
                QList<std::pair<QString, QByteArray>> pola;
                bool odrzucony;
                QString opis;
            };
            QList<Przypadek> przypadki;
            Przypadek puste{{}, false, QStringLiteral("every optional field blank")};
            for (const Pole &p : std::as_const(pola)) {
                const auto &k = p.kolumna;
                const char rodzajPola = definicje.at(czytany.indeks(p.nazwa)).nativeType;
                if ((k.kind == ColumnKind::VarChar || k.kind == ColumnKind::Char) && k.size > 0 && k.size < 254
                    && (rodzajPola == 'C' || rodzajPola == 'N'))
                    przypadki << Przypadek{{{p.nazwa, rodzajPola == 'C' ? QByteArray("\xaf") + QByteArray(k.size, 'a')
                                                                        : QByteArray(k.size + 1, '7')}},
                                           true, p.nazwa + QStringLiteral(" one character too long")};
                if ((k.kind == ColumnKind::SmallInt || k.kind == ColumnKind::Integer || k.kind == ColumnKind::BigInt)
                    && (rodzajPola == 'C' || rodzajPola == 'N')) {
                    const int r = k.kind == ColumnKind::SmallInt ? 0 : k.kind == ColumnKind::Integer ? 1 : 2;
                    // Past the top and past the bottom, field by field in turn.
                    przypadki << Przypadek{{{p.nazwa, pozaZakresem[r][przypadki.size() % 2]}}, true, p.nazwa + QStringLiteral(" past the range")};
                }
                // The version's blank has its own words (the packages' reader's).
                if (p.nazwa == QLatin1String("WERSJA") && c.rodzaj == wysylka::RodzajCzlonu::Naglowki)
                    continue;
                if (wymagane.contains(k.name) || wymagane.contains(p.nazwa))
                    przypadki << Przypadek{{{p.nazwa, QByteArray()}}, true, p.nazwa + QStringLiteral(" blank")};
                else
                    puste.pola << std::pair{p.nazwa, QByteArray()};
            }
            if (!puste.pola.isEmpty())
                przypadki << puste;
            const QString plikCzlonu = QDir(szeroki).filePath(nazwa);
            QFile f(plikCzlonu);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray wzorCzlonu = f.readAll();
            f.close();
            for (const Przypadek &z : std::as_const(przypadki)) {
                SCOPED_TRACE(z.opis.toStdString());
                for (const auto &[pole, tekst] : z.pola)
                    wpiszPole(plikCzlonu, 0, pole, tekst);
                dialogs->clear();
                const bool ok = s->WczytajDoBufora(x, szeroki);
                const QString t = dialogs->texts().join(u'\n');
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(wzorCzlonu);
                f.close();
                if (!z.odrzucony) {
                    ++wczytane;
                    EXPECT_TRUE(ok) << t.toStdString();
                    EXPECT_TRUE(dialogs->messages().isEmpty()) << t.toStdString();
                    continue;
                }
                ++odrzucone;
                EXPECT_FALSE(ok);
                EXPECT_EQ(dialogs->texts().size(), 1) << t.toStdString();
                EXPECT_TRUE(t.contains(QStringLiteral("Plik %1: rekord 1, pole '%2'").arg(nazwa, z.pola.first().first), Qt::CaseInsensitive))
                    << t.toStdString();
                for (const char *surowe : {"INSERT", "constraint", "validation", "NULL", "overflow", "truncation"})
                    EXPECT_FALSE(t.contains(QLatin1String(surowe), Qt::CaseInsensitive)) << t.toStdString();
                EXPECT_EQ(nicWBuforze(), QStringList());
            }
        }
    }
    std::printf("cases: %d refused, %d loaded\n", odrzucone, wczytane);
    EXPECT_GT(odrzucone, 40);
}

// In parts, for their time.
TEST_F(PowrotArchiwumTest, ValuesTheirColumnsCannotHoldAndRequiredBlanksRefuseABasicArchive1) { wartosciPozaKolumnami(0, 0, 3); }
TEST_F(PowrotArchiwumTest, ValuesTheirColumnsCannotHoldAndRequiredBlanksRefuseABasicArchive2) { wartosciPozaKolumnami(0, 1, 3); }
TEST_F(PowrotArchiwumTest, ValuesTheirColumnsCannotHoldAndRequiredBlanksRefuseABasicArchive3) { wartosciPozaKolumnami(0, 2, 3); }
TEST_F(PowrotArchiwumTest, ValuesTheirColumnsCannotHoldAndRequiredBlanksRefuseAnRb50Archive) { wartosciPozaKolumnami(1); }
TEST_F(PowrotArchiwumTest, ValuesTheirColumnsCannotHoldAndRequiredBlanksRefuseAStatementsArchive) { wartosciPozaKolumnami(2); }
TEST_F(PowrotArchiwumTest, ValuesTheirColumnsCannotHoldAndRequiredBlanksRefuseADebtByTitleArchive) { wartosciPozaKolumnami(3); }

} // namespace
