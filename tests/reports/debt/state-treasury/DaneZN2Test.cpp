// The data module of the State Treasury report on both storages: the rows of
// a new report carry the plan row's budget part and their part's code, both
// parts are summed as trees in every period, each part is replaced on its
// own, and a group's report is summed from its members' reports.
#include "../SesjaPozycji.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/WierszeSprawozdania.h"
#include "platform/db/MemTable.h"

namespace {

// Adds the stored side to the tests: they compare the tables in memory with what JBZN2 holds for
// the open report.
class DaneZN2 : public SesjaPozycji {
protected:
    int idSpraw() const { return pole("IDSPRAW").toInt(); }
    // Both parts live in the one table JBZN2 and differ only by PODTYPSPR: ZNZ marks part A, held
    // in memory by MemZN2, and ZNN part B, held by MemZN2N. A count without that condition would
    // mix them, giving 17 for a new report instead of 6 and 11.
    int wierszeCzesci(int id, const char *podtyp)
    {
        return liczba(QStringLiteral("SELECT COUNT(*) FROM JBZN2 WHERE IDSPRAW=? AND PODTYPSPR=?"), {id, QString::fromLatin1(podtyp)});
    }
};

} // namespace

// Checks a new report first in storage and in memory, then saves it and counts again, so a save
// that doubled or lost rows would show.
TEST_F(DaneZN2, ANewReportCarriesThePlanRowsPartAndEachRowItsPartsCode)
{
    TdtmSprawJB_ZN2 *m = otworzZN();
    ASSERT_TRUE(m) << komunikaty().join(QLatin1Char('|')).toStdString();
    const int id = idSpraw();
    EXPECT_EQ(m->MemZN2->recordCount(), 6);
    EXPECT_EQ(m->MemZN2N->recordCount(), 11);
    EXPECT_EQ(wierszeCzesci(id, "ZNZ"), 6);
    EXPECT_EQ(wierszeCzesci(id, "ZNN"), 11);
    // NULL is asked for separately because in SQL a comparison of NULL with '85' is not true, so a
    // row without a budget part would slip through the second condition alone.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBZN2 WHERE IDSPRAW=? AND (CZESC IS NULL OR CZESC<>'85')"), {id}), 0);
    for (db::MemTable *t : {m->MemZN2, m->MemZN2N})
        for (t->first(); !t->eof(); t->next())
            EXPECT_EQ(t->fieldByName(QStringLiteral("CZESC")).asString().trimmed(), QStringLiteral("85"));
    // The loop above left the table at its end, so it has to go back to the first row before the
    // position is read.
    m->MemZN2->first();
    EXPECT_EQ(pozycja(*m->MemZN2), kE2);
    EXPECT_EQ(m->MemZN2->fieldByName(QStringLiteral("JESTU")).asString(), QStringLiteral("E2."));
    // Saved again, the rows keep their part and the budget part.
    ASSERT_TRUE(m->ZapiszBiezace(QStringLiteral("ZN"), false)) << m->OstatniBlad().toStdString();
    EXPECT_EQ(wierszeCzesci(id, "ZNZ"), 6);
    EXPECT_EQ(wierszeCzesci(id, "ZNN"), 11);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBZN2 WHERE IDSPRAW=? AND CZESC<>'85'"), {id}), 0);
    zamknij(QStringLiteral("ZN"));
}

// Amounts are typed into the lowest rows and read from their parents, once for each period end.
// The report stays open; only the end date in the session context changes between the passes.
TEST_F(DaneZN2, BothPartsAreSummedAsTreesInEveryPeriod)
{
    TdtmSprawJB_ZN2 *m = otworzZN();
    ASSERT_TRUE(m);
    for (const QDate koniec : {QDate(2019, 12, 31), QDate(2009, 12, 31)}) {
        SCOPED_TRACE(koniec.toString(Qt::ISODate).toStdString());
        kontekst.DKON = koniec;
        // Cleared before typing, because the parents' amounts checked below have to follow from
        // the typed ones.
        m->SumyWstrzymane = false;
        wpisz(*m->MemZN2, kE21, "KK", 100);
        wpisz(*m->MemZN2, kE22, "KK", 50);
        // The parent gets 100 + 50 = 150 in the typed column KK, and the same 150 in the totals KO
        // and K_0 of its row.
        EXPECT_DOUBLE_EQ(kwota(*m->MemZN2, kE2, "KK"), 150);
        EXPECT_DOUBLE_EQ(kwota(*m->MemZN2, kE2, "KO"), 150);
        EXPECT_DOUBLE_EQ(kwota(*m->MemZN2, kE2, "K_0"), 150);
        wpisz(*m->MemZN2N, kN31, "ZZ", 1);
        wpisz(*m->MemZN2N, kN32, "ZZ", 2);
        wpisz(*m->MemZN2N, kN33, "KR", 4);
        // Different columns meet in one parent: ZZ gives 1 + 2 = 3 in ZO, KR gives 4 in KF, and
        // K_0 takes both, 3 + 4 = 7.
        EXPECT_DOUBLE_EQ(kwota(*m->MemZN2N, kN3, "ZO"), 3);
        EXPECT_DOUBLE_EQ(kwota(*m->MemZN2N, kN3, "KF"), 4);
        EXPECT_DOUBLE_EQ(kwota(*m->MemZN2N, kN3, "K_0"), 7);
        // Set again before the typed amounts of part A go back to zero, so the next pass starts
        // from zero in those rows.
        m->SumyWstrzymane = true;
        for (int poz : {kE21, kE22})
            wpisz(*m->MemZN2, poz, "KK", 0);
    }
    zamknij(QStringLiteral("ZN"));
}

// Goes through two ways of writing: the module's own save with part B empty, then a direct write
// of part A's rows while part B has a row in storage.
TEST_F(DaneZN2, EachPartIsReplacedOnItsOwn)
{
    TdtmSprawJB_ZN2 *m = otworzZN();
    ASSERT_TRUE(m);
    const int id = idSpraw();
    // A version with rows of part A only is loaded as it is and keeps that part.
    wykonaj(QStringLiteral("DELETE FROM JBZN2 WHERE IDSPRAW=? AND PODTYPSPR='ZNN'"), {id});
    // Loading must not fill the gap: part B stays at 0 rows instead of getting its 11 positions
    // back, and the save below must not create them either.
    ASSERT_TRUE(m->Wczytaj(QStringLiteral("ZN"), id));
    EXPECT_EQ(m->MemZN2->recordCount(), 6);
    EXPECT_EQ(m->MemZN2N->recordCount(), 0);
    wpisz(*m->MemZN2, kE21, "KK", 12.34);
    ASSERT_TRUE(m->ZapiszBiezace(QStringLiteral("ZN"), false)) << m->OstatniBlad().toStdString();
    EXPECT_EQ(wierszeCzesci(id, "ZNZ"), 6);
    EXPECT_EQ(wierszeCzesci(id, "ZNN"), 0);
    EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT KK FROM JBZN2 WHERE IDSPRAW=? AND ID_S_SPRPO=?"), {id, kE21}).toDouble(), 12.34);

    // Rows of part B stored meanwhile stay when part A is written.
    wykonaj(QStringLiteral("INSERT INTO JBZN2 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, ID_S_SPRPO, PODTYPSPR, NAZWA, KR, KOLEJ, PARENT) "
                           "VALUES (?, ?, ?, '19', '4', ?, 'ZNN', 'N3.1 gotówka', 9, 103010, ?)"),
            {id, kJb, kJst, kN31, kN3});
    // The insert text serves the whole table, but the delete text is limited to ZNZ. That limit is
    // what keeps the ZNN row just inserted; the code, the delete text and the table passed to
    // zapiszWiersze all have to mean the same part.
    const WierszeSprawozdania::Zapis zapis{.kod = QStringLiteral("ZNZ"),
                                           .IDSPRAW = id,
                                           .klucz = klucz(QStringLiteral("ZN")),
                                           .tekstWstawiania = TabeleSprawozdan::TekstWstawiania(QStringLiteral("JBZN2")),
                                           .tekstUsuwania = TabeleSprawozdan::TekstUsuwania(QStringLiteral("JBZN2"), QStringLiteral("ZNZ")),
                                           .LiczSume = false};
    m->Wiersze().zapiszWiersze(zapis, *m->MemZN2);
    EXPECT_EQ(wierszeCzesci(id, "ZNZ"), 6);
    // The one row is the one inserted by SQL after loading; MemZN2N never held it, so it can only
    // have survived in storage.
    EXPECT_EQ(wierszeCzesci(id, "ZNN"), 1);
    zamknij(QStringLiteral("ZN"));
}

TEST_F(DaneZN2, AGroupsReportSumsBothPartsOfItsMembersOfThePeriod)
{
    const int idGrupy = 900;
    // This makes 900 the session's unit, so it has to come before otworzZN, which then opens the
    // report of the group and not of unit 100.
    grupa(idGrupy, {201, 202, 203});
    raportJednostki(QStringLiteral("ZN"), 201, 0, true, {{"JBZN2", kE21, "ZNZ", "KK", 100}, {"JBZN2", kN31, "ZNN", "ZZ", 1.25}},
                    QDate(2020, 2, 5));
    raportJednostki(QStringLiteral("ZN"), 202, 0, true, {{"JBZN2", kE21, "ZNZ", "KK", 0.5}});
    // 203's only report is of another quarter: it is missing.
    raportJednostki(QStringLiteral("ZN"), 203, 0, true, {{"JBZN2", kE21, "ZNZ", "KK", 1000}}, {}, QStringLiteral("3"));
    TdtmSprawJB_ZN2 *m = otworzZN();
    ASSERT_TRUE(m) << komunikaty().join(QLatin1Char('|')).toStdString();
    SumyGrupowe::Liczniki l;
    ASSERT_TRUE(m->LiczZbiorczeZN2(l)) << m->OstatniBlad().toStdString();
    // The members 201 and 202 give 100 + 0.5 = 100.5. The 1000 of 203 would show at once if its
    // report of quarter 3 were taken in. In part B only 201 has an amount, so N31 gets 1.25 and
    // N32 stays 0.
    EXPECT_DOUBLE_EQ(kwota(*m->MemZN2, kE21, "KK"), 100.5);
    EXPECT_DOUBLE_EQ(kwota(*m->MemZN2N, kN31, "ZZ"), 1.25);
    EXPECT_DOUBLE_EQ(kwota(*m->MemZN2N, kN32, "ZZ"), 0);
    EXPECT_EQ(l, (SumyGrupowe::Liczniki{3, 1, 1}));
    zamknij(QStringLiteral("ZN"));
}
