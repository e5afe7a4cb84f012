// The sums of the position-list debt reports without a database: the
// symbol read from a position's name, the column totals of a row, and the
// fixed row sums of the receivables form of 2008 and 2009, also over a list
// shorter than the form's.
#include "reports/framework/formularz/pozycje/SumyPozycji.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

namespace {

// A part A of `wierszy` rows (KOLEJ 1..n) with the amount columns of the report.
std::unique_ptr<db::MemTable> czescA(int wierszy)
{
    auto t = std::make_unique<db::MemTable>();
    t->addField(QStringLiteral("ID_S_SPRPO"), db::FieldType::Integer);
    t->addField(QStringLiteral("NAZWA"), db::FieldType::String, 255);
    for (const char *p : {"K_0", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "KI", "KB", "KG", "KD", "ZO", "ZZ", "ZF"})
        t->addField(QString::fromLatin1(p), db::FieldType::Float);
    t->addField(QStringLiteral("KOLEJ"), db::FieldType::Integer);
    t->addField(QStringLiteral("PARENT"), db::FieldType::Integer);
    t->createTable();
    t->setIndexFieldNames(QStringLiteral("KOLEJ"));
    for (int w = 1; w <= wierszy; ++w) {
        t->append();
        t->fieldByName(QStringLiteral("ID_S_SPRPO")).setAsInteger(100 + w);
        t->fieldByName(QStringLiteral("KOLEJ")).setAsInteger(w);
        for (const QString &p : SumyPozycji::PolaKwot(*t))
            t->fieldByName(p).setAsFloat(0);
        t->post();
    }
    return t;
}

double kwotaPozycji(db::MemTable &t, int wiersz, const char *pole)
{
    t.setRecNo(wiersz);
    return t.fieldByName(QString::fromLatin1(pole)).asFloat();
}

void ustaw(db::MemTable &t, int wiersz, const char *pole, double k)
{
    t.setRecNo(wiersz);
    t.edit();
    t.fieldByName(QString::fromLatin1(pole)).setAsFloat(k);
    t.post();
}

} // namespace

TEST(SumyPozycji, TheSymbolIsTheNameUpToItsFirstBlankAfterTheFirstCharacter)
{
    const struct {
        const char *nazwa;
        const char *symbol;
    } przypadki[] = {
        {"N1.1. krótkoterminowe", "N1.1."},
        {"E2. kredyty i pożyczki (E2.1.+E2.2.)", "E2."},
        {"N3 gotówka i depozyty", "N3"},
        {"gotówka", ""},
        {"", ""},
        {" N1 x", " N1"},   // a blank in front is not where the symbol ends
        {"N5.2.1.1. długi", "N5.2."},   // five characters at most
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(SumyPozycji::Symbol(QString::fromUtf8(p.nazwa)), QString::fromUtf8(p.symbol)) << p.nazwa;
}

TEST(SumyPozycji, EveryRowGetsItsColumnTotalsInOrder)
{
    auto t = czescA(2);
    ustaw(*t, 1, "KR", 1.25);
    ustaw(*t, 1, "KU", 2);
    ustaw(*t, 1, "KK", 0.1);
    ustaw(*t, 1, "ZZ", 0.2);
    ustaw(*t, 1, "ZF", 0.3);
    ustaw(*t, 2, "KD", 7);
    // A stale total is replaced, never added to.
    ustaw(*t, 2, "K_0", 999);
    EXPECT_EQ(SumyPozycji::WstawSumyKolumn(*t, SumyPozycji::SumyKolumn16()), 2);
    EXPECT_DOUBLE_EQ(kwotaPozycji(*t, 1, "KF"), 3.25);
    EXPECT_DOUBLE_EQ(kwotaPozycji(*t, 1, "KO"), 3.35);
    EXPECT_DOUBLE_EQ(kwotaPozycji(*t, 1, "ZO"), 0.5);
    EXPECT_DOUBLE_EQ(kwotaPozycji(*t, 1, "K_0"), 3.85);
    EXPECT_DOUBLE_EQ(kwotaPozycji(*t, 2, "KO"), 7);
    EXPECT_DOUBLE_EQ(kwotaPozycji(*t, 2, "K_0"), 7);
    // Nothing changes the second time.
    EXPECT_EQ(SumyPozycji::WstawSumyKolumn(*t, SumyPozycji::SumyKolumn16()), 0);
}

TEST(SumyPozycji, TheFixedSumsOfTheFormOf2008CoverEveryAmountColumn)
{
    auto t = czescA(18);
    // Each detail row its number in KR and a tenth of it in ZF.
    for (int w : {3, 4, 6, 7, 9, 10, 11, 13, 14, 16, 17, 18}) {
        ustaw(*t, w, "KR", w);
        ustaw(*t, w, "ZF", w / 10.0);
    }
    SumyPozycji::WstawSumyWierszy(*t, SumyPozycji::SumyWierszy2008(), SumyPozycji::PolaKwot(*t));
    const struct {
        int wiersz;
        double kr;
    } sumy[] = {{2, 7}, {5, 13}, {8, 30}, {12, 27}, {15, 51}, {1, 128}};
    for (const auto &s : sumy) {
        EXPECT_DOUBLE_EQ(kwotaPozycji(*t, s.wiersz, "KR"), s.kr) << s.wiersz;
        EXPECT_NEAR(kwotaPozycji(*t, s.wiersz, "ZF"), s.kr / 10.0, 1e-9) << s.wiersz;
    }
    EXPECT_EQ(SumyPozycji::WierszeSum(*t, SumyPozycji::SumyWierszy2008()), (QVector<int>{2, 5, 8, 12, 15, 1}));
}

TEST(SumyPozycji, AFixedSumWhoseRowsTheListLacksIsPassedOver)
{
    // Seventeen rows: "15 = 16 + 17 + 18" has no row 18; row 15 keeps what
    // it holds and no other row takes that sum.
    auto t = czescA(17);
    for (int w : {3, 16, 17})
        ustaw(*t, w, "KR", 10);
    ustaw(*t, 15, "KR", 4);
    SumyPozycji::WstawSumyWierszy(*t, SumyPozycji::SumyWierszy2008(), SumyPozycji::PolaKwot(*t));
    EXPECT_DOUBLE_EQ(kwotaPozycji(*t, 15, "KR"), 4);
    EXPECT_DOUBLE_EQ(kwotaPozycji(*t, 16, "KR"), 10);
    EXPECT_DOUBLE_EQ(kwotaPozycji(*t, 17, "KR"), 10);
    EXPECT_DOUBLE_EQ(kwotaPozycji(*t, 2, "KR"), 10);
    EXPECT_DOUBLE_EQ(kwotaPozycji(*t, 1, "KR"), 14);
    EXPECT_EQ(SumyPozycji::WierszeSum(*t, SumyPozycji::SumyWierszy2008()), (QVector<int>{2, 5, 8, 12, 1}));

    // Three rows: only "2 = 3 + 4" would fit, and it lacks row 4: nothing is summed.
    auto krotka = czescA(3);
    ustaw(*krotka, 3, "KR", 5);
    EXPECT_EQ(SumyPozycji::WstawSumyWierszy(*krotka, SumyPozycji::SumyWierszy2008(), SumyPozycji::PolaKwot(*krotka)), 0);
    EXPECT_DOUBLE_EQ(kwotaPozycji(*krotka, 1, "KR"), 0);
    EXPECT_DOUBLE_EQ(kwotaPozycji(*krotka, 3, "KR"), 5);
}
