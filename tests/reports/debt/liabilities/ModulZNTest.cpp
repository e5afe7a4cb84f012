// The data module of the liabilities and receivables reports on both
// storages: loading and saving a version's tables (one transaction), the
// approved version left alone, the contracts' check-box views, the sums of a
// group's report from the current reports of its members, and the receivables
// report of periods before 2008.
#include "BazaZobowiazan.h"
#include "platform/db/MemTable.h"

namespace {

constexpr int kGrupa = 90001;

class ModulZN : public BazaZobowiazan {
protected:
    db::MemTable &z2() { return *modul->MemZ2; }
    // The key is built from the unit in the context at the time of the call, so a test that
    // switches ID_JB saves for that unit. The save is always of type Z; receivables need their own
    // call.
    bool zapisz(int id, bool liczSume = false)
    {
        return modul->ZapiszWTransakcji(id, liczSume, klucz(QStringLiteral("Z"), kontekst.ID_JB));
    }
};

TEST_F(ModulZN, AVersionsSixTablesAreSavedAndLoadedBack)
{
    // The values go out through the memory tables and are checked twice: as stored text, where
    // zapisane() joins the columns with "|" and shows a null as "<null>", and again after loading.
    const int id = raport(kJb, 0);
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("Z"), id)) << modul->OstatniBlad().toStdString();
    EXPECT_EQ(z2().recordCount(), 1);   // an empty report still has its row
    ustaw(z2(), {{"E11KR", 10.5}, {"EZF", 3.0}, {"F12I", 7.25}, {"UWAGI", QStringLiteral("uwaga")}});
    ustaw(*modul->MemZ2KP, {{"KPB", 1.0}, {"KP_D2", 2.0}});
    // The test sets only the check-box fields ZBAUX and ZBBUX; the stored flags ZBAU and ZBBU have
    // to follow them. The final true adds a row, so the two calls make two contracts.
    ustaw(*modul->MemZ2ZB, {{"LP", 1}, {"ZBAN", 100.0}, {"ZBAP", QDate(2019, 1, 2)}, {"ZBAUX", true}}, true);
    ustaw(*modul->MemZ2ZB, {{"LP", 2}, {"ZBBN", 5.0}, {"ZBBUX", false}}, true);
    ustaw(*modul->MemZ2KZ, {{"LP", 1}, {"KZN", 9.0}, {"KZW", QStringLiteral("EUR")}}, true);
    ustaw(*modul->MemZ2PW, {{"LP", 1}, {"PWN", 8.0}, {"PI", QStringLiteral("s")}}, true);
    ustaw(*modul->MemZ2Jednostki, {{"NUMER", 1}, {"LP", QStringLiteral("1")}, {"URZAD", QStringLiteral("Szkoła")}}, true);

    ASSERT_TRUE(zapisz(id, true)) << modul->OstatniBlad().toStdString();
    // The total is 145.75 and takes in the amounts of five tables. The LP numbers and the units
    // list add nothing to it.
    EXPECT_DOUBLE_EQ(modul->SumaKwot, 10.5 + 3 + 7.25 + 1 + 2 + 100 + 5 + 9 + 8);
    // The unit, REGON, year and quarter were never set by the test; the module fills them in.
    EXPECT_EQ(zapisane(QStringLiteral("JBZ2"), id, QStringLiteral("ID_JB, REGON, ROK, KWARTAL, E11KR, EZF, F12I, UWAGI")),
              QStringList{QStringLiteral("100|123456789|19|4|10.5|3|7.25|uwaga")});
    // A box that was never touched stores null and one set to false stores 0, so the two remain
    // distinct: ZBBU is null in row 1 and 0 in row 2.
    EXPECT_EQ(zapisane(QStringLiteral("JBZ2ZB"), id, QStringLiteral("LP, ZBAN, ZBAP, ZBAU, ZBBN, ZBBU")),
              (QStringList{QStringLiteral("1|100|2019-01-02|1|<null>|<null>"), QStringLiteral("2|<null>|<null>|<null>|5|0")}));
    EXPECT_EQ(zapisane(QStringLiteral("JBZ2KP"), id, QStringLiteral("KPB, KP_D2")), QStringList{QStringLiteral("1|2")});
    EXPECT_EQ(zapisane(QStringLiteral("JBZ2KZ"), id, QStringLiteral("KZN, KZW")), QStringList{QStringLiteral("9|EUR")});
    EXPECT_EQ(zapisane(QStringLiteral("JBZ2PW"), id, QStringLiteral("PWN, PI")), QStringList{QStringLiteral("8|s")});
    // The units list is stored under the report's own unit.
    EXPECT_EQ(zapisane(QStringLiteral("JBZ2JEDNOSTKI"), id, QStringLiteral("ID_JB, NUMER, LP, PARENT, URZAD")),
              QStringList{QStringLiteral("100|1|1|0|Szkoła")});

    // Back: every table as it was saved, the check boxes from the stored flags.
    modul->MemZ2ZB->emptyTable();
    // Loading must replace the rows in memory, not add to them. Only the contracts were emptied
    // beforehand, yet the units and credits checked below still have one row each.
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("Z"), id));
    EXPECT_DOUBLE_EQ(z2().fieldByName(QStringLiteral("E11KR")).asFloat(), 10.5);
    EXPECT_EQ(z2().fieldByName(QStringLiteral("JESTU")).asString(), QStringLiteral("U"));
    ASSERT_EQ(modul->MemZ2ZB->recordCount(), 2);
    EXPECT_TRUE(modul->MemZ2ZB->fieldByName(QStringLiteral("ZBAUX")).asBoolean());
    EXPECT_EQ(modul->MemZ2Jednostki->recordCount(), 1);
    EXPECT_EQ(modul->MemZ2KZ->recordCount(), 1);
}

// Only a flag of exactly 1 shows as ticked. The box must not write its state back just because it
// was loaded or saved, or the stored 2 would turn into 0; the flag changes only when the box is
// set.
TEST_F(ModulZN, AStoredFlagOtherThanOneShowsUncheckedAndIsKept)
{
    const int id = raport(kJb, 0);
    wiersz(QStringLiteral("JBZ2ZB"), id, kJb, {{"LP", 1}, {"ZBAU", 2}, {"ZBBU", 1}});
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("Z"), id));
    EXPECT_FALSE(modul->MemZ2ZB->fieldByName(QStringLiteral("ZBAUX")).asBoolean());
    EXPECT_TRUE(modul->MemZ2ZB->fieldByName(QStringLiteral("ZBBUX")).asBoolean());
    ASSERT_TRUE(zapisz(id));
    EXPECT_EQ(zapisane(QStringLiteral("JBZ2ZB"), id, QStringLiteral("ZBAU, ZBBU")), QStringList{QStringLiteral("2|1")});
    // Ticking the box stores 1.
    ustaw(*modul->MemZ2ZB, {{"ZBAUX", true}});
    // The flag changes in memory as soon as the box is set, without a save.
    EXPECT_EQ(modul->MemZ2ZB->fieldByName(QStringLiteral("ZBAU")).asInteger(), 1);
}

TEST_F(ModulZN, AFailingTableLeavesTheWholeVersionAsItWas)
{
    const int id = raport(kJb, 0);
    wiersz(QStringLiteral("JBZ2"), id, kJb, {{"E", 5.0}});
    wiersz(QStringLiteral("JBZ2KZ"), id, kJb, {{"LP", 1}, {"KZN", 1.0}});
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("Z"), id));
    ustaw(z2(), {{"E", 99.0}});
    // A save that went through would delete the stored credit. Its row must still be there after
    // the failure, which shows that deletions are rolled back, too.
    modul->MemZ2KZ->emptyTable();
    // A units row without its parent cannot be stored (PARENT is NOT NULL):
    // the list is written after JBZ2, which must not keep its new values.
    modul->MemZ2Jednostki->append();
    // The explicit clear is needed: a PARENT that is merely left alone is stored as 0, as the
    // first test shows, and the save would succeed.
    modul->MemZ2Jednostki->fieldByName(QStringLiteral("PARENT")).clear();
    modul->MemZ2Jednostki->post();
    EXPECT_FALSE(zapisz(id));
    EXPECT_FALSE(modul->OstatniBlad().isEmpty());
    // 99 here would mean that JBZ2 was stored although a later table failed.
    EXPECT_EQ(zapisane(QStringLiteral("JBZ2"), id, QStringLiteral("E")), QStringList{QStringLiteral("5")});
    EXPECT_EQ(zapisane(QStringLiteral("JBZ2KZ"), id, QStringLiteral("KZN")), QStringList{QStringLiteral("1")});
}

TEST_F(ModulZN, AnApprovedVersionIsNeverWritten)
{
    // Each report of the loop, and the one after it, gets its own version number of the same unit
    // and period.
    int wersja = 0;
    // The first date is the limit itself, which already approves.
    for (const QDate &d : {QDate(1999, 1, 1), QDate(2020, 1, 15)}) {
        const int id = raport(kJb, wersja++, true, QStringLiteral("Z"), QStringLiteral("4"), QStringLiteral("19"), d);
        wiersz(QStringLiteral("JBZ2"), id, kJb, {{"E", 5.0}});
        ASSERT_TRUE(modul->Wczytaj(QStringLiteral("Z"), id));
        ustaw(z2(), {{"E", 6.0}});
        EXPECT_FALSE(zapisz(id)) << d.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(zapisane(QStringLiteral("JBZ2"), id, QStringLiteral("E")), QStringList{QStringLiteral("5")});
    }
    // Before 1999-01-01 the date does not approve.
    const int id = raport(kJb, wersja, true, QStringLiteral("Z"), QStringLiteral("4"), QStringLiteral("19"), QDate(1998, 12, 31));
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("Z"), id));
    ustaw(z2(), {{"E", 6.0}});
    // One day before the limit the same change is stored.
    EXPECT_TRUE(zapisz(id)) << modul->OstatniBlad().toStdString();
}

TEST_F(ModulZN, UnknownTypesAreRefused)
{
    // The report exists, so what is refused is the type code and not the id.
    const int id = raport(kJb, 0);
    EXPECT_FALSE(modul->Wczytaj(QStringLiteral("D"), id));
    EXPECT_FALSE(modul->ZapiszWTransakcji(id, false, klucz(QStringLiteral("W"))));
}

// ---- group sums -------------------------------------------------------------------------------------------

class SumyGrupyZ : public ModulZN {
protected:
    void SetUp() override
    {
        ModulZN::SetUp();
        jednostka(kGrupa, QStringLiteral("Grupa oświaty"), QStringLiteral("999999999"), QStringLiteral("4"),
                  QStringLiteral("19"), QStringLiteral("G"));
        jednostka(101, QStringLiteral("Szkoła A"), QStringLiteral("111111111"));
        jednostka(102, QStringLiteral("Szkoła B"), QStringLiteral("222222222"));
        for (int j : {101, 102, kGrupa})   // the group listed as its own member, too
            czlonek(kGrupa, j);
        // The sums take no argument and read the group from the context; zapisz() follows it as
        // well.
        kontekst.ID_JB = kGrupa;
    }
    // A member's current report with one JBZ2 row of E11KR `kwota` and a KP row.
    int czlonkowski(int idJb, double kwota, int wersja = 0, bool biezaca = true)
    {
        const int id = raport(idJb, wersja, biezaca);
        // F2 gets half the amount, so a sum put in the wrong column would show.
        wiersz(QStringLiteral("JBZ2"), id, idJb, {{"E11KR", kwota}, {"F2", kwota / 2}});
        wiersz(QStringLiteral("JBZ2KP"), id, idJb, {{"LP", 1}, {"KPB", kwota}, {"KP_C7", 1.0}});
        return id;
    }
};

// The three reports that must stay out carry amounts that would give them away: E11KR is 10.25 +
// 20 = 30.25, and would be 31.25 with the superseded version, 37.25 with unit 103 and 1030.25 with
// the group's own report.
TEST_F(SumyGrupyZ, CurrentVersionsOfTheMembersAreSummedNeverTheGroupItself)
{
    czlonkowski(101, 1.0, 0, false);   // superseded
    const int a = czlonkowski(101, 10.25, 1);
    const int b = czlonkowski(102, 20.0);
    czlonkowski(kGrupa, 1000.0);        // the group's own report
    czlonkowski(103, 7.0);              // not a member
    wiersz(QStringLiteral("JBZ2ZB"), a, 101, {{"LP", 1}, {"ZBAN", 3.0}, {"ZBAU", 1}, {"UWAGI", QStringLiteral("A")}});
    wiersz(QStringLiteral("JBZ2ZB"), b, 102, {{"LP", 1}, {"ZBAN", 4.0}});
    wiersz(QStringLiteral("JBZ2KZ"), b, 102, {{"LP", 1}, {"KZN", 5.0}});
    wiersz(QStringLiteral("JBZ2PW"), a, 101, {{"LP", 1}, {"PWN", 6.0}});

    ASSERT_TRUE(modul->LiczZbiorczeZ()) << modul->OstatniBlad().toStdString();
    ASSERT_EQ(z2().recordCount(), 1);
    EXPECT_DOUBLE_EQ(z2().fieldByName(QStringLiteral("E11KR")).asFloat(), 30.25);
    EXPECT_DOUBLE_EQ(z2().fieldByName(QStringLiteral("F2")).asFloat(), 15.125);
    // A column that is null in every member's report stays null in the sum and does not become 0.
    EXPECT_TRUE(z2().fieldByName(QStringLiteral("EKO")).isNull());   // nobody keyed it
    // The guarantees are added up into one row, 1 + 1 = 2 in KP_C7, while the contracts, credits
    // and PW rows below are gathered row by row.
    ASSERT_EQ(modul->MemZ2KP->recordCount(), 1);
    EXPECT_DOUBLE_EQ(modul->MemZ2KP->fieldByName(QStringLiteral("KPB")).asFloat(), 30.25);
    EXPECT_DOUBLE_EQ(modul->MemZ2KP->fieldByName(QStringLiteral("KP_C7")).asFloat(), 2.0);
    // The members' list rows, their values from the remarks on, the head left for the save.
    ASSERT_EQ(modul->MemZ2ZB->recordCount(), 2);
    modul->MemZ2ZB->first();
    EXPECT_DOUBLE_EQ(modul->MemZ2ZB->fieldByName(QStringLiteral("ZBAN")).asFloat(), 3.0);
    // The stored flag 1 must reach the check box on this path as well, not only when a version is
    // loaded.
    EXPECT_TRUE(modul->MemZ2ZB->fieldByName(QStringLiteral("ZBAUX")).asBoolean());
    EXPECT_EQ(modul->MemZ2ZB->fieldByName(QStringLiteral("UWAGI")).asString(), QStringLiteral("A"));
    EXPECT_TRUE(modul->MemZ2ZB->fieldByName(QStringLiteral("ID_JB")).isNull());
    EXPECT_EQ(modul->MemZ2KZ->recordCount(), 1);
    EXPECT_EQ(modul->MemZ2PW->recordCount(), 1);
}

// The group's own report is loaded first, so the tables hold rows that the sum has to clear.
// Unlike a loaded empty report, which still has one JBZ2 row, a sum over no reports leaves none.
TEST_F(SumyGrupyZ, WithoutMemberReportsEverythingIsEmpty)
{
    const int id = raport(kGrupa, 0);
    wiersz(QStringLiteral("JBZ2"), id, kGrupa, {{"E", 5.0}});
    wiersz(QStringLiteral("JBZ2ZB"), id, kGrupa, {{"LP", 1}});
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("Z"), id));
    ASSERT_TRUE(modul->LiczZbiorczeZ());
    for (db::MemTable *t : {modul->MemZ2, modul->MemZ2KP, modul->MemZ2ZB, modul->MemZ2KZ, modul->MemZ2PW})
        EXPECT_EQ(t->recordCount(), 0) << t->objectName().toStdString();
}

TEST_F(SumyGrupyZ, OnlyTheYearRebuildsTheListOfReportingUnits)
{
    czlonkowski(101, 1.0);
    // Code 2 is a quarter within the year and 4 the one that closes it. The typed row is put back
    // before each pass, so the second pass does not depend on the first.
    for (const char *kod : {"2", "4"}) {
        okres(QStringLiteral("19"), QString::fromLatin1(kod));
        modul->MemZ2Jednostki->emptyTable();
        modul->MemZ2Jednostki->append();
        modul->MemZ2Jednostki->fieldByName(QStringLiteral("URZAD")).setAsString(QStringLiteral("wpisana ręcznie"));
        modul->MemZ2Jednostki->post();
        ASSERT_TRUE(modul->LiczZbiorczeZ());
        modul->MemZ2Jednostki->first();
        const QString pierwsza = modul->MemZ2Jednostki->fieldByName(QStringLiteral("URZAD")).asString();
        // For the year the typed row has to give way to the heading of the first member.
        if (QLatin1String(kod) == QLatin1String("2"))
            EXPECT_EQ(pierwsza, QStringLiteral("wpisana ręcznie"));
        else
            EXPECT_EQ(pierwsza, QStringLiteral("Szkoła A"));
    }
}

// ---- receivables before 2008 -----------------------------------------------------------------------------

TEST_F(SumyGrupyZ, ReceivablesBefore2008SaveLoadAndSumTheirOneRow)
{
    okres(QStringLiteral("07"), QStringLiteral("4"));
    // Units and memberships are entered per period. Those from SetUp are of 2019, so they are
    // entered again for 2007.
    for (int j : {101, 102, kGrupa}) {
        jednostka(j, QStringLiteral("J"), QStringLiteral("123456789"), QStringLiteral("4"), QStringLiteral("07"));
        czlonek(kGrupa, j, QStringLiteral("4"), QStringLiteral("07"));
    }
    for (int j : {101, 102}) {
        const int id = raport(j, 0, true, QStringLiteral("N"), QStringLiteral("4"), QStringLiteral("07"));
        wiersz(QStringLiteral("JBN2"), id, j, {{"N41ZF", 2.5}}, QStringLiteral("4"), QStringLiteral("07"));
    }
    // Only the two members have a report at this point: 2.5 + 2.5 = 5.
    ASSERT_TRUE(modul->LiczZbiorczeN()) << modul->OstatniBlad().toStdString();
    EXPECT_DOUBLE_EQ(modul->MemN2->fieldByName(QStringLiteral("N41ZF")).asFloat(), 5.0);

    const int id = raport(kGrupa, 0, true, QStringLiteral("N"), QStringLiteral("4"), QStringLiteral("07"));
    KluczSprawozdania k = klucz(QStringLiteral("N"), kGrupa);
    // The key must carry the context's 2007 period; the row is then stored with ROK "07".
    k.okres = kontekst.okres();
    ASSERT_TRUE(modul->ZapiszWTransakcji(id, false, k)) << modul->OstatniBlad().toStdString();
    EXPECT_EQ(zapisane(QStringLiteral("JBN2"), id, QStringLiteral("ID_JB, ROK, N41ZF")),
              QStringList{QStringLiteral("90001|07|5")});
    // With the table emptied, the 5 checked below can only come from storage.
    modul->MemN2->emptyTable();
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("N"), id)) << modul->OstatniBlad().toStdString();
    EXPECT_DOUBLE_EQ(modul->MemN2->fieldByName(QStringLiteral("N41ZF")).asFloat(), 5.0);
}

} // namespace
