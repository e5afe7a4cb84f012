// The rules of the planned-report list on the session's database: the
// collective report and its components, the components' transfer flags, the
// removal of positions with everything of their reports, the Rb-33 whole-fund
// purge and a group's positions generated from its members'.
#include "WykazFixture.h"

#include "core/UslugiSesji.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "reports/framework/plany/UslugiPlanow.h"

using namespace PlanSprawozdan;

namespace {

class WykazSprawozdanDane : public WykazFixture {};

// Each expected string such as "1,1,1,1,1,1" holds one count per table in this order, so a table
// added or moved here changes those strings as well.
const QStringList kTabeleRbzz = {"JBRBZZ", "JBRBZZDU", "JBBLEDY", "JBSPRAWOZDPODPISY", "JBSPRAWOZDPARAMS", "JBUWAGI"};

} // namespace

// Follows one collective through linking, flagging and unlinking. The links live in IVAL4 of the
// plan rows and the flags in PRZEKAZ of the registry, so both tables are read again after each
// step.
TEST_F(WykazSprawozdanDane, ACollectiveLinksItsComponentsWhoseReportsAreThenNotSentAlone)
{
    wstawDane();
    // The last argument lands in IVAL4, where -1 marks the collective itself. Its components later
    // carry its PODTYP there, and 0 means a position that stands alone.
    pozycja(301, 1, "RB31", "", "", "400", "Zbiorcze", -1);
    pozycja(302, 1, "RB31", "900", "90001", "400");
    pozycja(303, 1, "RB31", "801", "80101", "400", "", 0);
    pozycja(304, 2, "RB31", "801", "80101", "400");   // another unit's
    wersja(401, "RB31", 302, 0, true);
    wersja(402, "RB31", 303, 0, true);
    wersja(403, "RB31", 301, 0, true);
    // Removing the period's row first leaves exactly one setting for the type, whatever the
    // fixture had stored. Its flag '1' differs from the "0" that the components must get under a
    // collective.
    sql("DELETE FROM JBS_TYPOKR WHERE TYPSPR = 'RB31' AND OKRES = '4' AND OKRES2 = 0");
    sql("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ) VALUES ('RB31', '4', 0, 'GMPWZ', '1')");
    ASSERT_NE(sesjaZDanymi(), nullptr);
    // Reads the rows of both units on purpose, so that a link reaching into unit 2 would show up
    // at position 304.
    auto plan = [&] {
        return wierszeSesji("SELECT PODTYP, COALESCE(VAL2, ''), IVAL4 FROM JBSPRAWPLAN WHERE TYPSPR = 'RB31' ORDER BY PODTYP");
    };
    auto przekaz = [&] { return wierszeSesji("SELECT IDSPRAW, PRZEKAZ FROM JBSPRAWAKT WHERE IDSPRAW > 400 ORDER BY IDSPRAW"); };

    // The collective is found by its unit: 301 for unit 1, and 0 for unit 2, whose one position of
    // the type is not a collective.
    EXPECT_EQ(PodajSumaryczne(bazaSesji(), klucz("RB31")), 301);
    EXPECT_EQ(PodajSumaryczne(bazaSesji(), klucz("RB31", 2)), 0);
    PowiazSkladniki(bazaSesji(), klucz("RB31"), 301);
    // Linking writes 301 into IVAL4 of 302 and 303. The collective keeps its own -1, without which
    // it could no longer be told from its components.
    EXPECT_EQ(plan(), (QList<QVariantList>{{301, "Zbiorcze", -1}, {302, "", 301}, {303, "", 301}, {304, "", 0}}));
    // The answer is the flag given to the components, "0", although the period's setting is '1'
    // and the collective's own report takes that '1'.
    EXPECT_EQ(UstawPrzekazywanie(bazaSesji(), klucz("RB31"), true), "0");
    // The collective's own report is sent; its components are not.
    EXPECT_EQ(przekaz(), (QList<QVariantList>{{401, "0"}, {402, "0"}, {403, "1"}}));

    // Unlinked: the collective row untouched, the others alone again with the period's flag.
    PowiazSkladniki(bazaSesji(), klucz("RB31"), 0);
    // Passing 0 as the collective takes 302 and 303 from 301 back to 0, while 301 keeps -1 and can
    // be linked again.
    EXPECT_EQ(plan(), (QList<QVariantList>{{301, "Zbiorcze", -1}, {302, "", 0}, {303, "", 0}, {304, "", 0}}));
    EXPECT_EQ(UstawPrzekazywanie(bazaSesji(), klucz("RB31"), false), "1");
    EXPECT_EQ(przekaz(), (QList<QVariantList>{{401, "1"}, {402, "1"}, {403, "1"}}));
}

// Runs one stored report through different period settings. The returned flag and the stored one
// are compared separately, because a caller may use the answer without reading the registry.
TEST_F(WykazSprawozdanDane, TheTransferFlagComesFromThePeriodSettingsAndIsMinusOneWhenTheyGiveNone)
{
    wstawDane();
    pozycja(311, 1, "RB30", "801", "80101", "100");
    // The report starts with flag "5", which no case expects, so the first case passes only if the
    // call really writes the registry row.
    wersja(411, "RB30", 311, 0, true, "5");
    ASSERT_NE(sesjaZDanymi(), nullptr);
    // An empty setting and a missing one are different states: "" gives a row whose PRZEKAZ is
    // NULL, nullptr gives no row at all. Both have to end as "-1".
    const struct {
        const char *opis;
        const char *ustawienie;   // nullptr: no row of the type in the period
        bool podZbiorczym;
        const char *flaga;
    } przypadki[] = {
        {"the period's flag", "1", false, "1"},
        {"no collective: the period's flag also under one", "0", true, "0"},
        {"an empty flag", "", false, "-1"},
        {"no row for the period", nullptr, false, "-1"},
    };
    for (const auto &p : przypadki) {
        // The cases share one session, so the setting left by the previous case has to go before
        // the next is stored. For the nullptr case this delete is the whole preparation.
        sqlSesji("DELETE FROM JBS_TYPOKR WHERE TYPSPR = 'RB30' AND OKRES = '4' AND OKRES2 = 0");
        if (p.ustawienie)
            sqlSesji("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ) VALUES ('RB30', '4', 0, 'GMPWZ', ?)",
                     {*p.ustawienie ? QVariant(QString::fromLatin1(p.ustawienie)) : QVariant(QMetaType(QMetaType::QString))});
        EXPECT_EQ(UstawPrzekazywanie(bazaSesji(), klucz("RB30"), p.podZbiorczym), QLatin1String(p.flaga)) << p.opis;
        EXPECT_EQ(wartosc("SELECT PRZEKAZ FROM JBSPRAWAKT WHERE IDSPRAW = 411").toString(), QLatin1String(p.flaga)) << p.opis;
    }
}

// Position 320 has two versions and 321 serves as the control. Removal goes by PODTYP, so it has
// to find the rows of 420 and 421 through their headers and leave 422 alone.
TEST_F(WykazSprawozdanDane, RemovingAPositionRemovesEveryVersionOfItsReportWithEverythingKeptForItInOneGo)
{
    wstawDane();
    pozycja(320, 1, "RBZZ", "", "", "85/02", "", 0, "1");
    pozycja(321, 1, "RBZZ", "", "", "85/04", "", 0, "2");
    wersja(420, "RBZZ", 320, 0, false);
    wersja(421, "RBZZ", 320, 1, true);
    wersja(422, "RBZZ", 321, 0, true);
    // Gives all three versions a row in each table of kTabeleRbzz. Without it the zero counts
    // after the removal would prove nothing.
    for (int id : {420, 421, 422}) {
        wszystkoWersji(id, "JBRBZZ");
        sql("INSERT INTO JBRBZZDU (IDSPRAW, ID_JB, ID_JST, DZIAL, ROZDZIAL) VALUES (?, 1, 7, '801', '80101')", {id});
    }
    // A sent version goes too: the position's reports go entirely.
    sql("UPDATE JBSPRAWOZD SET DATAWYSLANIA = ? WHERE IDSPRAW = 420", {QDateTime(QDate(2020, 1, 20), QTime(9, 0))});
    ASSERT_NE(sesjaZDanymi(), nullptr);

    UsunPozycje(bazaSesji(), {320});
    for (int id : {420, 421})
        EXPECT_EQ(ileWersji(id, kTabeleRbzz), "0,0,0,0,0,0") << id;
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM JBSPRAWOZD WHERE PODTYP = 320").toInt(), 0);
    // The registry is checked apart from the headers, since an entry left behind would point at a
    // version that no longer exists.
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM JBSPRAWAKT WHERE PODTYP = 320").toInt(), 0);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM JBSPRAWPLAN WHERE PODTYP = 320").toInt(), 0);
    // The other position and its report stay whole.
    EXPECT_EQ(ileWersji(422, kTabeleRbzz), "1,1,1,1,1,1");
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM JBSPRAWAKT WHERE PODTYP = 321").toInt(), 1);
    // Reports of types kept without a plan (PODTYP 0) are never a position's.
    UsunPozycje(bazaSesji(), {0});
    // Report 101 belongs to the fixture's data and has PODTYP 0. A removal that matched on PODTYP
    // alone would take it, along with other reports kept without a plan.
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM JBSPRAWOZD WHERE IDSPRAW = 101").toInt(), 1);
}

// Blocks the last delete, when the rows, header and registry entry are already gone inside the
// transaction. Finding all of them again shows that the removal is undone as a whole.
TEST_F(WykazSprawozdanDane, ARemovalThatFailsLeavesThePositionAndAllItsReports)
{
    wstawDane();
    pozycja(330, 1, "RBZZ", "", "", "85/02", "", 0, "1");
    wersja(430, "RBZZ", 330, 0, true);
    wszystkoWersji(430, "JBRBZZ");
    sql("INSERT INTO JBRBZZDU (IDSPRAW, ID_JB, ID_JST) VALUES (430, 1, 7)");
    // The plan row, removed last, cannot be removed.
    if (serwer()) {
        // On the server a trigger can raise only an exception declared beforehand, so this
        // statement has to come before the trigger.
        sql("CREATE EXCEPTION TEST_BLOKADA 'blokada'");
        sql("CREATE TRIGGER TEST_BLOKADA FOR JBSPRAWPLAN BEFORE DELETE AS BEGIN EXCEPTION TEST_BLOKADA; END");
    } else {
        // In SQLite, ABORT undoes just the failing statement and keeps the transaction open with
        // its earlier deletes. Restoring those is therefore up to UsunPozycje.
        sql("CREATE TRIGGER TEST_BLOKADA BEFORE DELETE ON JBSPRAWPLAN BEGIN SELECT RAISE(ABORT, 'blokada'); END");
    }
    ASSERT_NE(sesjaZDanymi(), nullptr);
    EXPECT_ANY_THROW(UsunPozycje(bazaSesji(), {330}));
    // A transaction left open would still hold the deletes and would get in the way of the
    // session's next one.
    EXPECT_FALSE(bazaSesji().inTransaction());
    EXPECT_EQ(ileWersji(430, kTabeleRbzz), "1,1,1,1,1,1");
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM JBSPRAWOZD WHERE PODTYP = 330").toInt(), 1);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM JBSPRAWAKT WHERE PODTYP = 330").toInt(), 1);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM JBSPRAWPLAN WHERE PODTYP = 330").toInt(), 1);
}

// Without knowing the row tables of RBXX a removal could drop the header and strand its rows. The
// call throws instead, and both the header and the plan row stay.
TEST_F(WykazSprawozdanDane, AReportOfATypeWhoseRowTablesAreUnknownIsNotRemovedWithoutThem)
{
    wstawDane();
    pozycja(335, 1, "RBXX", "", "", "");
    wersja(435, "RBXX", 335, 0, true);
    ASSERT_NE(sesjaZDanymi(), nullptr);
    EXPECT_THROW(UsunPozycje(bazaSesji(), {335}), EAbstractError);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM JBSPRAWOZD WHERE PODTYP = 335").toInt(), 1);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM JBSPRAWPLAN WHERE PODTYP = 335").toInt(), 1);
}

// The third argument of UsunPozycje widens the removal from the report's own rows to those with
// the same fund, section and chapter, whichever version they belong to.
TEST_F(WykazSprawozdanDane, TheWholeFundPurgeTakesTheRb33RowsOfThePositionsToo)
{
    wstawDane();
    pozycja(340, 1, "RB33", "801", "80101", "300");
    // Has the same fund 300 but no section or chapter, so it shows that the purge does not spread
    // to the other plan rows of the fund.
    pozycja(341, 1, "RB33", "", "", "300");
    wersja(440, "RB33", 340, 0, true);
    wszystkoWersji(440, "JBRB33");
    // A row of the fund and chapter outside the report's version goes as well.
    sql("INSERT INTO JBRB33 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, RODZ, DZIAL, ROZDZIAL) "
        "VALUES (0, 1, 7, '19', '4', '300', '801', '80101')");
    // The same fund in another chapter. This row has to outlive the purge of 801/80101.
    sql("INSERT INTO JBRB33 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, RODZ, DZIAL, ROZDZIAL) "
        "VALUES (0, 1, 7, '19', '4', '300', '900', '90001')");
    ASSERT_NE(sesjaZDanymi(), nullptr);
    UsunPozycje(bazaSesji(), {340}, true);
    EXPECT_EQ(ileWersji(440, {"JBRB33", "JBBLEDY"}), "0,0");
    // Three rows shrink to one: the one of version 440 and the loose 801/80101 row are gone,
    // 900/90001 stays.
    EXPECT_EQ(wierszeSesji("SELECT DZIAL FROM JBRB33 ORDER BY DZIAL"), (QList<QVariantList>{{"900"}}));
    EXPECT_EQ(wierszeSesji("SELECT PODTYP FROM JBSPRAWPLAN WHERE TYPSPR = 'RB33'"), (QList<QVariantList>{{341}}));
}

// The group's positions are the union of its members', without those it has already. The return
// value counts the rows added, so a repeated run answers 0.
TEST_F(WykazSprawozdanDane, AGroupTakesItsMembersPositionsOnceLeavingTheirCollectivesOutExceptForRb50)
{
    wstawDane();
    for (int jb : {1, 2})
        sql("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (90001, ?, '19', '4', 0, 7)", {jb});
    // Both members plan 801/80101; the first a collective and 900/90001,
    // which the group has already; unit 3 is no member.
    pozycja(350, 1, "RB30", "801", "80101", "100");
    pozycja(351, 2, "RB30", "801", "80101", "100");
    pozycja(352, 1, "RB30", "", "", "100", "Zbiorcze", -1);
    pozycja(353, 1, "RB30", "900", "90001", "100");
    pozycja(354, 90001, "RB30", "900", "90001", "100");
    pozycja(355, 3, "RB30", "750", "75011", "100");
    pozycja(356, 2, "RB30", "", "", "100");   // a member's negative position
    pozycja(360, 1, "RB50", "", "", "85/02", "Zbiorcze", -1, "1");
    pozycja(361, 2, "RB50", "", "", "85/04", "", 0, "2");
    pozycja(362, 1, "RB50", "", "", "85/04", "", 0, "2");
    ASSERT_NE(sesjaZDanymi(), nullptr);
    // These codes are written to the generated rows. A row the group had before keeps its own,
    // which is how the two kinds are told apart below.
    const QVariantMap kody = {{"REGON", "900000001"}, {"REGON_2", "00012"}};
    auto grupa = [&](const char *typ) {
        return wierszeSesji("SELECT COALESCE(DZIAL, ''), COALESCE(ROZDZIAL, ''), VAL1, COALESCE(VAL2, ''), IVAL4, COALESCE(REGON, '-') FROM "
                            "JBSPRAWPLAN WHERE ID_JB = 90001 AND TYPSPR = ? ORDER BY DZIAL, ROZDZIAL, PODTYP",
                            {QString::fromLatin1(typ)});
    };

    // Two rows are added: 801/80101 once for 350 and 351, and the blank one from 356. 353 is there
    // already as 354, 352 is a collective, and 355 belongs to a unit outside the group.
    EXPECT_EQ(GenerujZbiorcze(bazaSesji(), klucz("RB30", 90001), kody), 2);
    // The "-" in the last row stands for a NULL REGON: position 354 was not rewritten.
    EXPECT_EQ(grupa("RB30"), (QList<QVariantList>{{"", "", "100", "", 0, "900000001"},
                                                  {"801", "80101", "100", "", 0, "900000001"},
                                                  {"900", "90001", "100", "", 0, "-"}}));
    // Again: nothing more.
    EXPECT_EQ(GenerujZbiorcze(bazaSesji(), klucz("RB30", 90001), kody), 0);
    // Rb-50 takes the collective too, and one row for a budget part both members plan.
    EXPECT_EQ(GenerujZbiorcze(bazaSesji(), klucz("RB50", 90001), kody), 2);
    // The collective comes over with its name and its -1. Part 85/04, planned as 361 and 362,
    // gives one row.
    EXPECT_EQ(wierszeSesji("SELECT VAL1, COALESCE(VAL2, ''), IVAL4, VAL3 FROM JBSPRAWPLAN WHERE ID_JB = 90001 AND "
                           "TYPSPR = 'RB50' ORDER BY VAL1"),
              (QList<QVariantList>{{"85/02", "Zbiorcze", -1, "1"}, {"85/04", "", 0, "2"}}));
}

// Opening a period with "Przepisz plany finansowe…": the session's plan copy
// fills the new period's report of a position from the earlier report of the
// same position and counts as a save of that version.
TEST_F(WykazSprawozdanDane, ThePlanCopyOfANewPeriodFillsTheTargetVersionAndCountsAsItsSave)
{
    wstawDane();
    wstawOkresD("19", "3", 0, "B", QDate(2019, 7, 1), QDate(2019, 9, 30));
    // pozycja() takes no period, so the third-quarter position is inserted directly. It has
    // another PODTYP than its successor 371 and shares with it the unit, type, section, chapter
    // and VAL1.
    sql("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1) "
        "VALUES (370, 7, 1, '19', '3', 0, 'RB30', '801', '80101', '100')");
    pozycja(371, 1, "RB30", "801", "80101", "100");
    // The earlier report (Q3) with its plan figures; the new one registered only.
    sql("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
        "VALUES (470, 1, 7, '19', '3', 0, 'RB30', 370, 0, 0)");
    sql("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
        "VALUES (1, 7, '19', '3', 0, 'RB30', 370, 0, 470, 0)");
    // R1 and R4 both hold figures, so the check can tell a copy of the plan column from a copy of
    // the whole row.
    for (const auto &[kod, par, r1, r4] : {std::tuple{"G", "083", 1200.5, 300.0}, {"M", "401", 800.25, 200.0}})
        sql("INSERT INTO JBRB30 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, KOD, PAR, PAR4, R1, R4) "
            "VALUES (470, 1, 7, '19', '3', '801', '80101', ?, ?, '0', ?, ?)",
            {QString::fromLatin1(kod), QString::fromLatin1(par), r1, r4});
    // Version -1 is a report registered but not saved yet; the copy has to raise it to 0.
    wersja(471, "RB30", 371, -1, true);
    ASSERT_NE(sesjaZDanymi(), nullptr);
    // Has to run before the lookup below, which copies the PrzepiszPlan hook out of the session's
    // services.
    ZarejestrujUslugiPlanow();
    const auto przepisz = uslugi().daj<UslugiSesji>().PrzepiszPlan;
    ASSERT_TRUE(przepisz);

    // The key names the target alone. The earlier report 470 is not passed, so the copy has to
    // find it from the position.
    const KluczSprawozdania k{.ID_JST = 7, .ID_JB = 1, .okres = OkresSprawozdawczy(Rok{"19"}, KodOkresu{"4"}), .TYPSPR = "RB30",
                              .PODTYP = 371, .CZAST = 0};
    przepisz(bazaSesji(), k);
    // R1 arrives unchanged, while R4 becomes 0 instead of 300 and 200.
    EXPECT_EQ(wierszeSesji("SELECT KOD, PAR, R1, R4 FROM JBRB30 WHERE IDSPRAW = 471 ORDER BY KOD"),
              (QList<QVariantList>{{"G", "083", 1200.5, 0.0}, {"M", "401", 800.25, 0.0}}));
    // The version moves from -1 to 0 and ZMIANA becomes 1, as after a user's save. The registry
    // repeats the version, so it has to move along.
    EXPECT_EQ(wierszeSesji("SELECT WERSJA, COALESCE(ZMIANA, 0) FROM JBSPRAWOZD WHERE IDSPRAW = 471"),
              (QList<QVariantList>{{0, 1}}));
    EXPECT_EQ(wartosc("SELECT WERSJA FROM JBSPRAWAKT WHERE IDSPRAW = 471").toInt(), 0);
    // The source is left as it was.
    EXPECT_EQ(wierszeSesji("SELECT COALESCE(ZMIANA, 0) FROM JBSPRAWOZD WHERE IDSPRAW = 470"), (QList<QVariantList>{{0}}));
}
