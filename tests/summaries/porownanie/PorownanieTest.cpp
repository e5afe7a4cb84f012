// The rules of the two-period comparison that need no database: the layout
// variant of the two years, the same period named two ways, the last page of
// the partial-report printout.
#include "summaries/porownanie/PorownanieOkresow.h"

#include <gtest/gtest.h>

namespace {

using PorownanieOkresow::Okres;

TEST(PorownanieOkresow, TheLayoutVariantOfTheTwoYears)
{
    const struct {
        const char *typ, *rokL, *rokP;
        int wariant;
    } przypadki[] = {
        {"D", "02", "03", 0}, {"D", "03", "05", 1}, {"D", "05", "03", 1}, {"D", "03", "04", 1},
        {"D", "04", "05", 2}, {"D", "19", "18", 2}, {"D", "", "05", 1},   {"W", "03", "05", 3},
        {"W", "02", "03", 3},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(PorownanieOkresow::Wariant(p.typ, p.rokL, p.rokP), p.wariant) << p.typ << " " << p.rokL << " " << p.rokP;
}

TEST(PorownanieOkresow, OnePeriodOnBothSidesIsTheSamePeriod)
{
    EXPECT_TRUE(PorownanieOkresow::TenSamOkres({"19", "4", "IV kwartał 2019"}, {"19", "4", "IV kwartał 2019"}));
    // February as a month of the first quarter and by its own code: one period.
    EXPECT_TRUE(PorownanieOkresow::TenSamOkres({"19", "B", "Luty 2019"}, {"19", "B", "luty 2019"}));
    EXPECT_TRUE(PorownanieOkresow::TenSamOkres({}, {}));   // "początkowy" on both sides
    EXPECT_FALSE(PorownanieOkresow::TenSamOkres({"19", "1", ""}, {"19", "B", ""}));
    EXPECT_FALSE(PorownanieOkresow::TenSamOkres({"18", "4", ""}, {"19", "4", ""}));
    EXPECT_FALSE(PorownanieOkresow::TenSamOkres({}, {"19", "4", ""}));
}

TEST(PorownanieOkresow, TheLastPageOfThePartialReportPrintout)
{
    PorownanieOkresow::OpcjeCzastkowe o;
    o.jednostki = true;
    EXPECT_EQ(PorownanieOkresow::OstatniaStrona(o), 4);
    o.jednostki = false;
    o.paragrafy = true;
    EXPECT_EQ(PorownanieOkresow::OstatniaStrona(o), 1);
    o.dzialy = true;
    EXPECT_EQ(PorownanieOkresow::OstatniaStrona(o), 3);
    o = {};
    o.jednostki = false;
    EXPECT_EQ(PorownanieOkresow::OstatniaStrona(o), -1);
}

} // namespace
