// The accounting rules of the balance-sheet form without a database: the
// precision letter, the liabilities kept negative, the sums over the tree
// (banker's rounding to the cent, the side total), the rounded views, the
// share of an amount, and the pairing of the printout's rows.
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

void wiersz(db::MemTable &t, int id, int parent, int kolej, double spocz, double skon = 0)
{
    t.appendRecord({id, parent, kolej, QStringLiteral("Pozycja %1").arg(id), spocz, skon, QStringLiteral("G")});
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
    wiersz(*t, 11, 0, kKolejSumy, 1000);
    LiczSumy(*t);
    EXPECT_DOUBLE_EQ(kwota(*t, 1), 0.12);
    EXPECT_DOUBLE_EQ(kwota(*t, 3), 0.38);
    EXPECT_DOUBLE_EQ(kwota(*t, 5), 7);
    EXPECT_DOUBLE_EQ(kwota(*t, 7), 3);
    EXPECT_DOUBLE_EQ(kwota(*t, 6), 3);
    EXPECT_DOUBLE_EQ(kwota(*t, 6, "SKON"), 1);   // 1.005: half to the even cent
    EXPECT_DOUBLE_EQ(kwota(*t, 11), 10.5);       // 0.12 + 0.38 + 7 + 3
    EXPECT_DOUBLE_EQ(kwota(*t, 10), 50);
}

TEST(SumyBilansu, TheRoundedViewsSumTheRoundedAmounts)
{
    auto t = strona();
    wiersz(*t, 1, 0, 100, 0, 0);
    wiersz(*t, 2, 1, 110, 1.50, 1499.50);
    wiersz(*t, 3, 1, 120, 2.49, 1499.49);
    wiersz(*t, 4, 1, 130, 0, 499.49);
    wiersz(*t, 5, 0, kKolejSumy, 0, 0);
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
    QVector<WierszStrony> a, p;
    for (int i = 1; i <= 5; ++i)
        a.append({i, QStringLiteral("A%1").arg(i), i * 1.0, i * 2.0, i == 5 ? kKolejSumy : i, 0, QStringLiteral("G")});
    for (int i = 1; i <= 8; ++i)
        p.append({100 + i, QStringLiteral("P%1").arg(i), i * 1.0, i * 2.0, i == 8 ? kKolejSumy : i, 0, QStringLiteral("G")});
    const QVector<WierszWydruku> w = ParujStrony(a, p);
    ASSERT_EQ(w.size(), 9);   // 7 paired, an empty line, the totals
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(w[i].nazwaA.isNull(), i >= 4) << i;
        EXPECT_EQ(w[i].nazwaP.toString(), QStringLiteral("P%1").arg(i + 1)) << i;
    }
    EXPECT_TRUE(w[7].nazwaA.isNull() && w[7].nazwaP.isNull());
    EXPECT_EQ(w[8].nazwaA.toString(), QStringLiteral("A5"));
    EXPECT_EQ(w[8].nazwaP.toString(), QStringLiteral("P8"));
    EXPECT_EQ(w[8].kolejA.toInt(), kKolejSumy);
}
