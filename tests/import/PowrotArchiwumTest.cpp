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

} // namespace
