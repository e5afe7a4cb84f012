// Rebuilding the unit list of 2,000 units with their current reports (the
// JST list, the unit list with the rights filter, the first unit made the
// session unit, its current reports with their headers and computed
// columns), against the bare SQL that selects the same rows and reads every
// value. Prints both medians and their ratio; the rebuild must stay within
// three times the bare SQL.
#include "OknoFixture.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

namespace {

// The last 50 units get an ID_JB above 90000 and the type G, the other 1,950 the type J. The test
// also checks the list against this number before it times anything.
constexpr int liczbaJednostek = 2000;
// Each unit gets one report of each of these ten types, so both report tables hold 20,000 rows.
// Only the first five types are expected among the current reports of the first unit.
const char *const typy[] = {"D", "W", "Z", "N", "NWS", "RB30", "RB34", "BILJ", "ZS", "FJ"};

class ListaJednostekBench : public OknoFixture {
protected:
    // A failed ASSERT in here leaves only this method, before the commit; the calling test goes
    // on.
    void wstawWiele()
    {
        wstawParams();
        wstawOkresD("19", "4", 0, "B", QDate(2019, 10, 1), QDate(2019, 12, 31));
        wstawJst("19", "4");
        db::Database &b = baza();
        // One transaction holds all 42,000 inserts: 2,000 units, 20,000 current reports and 20,000
        // headers. Without it each insert would be committed on its own, and the preparation would
        // take far longer.
        b.startTransaction();
        QSqlQuery jb(b.qdb()), akt(b.qdb()), nagl(b.qdb());
        // The three statements are prepared once and executed many times. Values are bound by
        // position, so the order of the addBindValue calls must follow the order of the question
        // marks.
        jb.prepare("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, NAZWA, NAZWA_S, TYP_JB) "
                   "VALUES ('19', '4', 0, 7, ?, ?, '00001', ?, ?, ?)");
        akt.prepare("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, DAT_SKW, PRZEKAZ, CZAST) "
                    "VALUES (?, 7, '19', '4', 0, ?, 0, 0, ?, ?, '1', 0)");
        nagl.prepare("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAZAK, "
                     "COUNTB, COUNTO, COUNTI, UWAGI, DOPOPR, CZAST) VALUES (?, ?, 7, '19', '4', 0, ?, 0, 0, ?, 1, 2, 3, ?, 'N', 0)");
        int idSpraw = 0;
        for (int i = 1; i <= liczbaJednostek; ++i) {
            // Unit 1950 keeps its number as the id, unit 1951 becomes 91951 and unit 2000 becomes
            // 92000. The type below is chosen from this id, so the two must change together.
            const int id = i <= liczbaJednostek - 50 ? i : 90000 + i;
            jb.addBindValue(id);
            jb.addBindValue(QStringLiteral("%1").arg(100000000 + i));
            jb.addBindValue(QStringLiteral("Jednostka budżetowa numer %1 w Gminie Testowej").arg(i));
            jb.addBindValue(QStringLiteral("JB%1").arg(i));
            jb.addBindValue(id >= 90000 ? QStringLiteral("G") : QStringLiteral("J"));
            ASSERT_TRUE(jb.exec());
            for (const char *typ : typy) {
                // The number runs on across the units: unit 1 has the reports 1 to 10, unit 2 has
                // 11 to 20. The same number goes into both tables, and the join on IDSPRAW in
                // golySql relies on that.
                ++idSpraw;
                akt.addBindValue(id);
                akt.addBindValue(QString::fromLatin1(typ));
                akt.addBindValue(idSpraw);
                akt.addBindValue(QDateTime(QDate(2020, 1, 15), QTime(0, 0)));
                ASSERT_TRUE(akt.exec());
                nagl.addBindValue(idSpraw);
                nagl.addBindValue(id);
                nagl.addBindValue(QString::fromLatin1(typ));
                nagl.addBindValue(QDate(2020, 1, 20));
                nagl.addBindValue(QStringLiteral("uwagi do sprawozdania %1").arg(idSpraw));
                ASSERT_TRUE(nagl.exec());
            }
        }
        b.commit();
    }

    // Every value of the result read, as a data-aware list would read it.
    static int czytaj(QSqlQuery &q)
    {
        // Counting the values that are not null gives the reading a result; golySql ignores it and
        // wants only the cost of fetching.
        int n = 0;
        while (q.next()) {
            const int k = q.record().count();
            for (int i = 0; i < k; ++i)
                n += q.value(i).isNull() ? 0 : 1;
        }
        return n;
    }

    // The time covers preparing, executing and reading all three queries. The reports are read for
    // one unit only, as the rebuild loads them only for the session unit.
    qint64 golySql(db::Database &b)
    {
        QElapsedTimer t;
        t.start();
        QSqlQuery jst(b.qdb());
        jst.prepare("SELECT * FROM JSTOBS WHERE ROK = ? AND OKRES = ? ORDER BY WK, PK, GK, GT");
        jst.addBindValue(QStringLiteral("19"));
        jst.addBindValue(QStringLiteral("4"));
        jst.exec();
        czytaj(jst);
        QSqlQuery jb(b.qdb());
        // With TYP_JB descending the J units come before the G units, so the first row is unit 1,
        // the one whose reports are read below.
        jb.prepare("SELECT * FROM JBOBS WHERE ROK = ? AND OKRES = ? ORDER BY TYP_JB DESC, ID_JB");
        jb.addBindValue(QStringLiteral("19"));
        jb.addBindValue(QStringLiteral("4"));
        jb.exec();
        czytaj(jb);
        QSqlQuery spr(b.qdb());
        // The left joins keep a report that has no header or no type name; its joined columns are
        // then null.
        spr.prepare("SELECT a.*, h.WERSJA, h.DATAZAK, h.DATAWYSLANIA, h.COUNTB, h.COUNTO, h.COUNTI, h.UWAGI, h.DOPOPR, t.NAZWAS "
                    "FROM JBSPRAWAKT a LEFT JOIN JBSPRAWOZD h ON h.IDSPRAW = a.IDSPRAW "
                    "LEFT JOIN S_TYPSPR t ON t.TYPSPR = a.TYPSPR "
                    "WHERE a.ID_JB = ? AND a.ID_JST = 7 AND a.ROK = '19' AND a.OKRES = '4' AND a.OKRES2 = 0 "
                    "ORDER BY a.ID_JB, a.ID_JST, a.ROK, a.OKRES, a.OKRES2, a.TYPSPR, a.PODTYP, a.CZAST");
        spr.addBindValue(1);
        spr.exec();
        czytaj(spr);
        return t.nsecsElapsed();
    }
};

// The list is taken by value because it is sorted here. With 15 runs the result is the element at
// index 7, the eighth smallest; an even count would give the upper of the two middle values.
qint64 mediana(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

TEST_F(ListaJednostekBench, RebuildingTheUnitListAgainstTheBareSql)
{
    wstawWiele();
    TdtmMainJB *s = otworzSesje();
    ASSERT_NE(s, nullptr);
    s->OpenStartDATA();
    // The user is set before the first rebuild, since the unit list is filtered by rights.
    Users::UstawUzytkownika(QStringLiteral("ADM"), QStringLiteral("ADMIN"));
    TListaJednostek *l = dmMainJB::ListaJednostek();
    l->UstawStrone(TListaJednostek::Strona::Sprawozdania);
    l->OdswiezListeJednostek();   // warm-up
    ASSERT_EQ(lista().recordCount(), liczbaJednostek);
    ASSERT_EQ(biezace().recordCount(), 5);   // D, W, Z, N, NWS of the first unit on "Sprawozdania"
    ASSERT_EQ(sesjaRekord().fieldByName("ID_JB").asInteger(), 1);
    // The bare queries get an untimed run too, so neither side enters the loop cold.
    golySql(*s->DB_JB);

    // This local name hides the fixture's lista() for the rest of the test, so the check of the
    // record count has to stand above it.
    QList<qint64> lista, goly;
    const int przebiegi = 15;
    // Both sides are timed in turn within each pass, so a machine that slows down for a while
    // burdens both medians and not just one.
    for (int i = 0; i < przebiegi; ++i) {
        QElapsedTimer t;
        t.start();
        l->OdswiezListeJednostek();
        lista << t.nsecsElapsed();
        goly << golySql(*s->DB_JB);
    }
    const double ms = mediana(lista) / 1e6, mg = mediana(goly) / 1e6;
    std::printf("[%s] przebudowa listy %d jednostek: %.2f ms, gołe SQL: %.2f ms, stosunek: %.2f (mediana z %d)\n",
                testing_support::engineName().toUtf8().constData(), liczbaJednostek, ms, mg, ms / mg, przebiegi);
    // With a bare median of 20 ms the rebuild may take up to 60 ms. Comparing the two keeps the
    // limit free of the speed of the machine.
    EXPECT_LE(ms, 3.0 * mg);
}

} // namespace
