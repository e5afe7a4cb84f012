// The summaries by paragraph groups read from the database on both storages:
// what is summed, once, into which group; every layout's SQL runs on the
// storage it was built for.
#include "DaneZestawien.h"

#include "core/ZDutils/Baza.h"
#include "summaries/grupy-paragrafow/ZestawGrP.h"

namespace {

using ZestawGrP::Opcje;

// Runs ZestawGrP::Otworz against a real database and checks the datasets it returns. Each test
// first calls daneZestawien, then fills an Opcje, opens the summary through otworz with the fixed
// period from okres, and picks datasets out of zbiory by name. Rows are found by column conditions
// through wierszeZbioru, and suma adds up one column of the matching rows. The expected amounts
// are literals that depend on the rows daneZestawien puts in, so the two have to change together.
class ZestawGrPDane : public DaneZestawien {
protected:
    // The two-digit year, the quarter and the two dates describe one period, 1 October to 31
    // December 2019; changing one of them alone would make them disagree.
    ZestawGrP::Okres okres() const
    {
        ZestawGrP::Okres o;
        o.ROK = QStringLiteral("19");
        o.OKRES = QStringLiteral("4");
        o.ID_JST = 7;
        o.DPOCZ = QDate(2019, 10, 1);
        o.DKON = QDate(2019, 12, 31);
        return o;
    }
    ZestawGrP::Dane otworz(const Opcje &o) { return ZestawGrP::Otworz(baza(), o, okres(), serwer()); }

    // Adds the column over however many rows match, so it does not notice a total split between
    // rows, and it gives 0 when nothing matches. Where the number of rows matters, the tests check
    // the size of wierszeZbioru instead.
    static double suma(const druk::ZbiorDanych &z, const QList<QPair<QString, QVariant>> &warunki, const char *kolumna = "R1")
    {
        double s = 0;
        for (int i : wierszeZbioru(z, warunki))
            s += z.wartosc(i, QString::fromLatin1(kolumna)).toDouble();
        return s;
    }
};

// Goes through 4 orders, 2 sides, 4 sources and 4 flag pairs, 128 openings in all. A throw stops
// the test at that combination, which the trace names.
TEST_F(ZestawGrPDane, EveryLayoutOfEverySideAndSourceRunsOnTheStorage)
{
    daneZestawien();
    for (int kolejnosc = 0; kolejnosc < 4; ++kolejnosc)
        for (const char *strona : {"D", "W"})
            for (int zrodlo = 0; zrodlo < 4; ++zrodlo)
                for (int flagi = 0; flagi < 4; ++flagi) {
                    Opcje o;
                    o.strona = QString::fromLatin1(strona);
                    o.kolejnosc = kolejnosc;
                    // Source 0 is the plain one and 1 sets only planWykonanie; 2 is Rb-50 with the
                    // gmina part alone, and 3 is Rb-50 with both parts.
                    o.rb50 = zrodlo >= 2;
                    o.rb50Gmina = zrodlo == 2 || zrodlo == 3;
                    o.rb50Powiat = zrodlo == 3;
                    o.planWykonanie = zrodlo == 1;
                    o.bezNazwJednostek = flagi & 1;
                    o.bezNazwGrup = flagi & 2;
                    SCOPED_TRACE(QStringLiteral("order %1 side %2 source %3 flags %4").arg(kolejnosc).arg(o.strona).arg(zrodlo).arg(flagi)
                                     .toStdString());
                    ZestawGrP::Dane d;
                    ASSERT_NO_THROW(d = otworz(o));
                    // Only the order is passed on from the loops, so the side, the source and the
                    // name flags must not change the number of datasets.
                    EXPECT_EQ(d.zbiory.size(), ZestawGrP::Uklad(kolejnosc, false, false).size());
                }
}

TEST_F(ZestawGrPDane, AParagraphInTwoGroupsCountsInBothByTheFourthDigitFlagsAndTheFlow)
{
    daneZestawien();
    Opcje o;
    o.strona = QStringLiteral("W");
    o.kolejnosc = 1;
    const ZestawGrP::Dane d = otworz(o);
    const druk::ZbiorDanych &grupy = d.zbiory.value(QStringLiteral("fdsW2"));
    const QList<QPair<QString, QVariant>> jb1{{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"ID_JB", 1}};
    struct Przypadek {
        int grupa;
        double r1;
        const char *kod, *nazwa;
    } przypadki[] = {
        {9001, 100, "G1", "Materiały"},          // 421 with digit 0; digit 1 is off in the group
        {9002, 310, "G2", "Wszystkie zakupy"},   // 421 with both digits and 426
        {0, 7, "", ""},                          // 430 belongs to no group: a group of its own
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.grupa);
        // A copy, so that each case adds its own group to the shared unit and chapter conditions.
        auto w = jb1;
        w << qMakePair(QStringLiteral("ID_GRPAR"), QVariant(p.grupa));
        const QList<int> r = wierszeZbioru(grupy, w);
        // Exactly one row per group; the assertion also protects the r.first() calls below, which
        // are not allowed on an empty list.
        ASSERT_EQ(r.size(), 1);
        EXPECT_DOUBLE_EQ(grupy.wartosc(r.first(), "R1").toDouble(), p.r1);
        EXPECT_EQ(grupy.wartosc(r.first(), "KOD_GRP").toString().trimmed(), QString::fromUtf8(p.kod));
        EXPECT_EQ(grupy.wartosc(r.first(), "SNAZWA_GRP").toString().trimmed(), QString::fromUtf8(p.nazwa));
    }
    // The revenue group holding 421 never joins an expenditure row.
    EXPECT_TRUE(wierszeZbioru(grupy, {{"ID_GRPAR", 9003}}).isEmpty());
    // Level 3 lists the paragraphs of each group; the unit's level 1 total
    // counts each row once (the sum row, the old version and the partial report left out).
    EXPECT_DOUBLE_EQ(suma(d.zbiory.value(QStringLiteral("fdsW3")), {{"ID_JB", 1}, {"ID_GRPAR", 9002}, {"PAR", "421"}}), 110);
    // Paragraph 421 gives 100 with digit 0 and 10 with digit 1, 426 gives 200 and 430 gives 7,
    // together 317. Adding up the group rows would give 100 + 310 + 7 = 417, because the 100
    // stands in both groups.
    EXPECT_DOUBLE_EQ(suma(d.zbiory.value(QStringLiteral("fdsW1")), jb1), 317);
    // The cross summaries hold the same groups.
    EXPECT_DOUBLE_EQ(suma(d.zbiory.value(QStringLiteral("fdsJG")), {{"ID_JB", 1}, {"ID_GRPAR", 9002}}), 310);
    EXPECT_DOUBLE_EQ(suma(d.zbiory.value(QStringLiteral("fdsDGP")), {{"ID_JB", 1}, {"ID_GRPAR", 9001}}), 100);
}

TEST_F(ZestawGrPDane, AUnitWithTwoVersionsInThePeriodIsSummedOnceUnderItsNewestName)
{
    daneZestawien();
    for (int flagi = 0; flagi < 2; ++flagi) {
        Opcje o;
        o.strona = QStringLiteral("W");
        o.kolejnosc = 0;
        o.bezNazwJednostek = flagi;
        SCOPED_TRACE(flagi);
        // Taken by value, because the Dane that otworz returns is gone after this statement.
        const druk::ZbiorDanych z = otworz(o).zbiory.value(QStringLiteral("fdsW1"));
        const QList<int> r = wierszeZbioru(z, {{"ID_JB", 2}});
        ASSERT_EQ(r.size(), 1);
        // Joining the amounts to both versions of the unit would show here as 2000 or, in the
        // assertion above, as a second row.
        EXPECT_DOUBLE_EQ(z.wartosc(r.first(), "R1").toDouble(), 1000.0);
        EXPECT_DOUBLE_EQ(z.wartosc(r.first(), "R4").toDouble(), 1000.0);
        EXPECT_EQ(z.wartosc(r.first(), "NAZWA_JB").toString(), QStringLiteral("Zespół Szkół 'Orły'"));
        if (!o.bezNazwJednostek) {
            EXPECT_EQ(z.wartosc(r.first(), "SNAZWA_JB").toString(), QStringLiteral("Zespół Szkół 'Orły'"));
        }
        // With the unit name the unit whose versions all lie outside the
        // period is left out, the unit without a version summed without a name;
        // without it both are summed.
        EXPECT_EQ(wierszeZbioru(z, {{"ID_JB", 4}}).size(), o.bezNazwJednostek ? 1 : 0);
        ASSERT_EQ(wierszeZbioru(z, {{"ID_JB", 5}}).size(), 1);
        // In Qt a null and an empty QString compare equal, so either passes.
        EXPECT_EQ(z.wartosc(wierszeZbioru(z, {{"ID_JB", 5}}).first(), "NAZWA_JB").toString(), QString());
    }
}

TEST_F(ZestawGrPDane, Rb50RowsAreTakenBySymbolAndByTheGminaAndPowiatParts)
{
    daneZestawien();
    const struct {
        // The parts add up: R1 is 11 for gmina and 22 for powiat, 33 for both, and R4 is 12 + 23 =
        // 35. On side D the powiat part alone gives 0, which suma also returns when there are no
        // rows.
        const char *strona;
        bool gmina, powiat, planWyk;
        double r1, r4;
    } przypadki[] = {
        {"W", true, false, false, 11, 12}, {"W", false, true, false, 22, 23}, {"W", true, true, false, 33, 35},
        {"W", true, true, true, 33, 35},   // the plan-and-execution option changes nothing for Rb-50
        {"D", true, true, false, 33, 34},  {"D", false, true, false, 0, 0},
    };
    for (const auto &p : przypadki) {
        Opcje o;
        o.strona = QString::fromLatin1(p.strona);
        o.rb50 = true;
        o.rb50Gmina = p.gmina;
        o.rb50Powiat = p.powiat;
        o.planWykonanie = p.planWyk;
        o.kolejnosc = 2;
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(o.strona).arg(p.gmina).arg(p.powiat).toStdString());
        const ZestawGrP::Dane d = otworz(o);
        const druk::ZbiorDanych &z = d.zbiory.value(QStringLiteral("fds1"));
        // An index of -1 means the dataset has no such column, which is different from a column
        // holding zeros.
        EXPECT_EQ(z.kolumna(QStringLiteral("R6")), -1);
        EXPECT_DOUBLE_EQ(suma(z, {{"ID_JB", 1}}), p.r1);
        EXPECT_DOUBLE_EQ(suma(z, {{"ID_JB", 1}}, "R4"), p.r4);
    }
}

// Opens the same options twice, changing only planWykonanie: R5 must disappear from the columns
// while R4 keeps its 400.
TEST_F(ZestawGrPDane, TheOwnSourceSumsItsColumnsOrOnlyPlanAndExecution)
{
    daneZestawien();
    Opcje o;
    o.strona = QStringLiteral("D");
    o.kolejnosc = 3;
    druk::ZbiorDanych z = otworz(o).zbiory.value(QStringLiteral("fdsD1"));
    // One row is required before the reads by index 0 below.
    ASSERT_EQ(z.liczbaWierszy(), 1);
    for (const auto &[k, v] : {std::pair{"R1", 500.0}, {"R4", 400.0}, {"R5", 1.0}, {"R6", 2.0}, {"R10", 3.0}})
        EXPECT_DOUBLE_EQ(z.wartosc(0, QString::fromLatin1(k)).toDouble(), v) << k;
    EXPECT_EQ(z.wartosc(0, "PAR4").toString(), QStringLiteral("0"));
    EXPECT_FALSE(z.wartosc(0, "NAZWA_DZIAL").toString().isEmpty());
    o.planWykonanie = true;
    z = otworz(o).zbiory.value(QStringLiteral("fdsD1"));
    EXPECT_EQ(z.kolumna(QStringLiteral("R5")), -1);
    EXPECT_DOUBLE_EQ(z.wartosc(0, "R4").toDouble(), 400.0);
}

} // namespace
