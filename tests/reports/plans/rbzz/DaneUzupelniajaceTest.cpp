// The Rb-27ZZ supplementary data module and rules, without a window or a database.
#include "reports/plans/rbzz/SzablonyRBZZ.h"
#include "reports/plans/rbzz/dmInpRBZZJB.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

namespace {

using FT = db::FieldType;

// One table holds both parts, told apart by DU; the data module splits them into mtbDUA and mtbDUB
// on loading. ROZDZIAL takes five characters, which is why a longer control number is cut when
// stored.
std::unique_ptr<db::MemTable> memRBZZdu()
{
    auto m = std::make_unique<db::MemTable>();
    m->addFieldDefs({{QStringLiteral("DU"), FT::String, 1},
                     {QStringLiteral("UWAGI"), FT::Memo},
                     {QStringLiteral("CZESC"), FT::String, 5},
                     {QStringLiteral("DZIAL"), FT::String, 3},
                     {QStringLiteral("ROZDZIAL"), FT::String, 5},
                     {QStringLiteral("STATUS"), FT::String, 1},
                     {QStringLiteral("R2"), FT::Float},
                     {QStringLiteral("R5"), FT::Float},
                     {QStringLiteral("R6"), FT::Float},
                     {QStringLiteral("JESTU"), FT::String, 1}});
    m->createTable();
    return m;
}

// The caller chooses DU and STATUS, so a test can also enter sum rows or values the loader has to
// refuse. R5 and R6 are set to zero rather than left null.
void wiersz(db::MemTable &t, const char *du, const char *status, const char *dzial, const char *rozdzial, double r2)
{
    t.append();
    t.fieldByName(QStringLiteral("DU")).setValue(QLatin1String(du));
    t.fieldByName(QStringLiteral("STATUS")).setValue(QLatin1String(status));
    t.fieldByName(QStringLiteral("DZIAL")).setValue(QLatin1String(dzial));
    t.fieldByName(QStringLiteral("ROZDZIAL")).setValue(QLatin1String(rozdzial));
    t.fieldByName(QStringLiteral("R2")).setValue(r2);
    t.fieldByName(QStringLiteral("R5")).setValue(0.0);
    t.fieldByName(QStringLiteral("R6")).setValue(0.0);
    t.post();
}

QStringList zapisane(db::MemTable &m)
{
    QStringList w;
    // QString::number prints six significant digits here, so 1.1 + 2.2 reads 3.3 without the
    // rounding residue of the double.
    for (m.first(); !m.eof(); m.next())
        w << QStringList{m.fieldByName(QStringLiteral("DU")).asString(), m.fieldByName(QStringLiteral("STATUS")).asString(),
                         m.fieldByName(QStringLiteral("DZIAL")).asString(),
                         m.fieldByName(QStringLiteral("ROZDZIAL")).asString(),
                         QString::number(m.fieldByName(QStringLiteral("R2")).asFloat())}
                 .join(QLatin1Char(' '));
    return w;
}

} // namespace

// Sums are kept per section within a part, and the control number adds the section and its
// chapters. Sections go in as 756 and then 010 but are expected back sorted, A before B, each sum
// ahead of its rows.
TEST(DaneUzupelniajaceRBZZ, OneSumRowPerDzialAndPartWithTheWholeControlNumberComputed)
{
    TdtmInpRBZZJB du;
    auto mem = memRBZZdu();
    wiersz(*mem, "A", "0", "756", "75601", 1.1);
    wiersz(*mem, "A", "0", "756", "75615", 2.2);
    wiersz(*mem, "A", "0", "010", "01010", 3);
    // The same pair in part B is its own.
    wiersz(*mem, "B", "0", "756", "75601", 4);
    // A stale sum row of a dział that has no rows any more.
    wiersz(*mem, "A", "1", "600", "60016", 9);
    // A stored sum row is accepted without making the load fail; the sums saved later are built
    // from the detail rows, so the stale one for 600 does not return.
    ASSERT_TRUE(du.WczytajRBZZdu(*mem));
    du.PrzeliczSumyDU();
    ASSERT_TRUE(du.mtbDUAsum->locate(QStringLiteral("DZIAL"), QStringLiteral("756")));
    // 756 + 75601 + 75615: shown whole, stored by its first five characters.
    EXPECT_EQ(du.mtbDUAsum->fieldByName(QStringLiteral("AROZDZIAL")).asString(), QStringLiteral("151972"));
    EXPECT_EQ(du.mtbDUAsum->fieldByName(QStringLiteral("ROZDZIAL")).asString(), QStringLiteral("15197"));
    EXPECT_DOUBLE_EQ(du.mtbDUAsum->fieldByName(QStringLiteral("AR2")).asFloat(), 3.3);
    du.ZapiszRBZZdu(*mem);
    // The other sums follow the same rule: 10 + 1010 = 1020 for section 010, and 756 + 75601 =
    // 76357 in part B, short enough to be stored whole.
    EXPECT_EQ(zapisane(*mem), (QStringList{QStringLiteral("A 1 010 1020 3"), QStringLiteral("A 0 010 01010 3"),
                                           QStringLiteral("A 1 756 15197 3.3"), QStringLiteral("A 0 756 75601 1.1"),
                                           QStringLiteral("A 0 756 75615 2.2"), QStringLiteral("B 1 756 76357 4"),
                                           QStringLiteral("B 0 756 75601 4")}));
}

// Part C and an empty STATUS are the two rows refused. The false result reports that something was
// skipped, not that loading stopped: the valid B row behind them is still loaded, which leaves one
// row in each part.
TEST(DaneUzupelniajaceRBZZ, UnorderedStoredRowsAreSkippedAndTheRestIsLoaded)
{
    TdtmInpRBZZJB du;
    auto mem = memRBZZdu();
    wiersz(*mem, "A", "0", "756", "75601", 1);
    wiersz(*mem, "C", "0", "756", "75615", 2);
    wiersz(*mem, "B", "", "756", "75615", 2);
    wiersz(*mem, "B", "0", "010", "01010", 5);
    EXPECT_FALSE(du.WczytajRBZZdu(*mem));
    EXPECT_EQ(du.mtbDUA->recordCount(), 1);
    EXPECT_EQ(du.mtbDUB->recordCount(), 1);
}

TEST(DaneUzupelniajaceRBZZ, OnePairOncePerPartAndEmptyPartsSaveNothing)
{
    TdtmInpRBZZJB du;
    auto mem = memRBZZdu();
    // An empty table counts as a successful load, and neither the recalculation nor the save adds
    // a sum row for it.
    ASSERT_TRUE(du.WczytajRBZZdu(*mem));
    du.PrzeliczSumyDU();
    du.ZapiszRBZZdu(*mem);
    EXPECT_TRUE(mem->isEmpty());
    wiersz(*du.mtbDUA, "A", "0", "756", "75601", 1);
    EXPECT_THROW(wiersz(*du.mtbDUA, "A", "0", "756", "75601", 1), db::EKluczPowtorzony);
    // Discards the row the failed post left pending in part A. Part B is a table of its own, so
    // the same pair is free there.
    du.mtbDUA->cancel();
    EXPECT_NO_THROW(wiersz(*du.mtbDUB, "B", "0", "756", "75601", 1));
}

// The control number starts at 756 + 75615 = 76371 and each paragraph adds PAR times ten plus the
// fourth digit: 310 and 330 bring it to 77011.
TEST(RegulyRBZZ, ControlNumberTemplatesAndPeriodSwitches)
{
    LiczbaKontrolnaRBZZ l(QStringLiteral("756"), QStringLiteral("75615"));
    l.Dodaj(QStringLiteral("031"), QStringLiteral("0"));
    l.Dodaj(QStringLiteral("033"), QStringLiteral("0"));
    EXPECT_EQ(l.Tekst(), QStringLiteral("77011"));
    // Without a fourth digit PAR alone counts.
    LiczbaKontrolnaRBZZ bez(QStringLiteral("756"), QStringLiteral("75615"));
    bez.Dodaj(QStringLiteral("031"), QString());
    EXPECT_EQ(bez.Wartosc(), 756 + 75615 + 31);

    // The numbered template still serves the end of 2013 and the unnumbered one the first quarter
    // of 2014. The second argument picks the _epodpis variant.
    EXPECT_EQ(SzablonyRBZZ::Szablon(QDate(2013, 12, 31), false), QStringLiteral("jb_frSprRBZZ_5.frf"));
    EXPECT_EQ(SzablonyRBZZ::Szablon(QDate(2013, 12, 31), true), QStringLiteral("jb_frSprRBZZ_5_epodpis.frf"));
    EXPECT_EQ(SzablonyRBZZ::Szablon(QDate(2014, 3, 31), false), QStringLiteral("jb_frSprRBZZ.frf"));
    // Supplementary data is off for the first quarter of 2006 and on for the second.
    EXPECT_FALSE(SzablonyRBZZ::ZDanymiUzupelniajacymi(QDate(2006, 3, 31)));
    EXPECT_TRUE(SzablonyRBZZ::ZDanymiUzupelniajacymi(QDate(2006, 6, 30)));
    // The heading of column 7 changes between the end of 2009 and March 2010. Its CR LF breaks are
    // part of the compared text.
    EXPECT_EQ(SzablonyRBZZ::NaglowekKolumny7(QDate(2009, 12, 31)),
              QStringLiteral("należne jedn.\r\nsamorządu\r\nterytorialnego"));
    EXPECT_EQ(SzablonyRBZZ::NaglowekKolumny7(QDate(2010, 3, 31)), QStringLiteral("potrącone\r\nna rzecz\r\njednostek ST"));
}
