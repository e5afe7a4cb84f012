// The hard-wired subtotals of the profit and loss account (four layouts) and
// of the fund statement before 2008-10: row values in, row values out.
#include "reports/statements/profit-loss-fund/UkladySum.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace zsfj;

namespace {

// Rows 1..n, the given ones set to (prev, curr); the rest 0.
QVector<Kwoty> wiersze(int n, const QMap<int, Kwoty> &dane)
{
    QVector<Kwoty> w(n);
    for (auto it = dane.cbegin(); it != dane.cend(); ++it)
        w[it.key() - 1] = it.value();
    return w;
}

Kwoty obie(double v)
{
    return {v, v};
}

struct PrzypadekUkladu {
    const char *nazwa;
    UkladZS uklad;
    QMap<int, Kwoty> wpisane;
    QMap<int, Kwoty> oczekiwane;
};

} // namespace

TEST(UkladySum, EveryLayoutComputesItsSubtotalsFromTheTypedRows)
{
    const QVector<PrzypadekUkladu> przypadki = {
        // A: ties go to the even cent (0.125 -> 0.12, 0.375 -> 0.38); the net
        // result subtracts both deductions.
        {"A", UkladZS::A,
         {{2, {0.375, 0.125}}, {9, obie(100)}, {18, obie(50)}, {21, obie(10)}, {22, obie(20)}, {23, obie(30)},
          {25, obie(5)}, {26, obie(5)}, {29, obie(1)}, {33, obie(0.5)}, {34, obie(0.5)}, {36, obie(10)}, {37, obie(0.12)}},
         {{1, {0.38, 0.12}}, {8, obie(150)}, {19, {-149.62, -149.88}}, {20, obie(60)}, {24, obie(10)},
          {27, {-99.62, -99.88}}, {28, obie(1)}, {32, obie(1)}, {35, {-99.62, -99.88}}, {38, {-109.74, -110}}}},
        // B: a negative row 38 is made positive, then row 36 = 37 - 38.
        {"B", UkladZS::B,
         {{2, obie(1000)}, {37, obie(200)}, {38, obie(-500)}, {40, obie(50)}, {41, obie(25)}},
         {{1, obie(1000)}, {19, obie(1000)}, {27, obie(1000)}, {35, obie(1000)}, {38, obie(500)}, {36, obie(-300)},
          {39, obie(700)}, {42, obie(625)}}},
        // C: row 3 is typed but not added into row 1; row 40 made positive.
        {"C", UkladZS::C,
         {{2, obie(10)}, {3, obie(999)}, {4, obie(20)}, {5, obie(1)}, {6, obie(1)}, {7, obie(1)}, {19, obie(7)},
          {25, obie(4)}, {28, obie(2)}, {33, obie(3)}, {36, obie(1)}, {39, obie(10)}, {40, obie(-6)}, {42, obie(2)},
          {43, obie(1)}},
         {{1, obie(33)}, {3, obie(999)}, {8, obie(7)}, {20, obie(26)}, {21, obie(4)}, {26, obie(2)}, {29, obie(28)},
          {30, obie(3)}, {34, obie(1)}, {37, obie(30)}, {40, obie(6)}, {38, obie(4)}, {41, obie(34)}, {44, obie(31)}}},
        // D: row 24 copies row 25, and row 26 subtracts row 25; row 37 made positive.
        {"D", UkladZS::D,
         {{2, obie(10)}, {3, obie(999)}, {4, obie(20)}, {18, obie(5)}, {23, obie(2)}, {25, obie(3)}, {30, obie(1)},
          {33, obie(4)}, {36, obie(10)}, {37, obie(-8)}, {39, obie(1)}, {40, obie(2)}},
         {{1, obie(30)}, {8, obie(5)}, {19, obie(25)}, {20, obie(2)}, {24, obie(3)}, {26, obie(24)}, {27, obie(1)},
          {31, obie(4)}, {34, obie(21)}, {37, obie(8)}, {35, obie(2)}, {38, obie(23)}, {41, obie(20)}}},
    };
    for (const PrzypadekUkladu &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QVector<Kwoty> w = wiersze(WierszyUkladu(p.uklad), p.wpisane);
        ASSERT_TRUE(PrzeliczUklad(p.uklad, w));
        for (auto it = p.oczekiwane.cbegin(); it != p.oczekiwane.cend(); ++it) {
            SCOPED_TRACE(it.key());
            EXPECT_DOUBLE_EQ(w[it.key() - 1].prev, it->prev);
            EXPECT_DOUBLE_EQ(w[it.key() - 1].curr, it->curr);
        }
    }
}

TEST(UkladySum, AReportShorterThanItsLayoutIsLeftAsItIs)
{
    for (UkladZS u : {UkladZS::A, UkladZS::B, UkladZS::C, UkladZS::D}) {
        SCOPED_TRACE(NazwaUkladu(u).toStdString());
        QVector<Kwoty> w = wiersze(WierszyUkladu(u) - 1, {{2, obie(5)}});
        EXPECT_FALSE(PrzeliczUklad(u, w));
        EXPECT_EQ(w.size(), WierszyUkladu(u) - 1);
        EXPECT_DOUBLE_EQ(w[0].curr, 0);
    }
    QVector<Kwoty> puste;
    EXPECT_FALSE(PrzeliczUklad(UkladZS::A, puste));
}

TEST(UkladySum, TheLayoutFollowsTheLastDayOfThePeriod)
{
    const QList<QPair<QDate, UkladZS>> daty = {
        {QDate(2010, 12, 31), UkladZS::C}, {QDate(2011, 1, 31), UkladZS::D}, {QDate(2012, 9, 30), UkladZS::D},
        {QDate(2012, 10, 31), UkladZS::B}, {QDate(2015, 12, 31), UkladZS::B}, {QDate(2016, 1, 31), UkladZS::A},
        {QDate(2019, 12, 31), UkladZS::A},
    };
    for (const auto &[data, uklad] : daty)
        EXPECT_EQ(UkladDlaOkresu(data), uklad) << data.toString(Qt::ISODate).toStdString();
}

TEST(UkladySum, TheFundStatementBefore2008SumsTheUnitsOwnRowsIntoTheirLines)
{
    // Two other increases (rows 9, 10) after line 1.6 (row 8), one other
    // decrease (row 20) after line 2.8 (row 19).
    const int j = 2, i = 1;
    QVector<Kwoty> w = wiersze(WierszyFJ2008(j, i), {{3, obie(1)}, {4, obie(1)}, {5, obie(1)}, {6, obie(1)}, {7, obie(1)},
                                                     {8, obie(77)}, {9, obie(1.5)}, {10, obie(2.5)}, {12, obie(1)},
                                                     {13, obie(1)}, {14, obie(1)}, {15, obie(1)}, {16, obie(1)},
                                                     {17, obie(1)}, {18, obie(1)}, {20, obie(7)}, {22, obie(100)},
                                                     {23, obie(-30)}, {24, obie(5)}, {25, obie(1000)}});
    WynikFJ wynik;
    ASSERT_TRUE(PrzeliczFJ2008(w, j, i, &wynik));
    EXPECT_FALSE(wynik.bezZwiekszen);
    EXPECT_FALSE(wynik.bezZmniejszen);
    const QMap<int, double> oczekiwane = {{8, 4}, {2, 9}, {19, 7}, {11, 14}, {23, 30}, {21, 65}, {26, 1065}};
    for (auto it = oczekiwane.cbegin(); it != oczekiwane.cend(); ++it) {
        EXPECT_DOUBLE_EQ(w[it.key() - 1].curr, it.value()) << it.key();
        EXPECT_DOUBLE_EQ(w[it.key() - 1].prev, it.value()) << it.key();
    }

    // Without rows of its own lines 1.6 and 2.8 count as typed, and the caller is told.
    QVector<Kwoty> bez = wiersze(WierszyFJ2008(0, 0), {{3, obie(1)}, {8, obie(4)}, {17, obie(2)}});
    ASSERT_TRUE(PrzeliczFJ2008(bez, 0, 0, &wynik));
    EXPECT_TRUE(wynik.bezZwiekszen);
    EXPECT_TRUE(wynik.bezZmniejszen);
    EXPECT_DOUBLE_EQ(bez[7].curr, 4);
    EXPECT_DOUBLE_EQ(bez[1].curr, 5);
    EXPECT_DOUBLE_EQ(bez[8].curr, 2);   // row 9 = rows 10..17

    // Fewer rows than the steps address: nothing changes.
    QVector<Kwoty> krotkie = wiersze(WierszyFJ2008(j, i) - 1, {{3, obie(1)}});
    EXPECT_FALSE(PrzeliczFJ2008(krotkie, j, i));
    EXPECT_DOUBLE_EQ(krotkie[1].curr, 0);
}
