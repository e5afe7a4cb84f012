// The accounting rules of the balance-sheet form without a database: the
// precision letter, the liabilities kept negative, the sums over the tree
// (banker's rounding to the cent, the side total as the dictionaries ship
// it: "Suma aktywów" at the top of its side, order 9000), the rounded views,
// the share of an amount, and the pairing of the printout's rows.
#include "reports/statements/balance-sheet/ObliczeniaBilansu.h"
#include "reports/statements/balance-positions/ZnakKwoty.h"

#include "platform/db/Field.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

using namespace bilans;

namespace {

std::unique_ptr<db::MemTable> strona()
{
    auto t = std::make_unique<db::MemTable>();
    t->addField(QStringLiteral("ID_BILPOZ"), db::FieldType::Integer);
    t->addField(QStringLiteral("PARENT"), db::FieldType::Integer);
    t->addField(QStringLiteral("KOLEJ"), db::FieldType::Integer);
    t->addField(QStringLiteral("NAZWA"), db::FieldType::String, 252);
    t->addField(QStringLiteral("SPOCZ"), db::FieldType::Float);
    t->addField(QStringLiteral("SKON"), db::FieldType::Float);
    t->addField(QStringLiteral("FLAG"), db::FieldType::String, 8);
    t->open();
    return t;
}

void wiersz(db::MemTable &t, int id, int parent, int kolej, double spocz, double skon = 0, const QString &nazwa = {})
{
    t.appendRecord({id, parent, kolej, nazwa.isEmpty() ? QStringLiteral("Pozycja %1").arg(id) : nazwa, spocz, skon,
                    QStringLiteral("G")});
}

// The side's total as the dictionaries of every layout ship it.
void suma(db::MemTable &t, int id, double spocz, double skon = 0)
{
    wiersz(t, id, 0, 9000, spocz, skon, QStringLiteral("Suma aktywów"));
}

double kwota(db::MemTable &t, int id, const char *pole = "SPOCZ")
{
    EXPECT_TRUE(t.locate(QStringLiteral("ID_BILPOZ"), id)) << id;
    return t.fieldByName(QString::fromLatin1(pole)).asFloat();
}

} // namespace

TEST(DokladnoscBilansu, TheLetterOfTheRowsAndTheFlagASaveLeaves)
{
    const struct {
        QStringList flagi;
        int indeks;
    } przypadki[] = {
        {{}, 0},
        {{QStringLiteral("RS"), QStringLiteral("Z")}, 1},
        {{QStringLiteral("RS"), QStringLiteral("T"), QStringLiteral("G")}, 2},
        {{QStringLiteral("G"), QStringLiteral("T")}, 0},   // the first row with a letter decides
        {{QStringLiteral("R"), QStringLiteral("S")}, 0},
    };
    for (const auto &p : przypadki) {
        auto t = strona();
        int id = 1;
        for (const QString &f : p.flagi)
            t->appendRecord({id++, 0, id, QString(), 0.0, 0.0, f});
        EXPECT_EQ(DokladnoscWierszy(*t), p.indeks) << p.flagi.join(QLatin1Char(',')).toStdString();
    }
    for (const char *kept : {"R", "S", "RS"})
        EXPECT_EQ(FlagaPoZapisie(QString::fromLatin1(kept), 2), QString::fromLatin1(kept));
    EXPECT_EQ(FlagaPoZapisie(QStringLiteral("G"), 1), QStringLiteral("Z"));
    EXPECT_EQ(FlagaPoZapisie(QString(), 2), QStringLiteral("T"));
    EXPECT_EQ(FlagaPoZapisie(QStringLiteral("T"), 0), QStringLiteral("G"));
}

TEST(DokladnoscBilansu, TheNetLossPositionsAreAlwaysNegative)
{
    for (int id : {93, 94, 95, 241}) {
        EXPECT_DOUBLE_EQ(WymuszonyZnak(id, 100), -100) << id;
        EXPECT_DOUBLE_EQ(WymuszonyZnak(id, -5), -5) << id;
    }
    EXPECT_DOUBLE_EQ(WymuszonyZnak(92, 100), 100);
    EXPECT_DOUBLE_EQ(WymuszonyZnak(240, 100), 100);
}

TEST(SumyBilansu, ParentsGetTheirChildrenRoundedToEvenCentsAndTheTotalTheTopRows)
{
    auto t = strona();
    wiersz(*t, 1, 0, 100, 99);        // one child of 0.125
    wiersz(*t, 2, 1, 110, 0.125);
    wiersz(*t, 3, 0, 200, 99);        // one child of 0.375
    wiersz(*t, 4, 3, 210, 0.375);
    wiersz(*t, 5, 0, 300, 7);         // its children are not in the table: kept
    wiersz(*t, 6, 0, 400, 99);        // three levels
    wiersz(*t, 7, 6, 410, 99);
    wiersz(*t, 8, 7, 411, 1);
    wiersz(*t, 9, 7, 412, 2, 1.005);
    wiersz(*t, 10, 99, 500, 50);      // its parent is not in the table: counted nowhere
    suma(*t, 11, 1000);
    LiczSumy(*t);
    EXPECT_DOUBLE_EQ(kwota(*t, 1), 0.12);
    EXPECT_DOUBLE_EQ(kwota(*t, 3), 0.38);
    EXPECT_DOUBLE_EQ(kwota(*t, 5), 7);
    EXPECT_DOUBLE_EQ(kwota(*t, 7), 3);
    EXPECT_DOUBLE_EQ(kwota(*t, 6), 3);
    EXPECT_DOUBLE_EQ(kwota(*t, 6, "SKON"), 1);   // 1.005: half to the even cent
    EXPECT_DOUBLE_EQ(kwota(*t, 11), 10.5);       // 0.12 + 0.38 + 7 + 3
    EXPECT_DOUBLE_EQ(kwota(*t, 10), 50);

    // Summed again: the total is never counted into itself.
    LiczSumy(*t);
    EXPECT_DOUBLE_EQ(kwota(*t, 11), 10.5);
}

// Which row is a side's total: a top-level row named as one, whatever its
// order number; a side without one (a layout that ships none) has nothing
// written into its last row.
TEST(SumyBilansu, TheTotalIsTheTopLevelRowNamedAsOne)
{
    for (const auto &[nazwa, parent, jest] : {std::tuple{"Suma aktywów", 0, true}, std::tuple{"  SUMA PASYWÓW ", 0, true},
                                              std::tuple{"Suma", 0, true}, std::tuple{"Suma aktywów", 7, false},
                                              std::tuple{"Sumaryczne", 0, false}, std::tuple{"A. Aktywa trwałe", 0, false}})
        EXPECT_EQ(JestSumaStrony(QString::fromUtf8(nazwa), parent), jest) << nazwa << " " << parent;

    auto t = strona();
    wiersz(*t, 1, 0, 100, 0, 0, QStringLiteral("A. Fundusz"));
    wiersz(*t, 2, 1, 200, 5, 6);
    wiersz(*t, 3, 0, 1000, 7, 8, QStringLiteral("B. Państwowy fundusz celowy"));
    LiczSumy(*t);
    EXPECT_DOUBLE_EQ(kwota(*t, 1), 5);
    EXPECT_DOUBLE_EQ(kwota(*t, 3), 7) << "the last row is no total";
    EXPECT_DOUBLE_EQ(kwota(*t, 3, "SKON"), 8);
}

TEST(SumyBilansu, TheRoundedViewsSumTheRoundedAmounts)
{
    auto t = strona();
    wiersz(*t, 1, 0, 100, 0, 0);
    wiersz(*t, 2, 1, 110, 1.50, 1499.50);
    wiersz(*t, 3, 1, 120, 2.49, 1499.49);
    wiersz(*t, 4, 1, 130, 0, 499.49);
    suma(*t, 5, 0, 0);
    auto widok = strona();
    PrzeliczWidok(*t, *widok, 1);
    EXPECT_DOUBLE_EQ(kwota(*widok, 2), 2);
    EXPECT_DOUBLE_EQ(kwota(*widok, 3), 2);
    EXPECT_DOUBLE_EQ(kwota(*widok, 1), 4);
    EXPECT_DOUBLE_EQ(kwota(*widok, 5), 4);
    EXPECT_DOUBLE_EQ(kwota(*t, 2), 1.5) << "the stored amounts are never rounded";

    PrzeliczWidok(*t, *widok, 2);
    EXPECT_DOUBLE_EQ(kwota(*widok, 2, "SKON"), 2);   // 1500, then 1.5 rounded again
    EXPECT_DOUBLE_EQ(kwota(*widok, 3, "SKON"), 1);
    EXPECT_DOUBLE_EQ(kwota(*widok, 4, "SKON"), 0);
    EXPECT_DOUBLE_EQ(kwota(*widok, 1, "SKON"), 3);
}

TEST(SumyBilansu, TheShareOfAnAmountIsRoundedToTheCentHalvesAwayFromZero)
{
    EXPECT_DOUBLE_EQ(ZDutils::ProcentKwoty(true, 50, 100.01), 50.01);
    EXPECT_DOUBLE_EQ(ZDutils::ProcentKwoty(true, 50, -100.01), -50.01);
    EXPECT_DOUBLE_EQ(ZDutils::ProcentKwoty(false, 50, 100.01), 50.005);
    EXPECT_DOUBLE_EQ(ZDutils::ProcentKwoty(true, 33.33, 10), 3.33);
}

TEST(WydrukBilansu, AssetsAndLiabilitiesArePairedWithTheTotalsOnTheirOwnLastLine)
{
    const auto sumaStrony = [](int id, const char *nazwa) {
        return WierszStrony{id, QString::fromUtf8(nazwa), 15.0, 30.0, 9000, 0, QStringLiteral("G")};
    };
    QVector<WierszStrony> a, p;
    for (int i = 1; i <= 4; ++i)
        a.append({i, QStringLiteral("A%1").arg(i), i * 1.0, i * 2.0, i * 100, 0, QStringLiteral("G")});
    a.append(sumaStrony(5, "Suma aktywów"));
    for (int i = 1; i <= 7; ++i)
        p.append({100 + i, QStringLiteral("P%1").arg(i), i * 1.0, i * 2.0, i * 100, 0, QStringLiteral("G")});
    p.append(sumaStrony(108, "Suma pasywów"));
    const QVector<WierszWydruku> w = ParujStrony(a, p);
    ASSERT_EQ(w.size(), 9);   // 7 paired, an empty line, the totals
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(w[i].nazwaA.isNull(), i >= 4) << i;
        EXPECT_EQ(w[i].nazwaP.toString(), QStringLiteral("P%1").arg(i + 1)) << i;
    }
    EXPECT_TRUE(w[7].nazwaA.isNull() && w[7].nazwaP.isNull());
    EXPECT_EQ(w[8].nazwaA.toString(), QStringLiteral("Suma aktywów"));
    EXPECT_EQ(w[8].nazwaP.toString(), QStringLiteral("Suma pasywów"));
    EXPECT_EQ(w[8].kolejA.toInt(), 9000);

    // A side without a total: all its rows paired, its half of the totals line empty.
    p.removeLast();
    const QVector<WierszWydruku> bez = ParujStrony(a, p);
    ASSERT_EQ(bez.size(), 9);
    EXPECT_EQ(bez[6].nazwaP.toString(), QStringLiteral("P7"));
    EXPECT_EQ(bez[8].nazwaA.toString(), QStringLiteral("Suma aktywów"));
    EXPECT_TRUE(bez[8].nazwaP.isNull());
}
