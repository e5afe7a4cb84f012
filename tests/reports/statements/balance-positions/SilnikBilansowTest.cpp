// The balance engine: the multiplier rules, the automatic sums of one report
// (leaves first), the lists of sum, bold, blocked and grey rows, and the
// group sums over the members' current reports, on both storages.
#include "../../framework/BazaTestowa.h"
#include "reports/statements/balance-positions/BilanseDM.h"
#include "support/TestDb.h"

#include "platform/db/Field.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

using bilanse::TdtmBilanse;
using db::Currency;

namespace {

Currency zl(double x)
{
    return Currency::fromDouble(x);
}

} // namespace

// ---- the multiplier rules, without a database ------------------------------------------------------------

TEST(MnoznikSumy, ACheckedTableOfAmountsAndMultipliers)
{
    const struct {
        double kwota;
        QVariant mnoznik;
        double udzial;
    } przypadki[] = {
        {10, 1, 10},
        {4, -1, -4},
        {5, 0, 5},                     // 0 counts as 1
        {5, QVariant(), 5},            // missing counts as 1
        {5, 2, 10},
        {-6, -999, -6},                // subtracts the absolute value
        {6, -999, -6},
        {-6, 999, 6},                  // adds the absolute value
        {0.0003, 0.5, 0.0002},         // 1.5 ten-thousandths: ties to even
        {0.0001, 0.5, 0.0},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(bilanse::UdzialWSumie(zl(p.kwota), p.mnoznik), zl(p.udzial))
            << p.kwota << " x " << p.mnoznik.toString().toStdString();
    EXPECT_EQ(bilanse::ZnakKwoty(zl(0)), zl(1));
    EXPECT_EQ(bilanse::ZnakKwoty(zl(-0.01)), zl(-1));
}

TEST(MnoznikSumy, LevelsStopAtAnUnknownParentAndAtACircle)
{
    QHash<int, bilanse::PozycjaSlownika> s;
    for (const auto &[id, parent] : {std::pair{1, 0}, {2, 1}, {3, 2}, {7, 8}, {8, 7}}) {
        bilanse::PozycjaSlownika p;
        p.id = id;
        p.parent = parent;
        s.insert(id, p);
    }
    EXPECT_EQ(bilanse::Poziom(s, 0), 0);
    EXPECT_EQ(bilanse::Poziom(s, 1), 1);
    EXPECT_EQ(bilanse::Poziom(s, 3), 3);
    EXPECT_EQ(bilanse::Poziom(s, 99), 1);   // not in the dictionary: still counted
    EXPECT_EQ(bilanse::Poziom(s, 7), 2);    // a circle ends the walk
}

// ---- over a database -------------------------------------------------------------------------------------

class SilnikBilansow : public BazaTestowa {
protected:
    void SetUp() override
    {
        BazaTestowa::SetUp();
        // A small "ZS" tree: 9001 (root) <- 9002 <- 9003, 9004; 9005 under
        // the root with -999; 9006 with no multiplier; an "FJZ" position.
        pozycja(9001, "ZS", 0, 1, "T");
        pozycja(9002, "ZS", 9001, 1);
        pozycja(9003, "ZS", 9002, 1);
        pozycja(9004, "ZS", 9002, -1);
        pozycja(9005, "ZS", 9001, -999);
        pozycja(9006, "ZS", 9001, QVariant());
        pozycja(9007, "ZS", 9001, 2);
        pozycja(9010, "FJ", 0, 1);
        pozycja(9011, "FJZ", 9010, 1);
        pozycja(9012, "ZS", 9001, 1, "N", QDate(2010, 1, 1), QDate(2018, 12, 31));   // ended
    }

    void pozycja(int id, const char *typ, int parent, const QVariant &mnoznik, const char *pogrub = "N",
                 const QDate &od = QDate(2011, 1, 1), const QDate &do_ = QDate(2080, 12, 31))
    {
        wykonaj(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, MNOZNIKSUM) "
                               "VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"),
                {id, QString::fromLatin1(typ), QStringLiteral("Pozycja %1").arg(id), parent, id, data(od), data(do_),
                 QString::fromLatin1(pogrub), mnoznik.isNull() ? QVariant(QMetaType(QMetaType::Double)) : mnoznik});
    }
    QVariant data(const QDate &d) const { return serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); }

    // A report of the positions with the given amounts (CURR; PREV the half).
    std::unique_ptr<db::MemTable> raport(const QList<std::pair<int, double>> &wiersze, int idJb = kJb)
    {
        auto t = std::make_unique<db::MemTable>();
        t->addField(QStringLiteral("IDD"), db::FieldType::Integer);
        t->addField(QStringLiteral("ID_S_SPRPO"), db::FieldType::Integer);
        t->addField(QStringLiteral("PREV"), db::FieldType::Currency);
        t->addField(QStringLiteral("CURR"), db::FieldType::Currency);
        t->addField(QStringLiteral("ROK"), db::FieldType::String, 2);
        t->addField(QStringLiteral("KWARTAL"), db::FieldType::String, 1);
        t->addField(QStringLiteral("ID_JST"), db::FieldType::Integer);
        t->addField(QStringLiteral("ID_JB"), db::FieldType::Integer);
        t->open();
        int idd = 1;
        for (const auto &[id, kwota] : wiersze)
            t->appendRecord({idd++, id, QVariant::fromValue(zl(kwota / 2)), QVariant::fromValue(zl(kwota)), QStringLiteral("19"),
                             QStringLiteral("4"), kJst, idJb});
        t->first();
        return t;
    }
    static Currency kwota(db::DataSet &t, int id, const char *pole = "CURR")
    {
        if (!t.locate(QStringLiteral("ID_S_SPRPO"), id))
            return zl(-999999);
        return t.fieldByName(QString::fromLatin1(pole)).asCurrency();
    }

    // A member's report of the period in JBZS; `biezaca`: the registry points at it.
    void raportCzlonka(int idJb, int idSpraw, bool biezaca, const QList<std::pair<int, double>> &wiersze)
    {
        if (biezaca)
            wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                                   "VALUES (?, ?, '19', '4', 0, 'ZS', 0, 1, ?, 0)"),
                    {idJb, kJst, idSpraw});
        for (const auto &[id, k] : wiersze)
            wykonaj(QStringLiteral("INSERT INTO JBZS (IDSPRAW, ID_JST, ID_JB, ROK, KWARTAL, ID_S_SPRPO, PREV, CURR) "
                                   "VALUES (?, ?, ?, '19', '4', ?, ?, ?)"),
                    {idSpraw, kJst, idJb, id, k, k});
    }
};

TEST_F(SilnikBilansow, AParentSumsItsChildrenWithTheirMultipliers)
{
    const auto slownik = bilanse::WczytajSlownikPozycji(*kontekst.DB_JB);
    // 10 (x1), 4 (x-1), -6 (x-999): 10 - 4 - 6 = 0.
    pozycja(9020, "ZS", 0, 1);
    pozycja(9021, "ZS", 9020, 1);
    pozycja(9022, "ZS", 9020, -1);
    pozycja(9023, "ZS", 9020, -999);
    pozycja(9024, "ZS", 0, 1);
    pozycja(9025, "ZS", 9024, 999);
    pozycja(9026, "ZS", 9024, 0);
    pozycja(9027, "ZS", 9024, QVariant());
    const auto s = bilanse::WczytajSlownikPozycji(*kontekst.DB_JB);
    auto t = raport({{9020, 77}, {9021, 10}, {9022, 4}, {9023, -6}, {9024, 1}, {9025, -6}, {9026, 3}, {9027, 2}});
    EXPECT_TRUE(bilanse::WstawSumeAuto(*t, 9020, s));
    EXPECT_EQ(kwota(*t, 9020), zl(0));
    EXPECT_EQ(kwota(*t, 9020, "PREV"), zl(0));
    // 999 adds |-6|; 0 and a missing multiplier count as 1.
    EXPECT_TRUE(bilanse::WstawSumeAuto(*t, 9024, s));
    EXPECT_EQ(kwota(*t, 9024), zl(11));
    // A parent without child rows gets 0.
    auto sam = raport({{9020, 5}});
    EXPECT_TRUE(bilanse::WstawSumeAuto(*sam, 9020, s));
    EXPECT_EQ(kwota(*sam, 9020), zl(0));
    EXPECT_FALSE(slownik.isEmpty());
}

TEST_F(SilnikBilansow, ThreeLevelsAreSummedLeavesFirst)
{
    // 9003 = 8, 9004 = 3 (x-1): 9002 = 5; root = 9002 + |9005| negated + 9006 + 2 * 9007.
    auto t = raport({{9001, 0}, {9002, 100}, {9003, 8}, {9004, 3}, {9005, -1}, {9006, 4}, {9007, 0.5}});
    QList<bilanse::PoziomSumy> poziomy;
    EXPECT_TRUE(bilanse::LiczSumyAutomatyczne(*t, *kontekst.DB_JB, &poziomy));
    ASSERT_EQ(poziomy.size(), 2);
    EXPECT_EQ(poziomy.at(0).pozycja, 9002);   // deepest first
    EXPECT_EQ(poziomy.at(0).poziom, 1);
    EXPECT_EQ(poziomy.at(1).pozycja, 9001);
    EXPECT_EQ(kwota(*t, 9002), zl(5));
    EXPECT_EQ(kwota(*t, 9001), zl(5 - 1 + 4 + 1));
    // A report without sum positions: nothing to do, false.
    auto liscie = raport({{9003, 1}});
    EXPECT_FALSE(bilanse::LiczSumyAutomatyczne(*liscie, *kontekst.DB_JB));
}

TEST_F(SilnikBilansow, TheListsMarkSumsBoldBlockedAndGreyRowsOfThePositionsInForce)
{
    TdtmBilanse silnik(nullptr, QStringLiteral("jbzs"), QStringLiteral("ZS"), &kontekst);
    EXPECT_EQ(silnik.Tabela(), QStringLiteral("JBZS"));
    auto t = raport({{9001, 0}, {9002, 0}, {9003, 0}, {9011, 0}});
    t->setRecNo(3);
    ASSERT_TRUE(silnik.PrzygotujListy(t.get(), true));
    EXPECT_EQ(t->recNo(), 3);   // the row is kept
    EXPECT_EQ(silnik.KoniecOkresu(), QDate(2019, 12, 31));
    EXPECT_TRUE(silnik.JestSuma(9001));
    EXPECT_TRUE(silnik.JestSuma(9002));
    EXPECT_FALSE(silnik.JestSuma(9003));
    EXPECT_TRUE(silnik.JestPogrubiona(9001));
    EXPECT_FALSE(silnik.JestPogrubiona(9002));
    EXPECT_TRUE(silnik.JestBlokowana(9002));
    EXPECT_TRUE(silnik.JestSzara(9002));
    EXPECT_FALSE(silnik.JestBlokowana(9003));
    const auto sumy = silnik.Sumy();
    ASSERT_EQ(sumy.size(), 2);
    EXPECT_EQ(sumy.at(0).pozycja, 9002);
    EXPECT_EQ(sumy.at(0).poziom, 1);
    EXPECT_EQ(sumy.at(1).poziom, 0);

    // "FJ" takes the positions of "FJZ" too; "ZS" does not.
    TdtmBilanse fj(nullptr, QStringLiteral("JBFJ"), QStringLiteral("FJ"), &kontekst);
    auto f = raport({{9010, 0}, {9011, 0}});
    ASSERT_TRUE(fj.PrzygotujListy(f.get(), true));
    EXPECT_TRUE(fj.JestSuma(9010));
    EXPECT_FALSE(silnik.JestSuma(9010));

    // A type code longer than four characters is refused and reported.
    fj.SetTypSpr(QStringLiteral("FJZSX"));
    EXPECT_EQ(fj.TypSpr(), QStringLiteral("FJ"));
    EXPECT_FALSE(dialogs->texts().isEmpty());
}

TEST_F(SilnikBilansow, AGroupReportGetsItsMembersSumsOfTheirCurrentReports)
{
    grupa(90010, {101, 102, 103});
    raportCzlonka(101, 501, true, {{9005, 5}, {9007, 5}, {9006, 7}, {9003, 1.25}});
    raportCzlonka(102, 502, true, {{9005, -3}, {9007, -3}, {9006, 1}, {9003, 0.75}});
    raportCzlonka(103, 503, false, {{9005, 100}, {9006, 100}});     // not its current version
    raportCzlonka(90010, 504, true, {{9005, 1000}, {9006, 1000}});  // the group's own report
    raportCzlonka(104, 505, true, {{9006, 1000}});                  // not a member
    auto t = raport({{9005, 99}, {9007, 99}, {9006, 99}, {9003, 99}, {9001, 99}, {8888, 99}}, 90010);
    ASSERT_TRUE(bilanse::SumujDlaGrupy(*t, QStringLiteral("ZS"), QStringLiteral("JBZS"), &kontekst));
    EXPECT_EQ(kwota(*t, 9005), zl(8));       // -999: absolute values
    EXPECT_EQ(kwota(*t, 9005, "PREV"), zl(8));
    EXPECT_EQ(kwota(*t, 9007), zl(2));       // 2: a plain sum
    EXPECT_EQ(kwota(*t, 9006), zl(8));       // no multiplier: a plain sum too
    EXPECT_EQ(kwota(*t, 9003), zl(2));
    EXPECT_EQ(kwota(*t, 9001), zl(0));       // no member row
    EXPECT_EQ(kwota(*t, 8888), zl(99));      // not in the dictionary: left as it is
}

TEST_F(SilnikBilansow, TheCursorSkipsTheBlockedRows)
{
    TdtmBilanse silnik(nullptr, QStringLiteral("JBZS"), QStringLiteral("ZS"), &kontekst);
    // 9003 free, 9002 and 9001 blocked (sums), 9004 free, then the blocked last rows.
    pozycja(9030, "ZS", 0, 1);
    pozycja(9031, "ZS", 9030, 1);
    pozycja(9032, "ZS", 0, 1);
    pozycja(9033, "ZS", 9032, 1);
    auto t = raport({{9003, 0}, {9002, 0}, {9001, 0}, {9004, 0}, {9030, 0}, {9032, 0}});
    ASSERT_TRUE(silnik.PrzygotujListy(t.get(), true));
    t->first();
    silnik.PrzesunKursor(*t, true);
    EXPECT_EQ(t->fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger(), 9004);
    silnik.PrzesunKursor(*t, true);   // only blocked rows below: stays on the last free one
    EXPECT_EQ(t->fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger(), 9004);
    silnik.PrzesunKursor(*t, false);
    EXPECT_EQ(t->fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger(), 9003);
    t->last();
    silnik.ZejdzZBlokowanej(*t, true);
    EXPECT_EQ(t->fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger(), 9004);
    silnik.ZejdzZBlokowanej(*t, true);   // not blocked: stays
    EXPECT_EQ(t->fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger(), 9004);
}
