// The Rb reports summed from other reports: a unit's collective report and
// its members, the group reports of a unit group, the summary Rb-34.
#include "BazaRB.h"

#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "platform/db/Query.h"

namespace {

// Fixture for reports that are summed from others. A test lays out plan rows, gives them report
// versions and table rows, calls one method of the module rb and compares the result as text, one
// string per row with fields joined by "|" and null shown as "<null>". The helpers fill in section
// 801, chapter 80101 and small default amounts, so a test names only what matters to it.
class ZbiorczeRB : public BazaRB {
protected:
    // A plan row of a member of collective `zbiorcze` (a distinct symbol each).
    int czlonek(const QString &typ, int zbiorcze, int idJb = kJb, const QString &dzial = QStringLiteral("801"),
                const QString &rozdzial = QStringLiteral("80101"))
    {
        // The counter is raised before use, so the first symbol is "1", and zbiorczy draws from
        // the same counter, so no two plan rows made by these helpers in a test share a symbol.
        // The collective's plan number is what ties the member to it.
        return plan(typ, QString::number(++m_symbol), dzial, rozdzial, zbiorcze, idJb);
    }
    int zbiorczy(const QString &typ, int idJb = kJb)
    {
        // The -1 marks the row as a collective itself; members pass the collective's number in
        // this place, and ordinary reports pass 0.
        return plan(typ, QString::number(++m_symbol), QStringLiteral("801"), QStringLiteral("80101"), -1, idJb);
    }
    // A row of the Rb-3x table of a version: KOD, PAR, PAR4 and amounts.
    void rb3x(const QString &typ, int id, const char *kod, const char *par, double r1, double r4, int idJb = kJb,
              QVariantMap inne = {})
    {
        // The map is taken by value, so the caller's copy is untouched. KOD, PAR, PAR4, R1 and R4
        // overwrite whatever it holds.
        inne.insert(QStringLiteral("KOD"), QString::fromLatin1(kod));
        inne.insert(QStringLiteral("PAR"), QString::fromLatin1(par));
        inne.insert(QStringLiteral("PAR4"), QStringLiteral("0"));
        inne.insert(QStringLiteral("R1"), r1);
        inne.insert(QStringLiteral("R4"), r4);
        // Section and chapter are only defaults: a row of another chapter passes its own ROZDZIAL
        // and keeps it.
        if (!inne.contains(QStringLiteral("DZIAL")))
            inne.insert(QStringLiteral("DZIAL"), QStringLiteral("801"));
        if (!inne.contains(QStringLiteral("ROZDZIAL")))
            inne.insert(QStringLiteral("ROZDZIAL"), QStringLiteral("80101"));
        // Each row gets an R5 of 1 unless the caller gives one, so a summed R5 shows how many rows
        // went into the total. Rb-32 and Rb-34 are skipped because they have no such column.
        if (typ != QLatin1String("RB32") && typ != QLatin1String("RB34") && !inne.contains(QStringLiteral("R5")))
            inne.insert(QStringLiteral("R5"), 1.0);
        wiersz(QStringLiteral("JB") + typ, id, inne, idJb);
    }
    QStringList sumy(const QStringList &pola = {"KOD", "PAR", "R1", "R4", "R5"})
    {
        return wiersze(*rb->memRB3xZbior, pola);
    }

private:
    // GoogleTest makes a new fixture object for each test, so numbering starts again at 1.
    int m_symbol = 0;
};

} // namespace

// ---- collective reports of a unit -------------------------------------------------------------------

TEST_F(ZbiorczeRB, ACollectiveMayBeApprovedOnlyWithEveryMemberApproved)
{
    const QString t = QStringLiteral("RB30");
    // No members at all.
    EXPECT_TRUE(rb->CollectiveMembersApproved(zbiorczy(t)));
    // A member whose report was never begun.
    const int bezRaportu = zbiorczy(t);
    // The member has a plan row but no report, which blocks approval just as an open report does.
    czlonek(t, bezRaportu);
    EXPECT_FALSE(rb->CollectiveMembersApproved(bezRaportu));
    // Members approved on the boundary day and later; one open blocks.
    const int z = zbiorczy(t);
    // 1 January 1999 is the earliest approval date that counts; the same check with 31 December
    // 1998 fails further down. An old date in DATAZAK is therefore treated as not approved.
    raport(t, czlonek(t, z), kJb, 0, QDate(1999, 1, 1));
    raport(t, czlonek(t, z), kJb, 0, QDate(2020, 1, 20));
    EXPECT_TRUE(rb->CollectiveMembersApproved(z));
    const int otwarty = raport(t, czlonek(t, z));
    EXPECT_FALSE(rb->CollectiveMembersApproved(z));
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?"), {data(QDate(1998, 12, 31)), otwarty});
    EXPECT_FALSE(rb->CollectiveMembersApproved(z));
    // A refusal is an ordinary answer and must not leave an error text behind.
    EXPECT_TRUE(rb->OstatniBlad().isEmpty());
}

TEST_F(ZbiorczeRB, ACollectiveSumsTheCurrentVersionsOfItsMembersOnly)
{
    const QString t = QStringLiteral("RB30");
    const int z = zbiorczy(t);
    const int a = czlonek(t, z), b = czlonek(t, z);
    // Member a: an older version and the current one; only the current counts.
    rb3x(t, raport(t, a, kJb, 0, QDate(2020, 1, 10)), "G", "083", 1000, 1000);
    // Version 1 replaces version 0 as the current one, so the 1000 entered just above must not
    // show up in the sum.
    const int a1 = raport(t, a, kJb, 1);
    rb3x(t, a1, "G", "083", 10.004, 5);
    rb3x(t, a1, "M", "401", 7, 3);
    rb3x(t, raport(t, b), "G", "083", 20.002, 2);
    // A report that is no member, and the collective's own rows.
    rb3x(t, raport(t, plan(t, QStringLiteral("X"), QStringLiteral("801"), QStringLiteral("80101"))), "G", "083", 500, 500);
    // If the collective's own rows counted, each new summing would add the previous result again.
    rb3x(t, raport(t, z), "G", "083", 900, 900);

    ASSERT_TRUE(rb->SumCollectiveRb3x(t, z)) << rb->OstatniBlad().toStdString();
    // Rounding is done on the total: 10.004 + 20.002 = 30.006, which gives 30.01, while amounts
    // rounded first would give 30. R4 is 5 + 2 = 7, and R5 of 2 shows that exactly two rows were
    // added. The M row comes from member a alone.
    EXPECT_EQ(sumy(), (QStringList{"G|083|30.01|7|2", "M|401|7|3|1"}));
    EXPECT_EQ(sumy({"ID_JST", "ROK", "KWARTAL", "PAR4"}), (QStringList{"1|19|4|0", "1|19|4|0"}));

    // No members: nothing.
    ASSERT_TRUE(rb->SumCollectiveRb3x(t, zbiorczy(t)));
    // The table still held two rows from the previous call, so a sum without members also has to
    // clear it.
    EXPECT_EQ(rb->memRB3xZbior->recordCount(), 0);
}

TEST_F(ZbiorczeRB, Rb32AndRb34CollectivesCarryNoR5)
{
    for (const QString &t : {QStringLiteral("RB32"), QStringLiteral("RB34"), QStringLiteral("RB31"), QStringLiteral("RB33")}) {
        SCOPED_TRACE(t.toStdString());
        const int z = zbiorczy(t);
        rb3x(t, raport(t, czlonek(t, z)), "G", "083", 1, 2);
        rb3x(t, raport(t, czlonek(t, z)), "G", "083", 3, 4);
        ASSERT_TRUE(rb->SumCollectiveRb3x(t, z)) << rb->OstatniBlad().toStdString();
        const bool bezR5 = t == QLatin1String("RB32") || t == QLatin1String("RB34");
        // 1 + 3 = 4 and 2 + 4 = 6. Where the type has no R5, the field must be null and not 0.
        // Exactly one row is expected for each type, so rows of the type summed before must be
        // gone.
        EXPECT_EQ(sumy(), QStringList{bezR5 ? QStringLiteral("G|083|4|6|<null>") : QStringLiteral("G|083|4|6|2")});
    }
    // Rb-50 has a different row layout, so the Rb-3x summing refuses it.
    EXPECT_FALSE(rb->SumCollectiveRb3x(QStringLiteral("RB50"), 1));
}

TEST_F(ZbiorczeRB, AnApprovedUnsentCollectiveIsOpenedAgain)
{
    const QString t = QStringLiteral("RB30");
    // Never begun, or open: nothing to do.
    EXPECT_TRUE(rb->ReopenCollectiveReport(zbiorczy(t)));
    const int otwarty = zbiorczy(t);
    const int idOtwarty = raport(t, otwarty);
    // Drops earlier messages, so the check after the call sees only those that the call itself
    // shows.
    dialogs->clear();
    EXPECT_TRUE(rb->ReopenCollectiveReport(otwarty));
    EXPECT_TRUE(komunikaty().isEmpty());
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE PODTYP=?"), {otwarty}), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWAKT WHERE PODTYP=?"), {otwarty}), idOtwarty);

    const int z = zbiorczy(t);
    // Has an approval date but no sending date, which separates this case from the correction in
    // the next test.
    const int id = raport(t, z, kJb, 0, QDate(2020, 1, 15));
    ASSERT_TRUE(rb->ReopenCollectiveReport(z)) << rb->OstatniBlad().toStdString();
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("Sprawozdanie zbiorcze zostało otwarte")});
    EXPECT_TRUE(wartosc(QStringLiteral("SELECT DATAZAK FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}).isNull());
    // Still one version: reopening clears DATAZAK on the existing report and makes no correction.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE PODTYP=?"), {z}), 1);
}

// A sent collective gets a correcting version that starts from its own last
// rows, whatever member report the module holds at that moment.
TEST_F(ZbiorczeRB, ASentCollectiveGetsACorrectionHoldingItsOwnRows)
{
    const QString t = QStringLiteral("RB30");
    const int z = zbiorczy(t);
    // The last date is the sending date, and it is what turns reopening into a correcting version.
    const int idZ = raport(t, z, kJb, 0, QDate(2020, 1, 15), QDate(2020, 1, 16));
    rb3x(t, idZ, "G", "083", 30, 15);
    // The remark is there to show that the correction copies text as well as amounts.
    rb3x(t, idZ, "M", "401", 8, 4, kJb, {{QStringLiteral("UWAGI"), QStringLiteral("uwaga zbiorczego")}});
    // The member being corrected is the module's open report.
    const int m = czlonek(t, z);
    const int idM = raport(t, m);
    rb3x(t, idM, "G", "083", 10, 5);
    // Brings the module to the state of a user correcting the member: first its plan row, then its
    // versions, then the report's rows. The collective is reopened while all of this is loaded.
    naPlanie(*rb, t, m);
    ASSERT_GT(rb->WczytajWersje(klucz(t, kJb, 0, m)), 0);
    ASSERT_TRUE(rb->Wczytaj(t, idM));

    dialogs->clear();
    ASSERT_TRUE(rb->ReopenCollectiveReport(z)) << rb->OstatniBlad().toStdString();
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("Dokonano korekty sprawozdania zbiorczego. ")});
    // The current version is looked up through JBSPRAWAKT, because the sent report stays in
    // JBSPRAWOZD beside its correction.
    const int nowy = liczba(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWAKT WHERE PODTYP=?"), {z});
    EXPECT_NE(nowy, idZ);
    EXPECT_EQ(liczba(QStringLiteral("SELECT WERSJA FROM JBSPRAWOZD WHERE IDSPRAW=?"), {nowy}), 1);
    EXPECT_EQ(zapisane(QStringLiteral("JBRB30"), nowy, QStringLiteral("KOD, PAR, R1, R4, UWAGI")),
              zapisane(QStringLiteral("JBRB30"), idZ, QStringLiteral("KOD, PAR, R1, R4, UWAGI")));
    // Needed beside the comparison above, which two empty results would also pass.
    EXPECT_EQ(zapisane(QStringLiteral("JBRB30"), nowy, QStringLiteral("KOD, PAR, R1")), (QStringList{"G|083|30", "M|401|8"}));
    // The member's report in the module is as it was.
    EXPECT_EQ(rb->MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger(), idM);
    EXPECT_EQ(wiersze(*rb->MemRB30, {"PAR", "R1"}), QStringList{"083|10"});
    EXPECT_EQ(rb->rxqrJBSprawPlan->fieldByName(QStringLiteral("PODTYP")).asInteger(), m);
    EXPECT_EQ(zapisane(QStringLiteral("JBRB30"), idM, QStringLiteral("PAR, R1")), QStringList{"083|10"});
}

// ---- group reports ---------------------------------------------------------------------------------

TEST_F(ZbiorczeRB, AGroupSumsItsMembersReportsOfItsSectionAndChapterWithoutTheirCollectives)
{
    const QString t = QStringLiteral("RB30");
    jednostka(101);
    jednostka(102);
    grupa(900, {101, 102});
    const int g = plan(t, QStringLiteral("1"), QStringLiteral("801"), QStringLiteral("80101"), 0, 900);
    // Member 101: an ordinary report.
    rb3x(t, raport(t, plan(t, QStringLiteral("1"), QStringLiteral("801"), QStringLiteral("80101"), 0, 101), 101), "G", "083",
         10, 1, 101);
    // Member 102: a collective and its component (counted once), a report of another chapter.
    const int z = plan(t, QStringLiteral("5"), QStringLiteral("801"), QStringLiteral("80101"), -1, 102);
    // The collective and its component hold equal amounts, so counting both would give R1 50 and
    // R5 3 in place of the 30 and 2 expected below.
    rb3x(t, raport(t, z, 102), "G", "083", 20, 2, 102);
    rb3x(t, raport(t, plan(t, QStringLiteral("6"), QStringLiteral("801"), QStringLiteral("80101"), z, 102), 102), "G", "083",
         20, 2, 102);
    rb3x(t, raport(t, plan(t, QStringLiteral("7"), QStringLiteral("801"), QStringLiteral("80102"), 0, 102), 102), "G", "083",
         500, 5, 102, {{QStringLiteral("ROZDZIAL"), QStringLiteral("80102")}});
    // A unit outside the group.
    rb3x(t, raport(t, plan(t, QStringLiteral("1"), QStringLiteral("801"), QStringLiteral("80101"))), "G", "083", 700, 7);

    naPlanie(*rb, t, g, 900);
    ASSERT_TRUE(rb->GenerateGroupTotal(t)) << rb->OstatniBlad().toStdString();
    // 10 from unit 101 and 20 from unit 102. The group's plan row has symbol 1 and those of unit
    // 102 have 5 and 6, so for Rb-30 the symbol does not limit the sum; section and chapter do,
    // which keeps out the 500 of chapter 80102.
    EXPECT_EQ(sumy({"DZIAL", "ROZDZIAL", "KOD", "PAR", "PAR4", "R1", "R4", "R5"}), QStringList{"801|80101|G|083|0|30|3|2"});
    EXPECT_EQ(sumy({"ID_JST", "ROK", "KWARTAL"}), QStringList{"1|19|4"});
}

TEST_F(ZbiorczeRB, AGroupRb33KeepsItsFundsApartBySymbol)
{
    const QString t = QStringLiteral("RB33");
    jednostka(101);
    jednostka(102);
    grupa(900, {101, 102});
    const int g = plan(t, QStringLiteral("A"), QStringLiteral("900"), QStringLiteral("90011"), 0, 900);
    const QVariantMap fundusz{{QStringLiteral("DZIAL"), QStringLiteral("900")}, {QStringLiteral("ROZDZIAL"), QStringLiteral("90011")}};
    // Rb-33 rows carry their symbol in RODZ, so it has to be set on the row as well as on its plan
    // row.
    auto zSymbolem = [&](const char *s) {
        QVariantMap w = fundusz;
        w.insert(QStringLiteral("RODZ"), QString::fromLatin1(s));
        return w;
    };
    rb3x(t, raport(t, plan(t, QStringLiteral("A"), QStringLiteral("900"), QStringLiteral("90011"), 0, 101), 101), "G", "083",
         5, 1, 101, zSymbolem("A"));
    rb3x(t, raport(t, plan(t, QStringLiteral("B"), QStringLiteral("900"), QStringLiteral("90011"), 0, 102), 102), "G", "083",
         7, 1, 102, zSymbolem("B"));
    naPlanie(*rb, t, g, 900);
    ASSERT_TRUE(rb->GenerateGroupTotal(t)) << rb->OstatniBlad().toStdString();
    // Only the fund with the group's own symbol A is summed. Both funds share section and chapter,
    // so without the symbol the result would be 12|2|2.
    EXPECT_EQ(sumy(), QStringList{"G|083|5|1|1"});
}

TEST_F(ZbiorczeRB, AGroupRb34SumsPartialReportsOrOnTheSummaryRowTheRowsOfItsSymbol)
{
    const QString t = QStringLiteral("RB34");
    jednostka(101);
    jednostka(102);
    grupa(900, {101, 102});
    const QVariantMap czastkowe{{QStringLiteral("SYMBOL"), QStringLiteral("2")}};
    const QVariantMap sumaryczne{{QStringLiteral("SYMBOL"), QStringLiteral("0")},
                                 {QStringLiteral("DZIAL"), QStringLiteral("0")},
                                 {QStringLiteral("ROZDZIAL"), QStringLiteral("0")}};
    for (const int j : {101, 102}) {
        // Unit numbers give the amounts: 101 and 102 yield 1 and 2 on partial reports, 10 and 20
        // on summary ones. The totals 3 and 30 thus tell at once which kind was summed, and a
        // mixture would give 33.
        rb3x(t, raport(t, plan(t, QStringLiteral("2"), QStringLiteral("801"), QStringLiteral("80101"), 0, j), j), "G", "083",
             j - 100, 1, j, czastkowe);
        rb3x(t, raport(t, plan(t, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), 0, j), j), "G", "083",
             10 * (j - 100), 1, j, sumaryczne);
    }
    naPlanie(*rb, t, plan(t, QStringLiteral("2"), QStringLiteral("801"), QStringLiteral("80101"), 0, 900), 900);
    ASSERT_TRUE(rb->GenerateGroupTotal(t)) << rb->OstatniBlad().toStdString();
    EXPECT_EQ(sumy(), QStringList{"G|083|3|2|<null>"});

    // The same module now stands on the summary plan row, and the new total replaces the partial
    // one instead of joining it.
    naPlanie(*rb, t, plan(t, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), 0, 900), 900);
    ASSERT_TRUE(rb->GenerateGroupTotal(t)) << rb->OstatniBlad().toStdString();
    EXPECT_EQ(sumy({"DZIAL", "KOD", "PAR", "R1", "R4", "R5"}), QStringList{"0|G|083|30|2|<null>"});
}

TEST_F(ZbiorczeRB, AGroupRb50IsRebuiltFromTheMembersOfItsBudgetPartAndCounted)
{
    const QString t = QStringLiteral("RB50");
    for (const int j : {101, 102, 103, 104})
        jednostka(j);
    grupa(900, {101, 102, 103, 104});
    const int g = plan(t, QStringLiteral("85"), {}, {}, 0, 900);
    const int idG = raport(t, g, 900);
    const QVariantMap szczegol{{"CZESC", "85"}, {"KODN", "D"}, {"SYMBOL", "D"}, {"KOD", "G"},  {"DZIAL", "801"},
                               {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "083"}, {"PAR4", "0"}};
    // KW2 is always half of KW1, so one number describes a row; part 85 and status "0" are the
    // defaults.
    auto z = [&](const QVariantMap &w, double kw1, const QString &czesc = QStringLiteral("85"), const char *status = "0") {
        QVariantMap r = w;
        r.insert(QStringLiteral("KW1"), kw1);
        r.insert(QStringLiteral("KW2"), kw1 / 2);
        r.insert(QStringLiteral("CZESC"), czesc);
        r.insert(QStringLiteral("STATUS"), QString::fromLatin1(status));
        return r;
    };
    wiersz(QStringLiteral("JBRB50"), idG, z(szczegol, 99999), 900);   // what the group held before
    // 101 approved, 102 open: both of part 85; 103 only of part 90; 104 none.
    const int id101 = raport(t, plan(t, QStringLiteral("85"), {}, {}, 0, 101), 101, 0, QDate(2020, 1, 10));
    wiersz(QStringLiteral("JBRB50"), id101, z(szczegol, 10), 101);
    // With STATUS "1" this row is already a sum, and adding its 1000 would count amounts twice.
    wiersz(QStringLiteral("JBRB50"), id101, z(szczegol, 1000, QStringLiteral("85"), "1"), 101);   // a sum row
    const int id102 = raport(t, plan(t, QStringLiteral("85"), {}, {}, 0, 102), 102);
    wiersz(QStringLiteral("JBRB50"), id102, z(szczegol, 5.25), 102);
    const int id103 = raport(t, plan(t, QStringLiteral("90"), {}, {}, 0, 103), 103);
    wiersz(QStringLiteral("JBRB50"), id103, z(szczegol, 7, QStringLiteral("90")), 103);

    naPlanie(*rb, t, g, 900);
    // The rebuild works on the loaded version of the group's report, so loading must come before
    // it.
    ASSERT_GT(rb->WczytajWersje(klucz(t, 900, 0, g)), 0);
    dialogs->clear();
    SumyGrupowe::Liczniki l;
    ASSERT_TRUE(rb->BuildCollectiveRb50(&l)) << rb->OstatniBlad().toStdString();
    // Missing are 103, whose only report is for part 90, and 104, which has none. Unit 102 is
    // counted as not finished, yet its amounts still enter the sum.
    EXPECT_EQ(l, (SumyGrupowe::Liczniki{.jednostek = 4, .brakujacych = 2, .niezakonczonych = 1}));
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("Ilość sprawozdań - 4, brakujących - 2, nie zakończonych - 1")});
    // KW1 is 10 + 5.25 = 15.25, and KW2 is 5 + 2.625 = 7.625, stored as 7.63. The old 99999 is
    // gone, and the row is saved under the group's number 900, not a member's.
    EXPECT_EQ(zapisane(QStringLiteral("JBRB50"), idG,
                       QStringLiteral("ID_JB, REGON, CZESC, KODN, SYMBOL, KOD, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, KW1, KW2")),
              QStringList{"900|123456789|85|D|D|G|801|80101|0|083|0|15.25|7.63"});

    // An approved group report is not rebuilt.
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?"), {data(QDate(2020, 1, 20)), idG});
    // Loaded again so that the module sees the approval date just written to the database.
    ASSERT_GT(rb->WczytajWersje(klucz(t, 900, 0, g)), 0);
    EXPECT_FALSE(rb->BuildCollectiveRb50());
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRB50 WHERE IDSPRAW=?"), {idG}), 1);
}

TEST_F(ZbiorczeRB, AGroupWithoutMembersReportsLeavesTheRb50EmptyAndCountsThemMissing)
{
    const QString t = QStringLiteral("RB50");
    jednostka(101);
    jednostka(102);
    grupa(900, {101, 102});
    const int g = plan(t, QStringLiteral("85"), {}, {}, 0, 900);
    const int idG = raport(t, g, 900);
    naPlanie(*rb, t, g, 900);
    ASSERT_GT(rb->WczytajWersje(klucz(t, 900, 0, g)), 0);
    SumyGrupowe::Liczniki l;
    ASSERT_TRUE(rb->BuildCollectiveRb50(&l)) << rb->OstatniBlad().toStdString();
    // Having nothing to sum is a success, not an error: both units are reported missing and none
    // as unfinished.
    EXPECT_EQ(l, (SumyGrupowe::Liczniki{.jednostek = 2, .brakujacych = 2, .niezakonczonych = 0}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRB50 WHERE IDSPRAW=?"), {idG}), 0);
}

// ---- the summary Rb-34 --------------------------------------------------------------------------------

TEST_F(ZbiorczeRB, AGroupRb50RebuildIsASaveOfTheVersionThatStaleSavesMeet)
{
    const QString t = QStringLiteral("RB50");
    jednostka(101);
    grupa(900, {101});
    const int g = plan(t, QStringLiteral("85"), {}, {}, 0, 900);
    const int idG = raport(t, g, 900);
    naPlanie(*rb, t, g, 900);
    ASSERT_GT(rb->WczytajWersje(klucz(t, 900, 0, g)), 0);
    // A report never saved may hold null here, which COALESCE reads as 0, so the later comparison
    // with one more works from the start.
    const QString sql = QStringLiteral("SELECT COALESCE(ZMIANA, 0) FROM JBSPRAWOZD WHERE IDSPRAW=?");
    const int przed = liczba(sql, {idG});
    ASSERT_TRUE(rb->BuildCollectiveRb50()) << rb->OstatniBlad().toStdString();
    EXPECT_EQ(liczba(sql, {idG}), przed + 1);
    // What a workstation that loaded the rows before the rebuild meets when it saves them.
    baza().startTransaction();
    // The number read before the rebuild is out of date by one, so the save is refused with an
    // exception. The rollback closes the transaction, and the counter must still stand where the
    // rebuild left it.
    EXPECT_THROW(NaglowkiSprawozdan(baza()).zapiszZmiane(idG, przed), EAbstractError);
    baza().rollback();
    EXPECT_EQ(liczba(sql, {idG}), przed + 1);
}

TEST_F(ZbiorczeRB, TheSummaryRb34SumsThePartialReportsAndItsControlRows)
{
    const QString t = QStringLiteral("RB34");
    const QVariantMap czesc{{QStringLiteral("SYMBOL"), QStringLiteral("2")}, {QStringLiteral("CZESC"), QStringLiteral("85")}};
    // Puts symbol 2 and part 85 on each row; the summary has to replace the symbol and keep the
    // part on the G and M rows.
    auto w = [&](int id, const char *kod, const char *par, double r1, double r4, const char *rozdzial = "80101") {
        QVariantMap v = czesc;
        v.insert(QStringLiteral("ROZDZIAL"), QString::fromLatin1(rozdzial));
        rb3x(t, id, kod, par, r1, r4, kJb, v);
    };
    const int a = raport(t, plan(t, QStringLiteral("2"), QStringLiteral("801"), QStringLiteral("80101"), 0, kJb, QStringLiteral("85")));
    const int b = raport(t, plan(t, QStringLiteral("2"), QStringLiteral("801"), QStringLiteral("80104"), 0, kJb, QStringLiteral("85")));
    for (const int id : {a, b}) {
        const char *r = id == a ? "80101" : "80104";
        const double k = id == a ? 1 : 2;
        w(id, "G", "083", 100 * k, 50 * k, r);
        w(id, "M", "401", 30 * k, 20 * k, r);
        // The H, L, N and S rows go in with zeros, so the amounts expected for them below can only
        // come from recalculation.
        w(id, "H", "X", 0, 0, r);
        w(id, "K", "150", 1, 2, r);
        w(id, "L", "190", 0, 0, r);
        w(id, "N", "X", 0, 0, r);
        w(id, "P", "150", 3, 4, r);
        w(id, "S", "190", 0, 0, r);
    }
    // An extra paragraph in the first report only. It tests rounding, 10.005 giving 10.01, and the
    // checksum, where its chapter must not be added a second time.
    w(a, "G", "092", 10.005, 5, "80101");
    // The summary report's own rows never count.
    const int s = raport(t, plan(t, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), 0, kJb, QStringLiteral("85")));
    rb3x(t, s, "G", "083", 5000, 5000, kJb, {{QStringLiteral("SYMBOL"), QStringLiteral("0")}});

    ASSERT_TRUE(rb->SumPartialRb34(QStringLiteral("19"), QStringLiteral("4"), kJb)) << rb->OstatniBlad().toStdString();
    // H totals the G rows: 100 + 10.005 + 200 = 310.005, shown as 310.01. L is H plus K, 310.01 +
    // 2 = 312.01, and S is N plus P, 90 + 6 = 96. In the H and N checksums a paragraph counts
    // together with its PAR4, so 083 and 0 make 830, while section and chapter count once per
    // chapter.
    EXPECT_EQ(wiersze(*rb->MemRB34, {"KOD", "DZIAL", "ROZDZIAL", "PAR", "PAR4", "R1", "R4", "SYMBOL", "CZESC"}),
              (QStringList{
                  "G|801|80101|083|0|100|50|0|85",
                  "G|801|80101|092|0|10.01|5|0|85",
                  "G|801|80104|083|0|200|100|0|85",
                  // 801 + 80101 + 830 + 920 + 801 + 80104 + 830
                  "H|0|0|164387|<null>|310.01|155|0|<null>",
                  "K|0|0|150|<null>|2|4|0|<null>",
                  "L|0|0|190|<null>|312.01|159|0|<null>",
                  "M|801|80101|401|0|30|20|0|85",
                  "M|801|80104|401|0|60|40|0|85",
                  // 801 + 80101 + 4010 + 801 + 80104 + 4010
                  "N|0|0|169827|<null>|90|60|0|<null>",
                  "P|0|0|150|<null>|6|8|0|<null>",
                  "S|0|0|190|<null>|96|68|0|<null>",
              }));
}
