// Field copying between datasets matched by name, and balance positions
// mapped from one year to another.
#include "core/ZDutils/PozycjeBilansu.h"
#include "core/ZDutils/PrzypiszPolaWgNazw.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

namespace {

// A one-row table with the given integer fields (calculated ones named with a leading '*').
std::unique_ptr<db::MemTable> tabela(const QStringList &pola, const QVariantList &wartosci)
{
    auto t = std::make_unique<db::MemTable>();
    for (const QString &p : pola) {
        if (p.startsWith(QLatin1Char('*')))
            t->addField(p.mid(1), db::FieldType::Integer, 0, db::FieldKind::Calculated);
        else
            t->addField(p, db::FieldType::Integer);
    }
    t->createTable();
    t->appendRecord(wartosci);
    t->first();
    return t;
}

QVariantList wartosci(const db::DataSet &t)
{
    QVariantList out;
    for (int i = 0; i < t.fieldCount(); ++i)
        out << t.fields(i).value();
    return out;
}

TEST(PrzypiszPolaWgNazw, CopiesNamesakesOnlyIntoDataFields)
{
    auto zrodlo = tabela({"A", "b", "C", "D"}, {1, 2, QVariant(), 4});
    auto cel = tabela({"B", "A", "E", "c", "*D"}, {20, 10, 50, 30});
    cel->edit();
    ASSERT_TRUE(ZDutils::PrzypiszPolaWgNazw(zrodlo.get(), cel.get(), false));
    cel->post();
    // E has no namesake: untouched; C takes the NULL; the calculated D is never written.
    EXPECT_EQ(wartosci(*cel), QVariantList({2, 1, 50, QVariant(), QVariant()}));
}

TEST(PrzypiszPolaWgNazw, TheIndexRangeAndExclusionsApplyToTheIteratedDataset)
{
    auto zrodlo = tabela({"A", "B", "C"}, {1, 2, 3});
    auto cel = tabela({"C", "B", "A"}, {0, 0, 0});
    cel->edit();
    // Over the destination's fields 1..2 (B, A).
    ASSERT_TRUE(ZDutils::PrzypiszPolaWgNazw(zrodlo.get(), cel.get(), true, 1, 2));
    EXPECT_EQ(wartosci(*cel), QVariantList({0, 2, 1}));

    auto cel2 = tabela({"A", "B", "C"}, {0, 0, 0});
    cel2->edit();
    ZDutils::TPrzypiszPolaWgNazw kopia(zrodlo.get(), false, cel2.get());
    kopia.Pomin(QStringLiteral("b"));
    kopia.OstatniIndeks = 99;   // cut to the last field
    ASSERT_TRUE(kopia.PrzypiszPola());
    EXPECT_EQ(wartosci(*cel2), QVariantList({1, 0, 3}));
    // Another source resets the exclusions.
    auto zrodlo2 = tabela({"B"}, {7});
    kopia.UstawZrodlo(zrodlo2.get());
    ASSERT_TRUE(kopia.PrzypiszPola());
    EXPECT_EQ(wartosci(*cel2), QVariantList({1, 7, 3}));

    EXPECT_FALSE(ZDutils::PrzypiszPolaWgNazw(nullptr, cel.get(), false));
}

TEST(ZnajdzPozycjeBilansu, MapsDictionaryAndOwnPositionsToTheTargetYear)
{
    db::MemTable p;
    p.addField(QStringLiteral("ID_BILPOZ"), db::FieldType::Integer);
    p.addField(QStringLiteral("ID_S_BILPOZ"), db::FieldType::Integer);
    p.addField(QStringLiteral("PARENT"), db::FieldType::Integer);
    p.addField(QStringLiteral("NAZWA"), db::FieldType::String, 50);
    p.addField(QStringLiteral("ROK"), db::FieldType::String, 2);
    p.createTable();
    // 2018: dictionary position 5 (row 1) with the unit's own child 10001 (row 2).
    p.appendRecord({1, 5, 0, QStringLiteral("Aktywa trwałe"), QStringLiteral("18")});
    p.appendRecord({2, 10001, 1, QStringLiteral("Moje aktywa"), QStringLiteral("18")});
    p.appendRecord({3, 7, 0, QStringLiteral("Zapasy"), QStringLiteral("18")});
    // 2019: position 5 again (row 11) with the own child under another case.
    p.appendRecord({11, 5, 0, QStringLiteral("Aktywa trwałe"), QStringLiteral("19")});
    p.appendRecord({12, 10002, 11, QStringLiteral("MOJE AKTYWA"), QStringLiteral("19")});
    const QVariant r19 = QStringLiteral("19");
    const struct {
        int id;
        bool doRodzica;
        int wynik;
    } przypadki[] = {
        {1, false, 11},    // dictionary position: same ID_S_BILPOZ in 2019
        {3, false, 0},     // 2019 has no position 7
        {2, false, 12},    // own position: by name (case-insensitive) under the parent's counterpart
        {2, true, 11},     // stop at the parent
        {99, false, 0},    // no such position
    };
    for (const auto &c : przypadki)
        EXPECT_EQ(ZDutils::ZnajdzPozycjeBilansu(&p, c.id, r19, c.doRodzica), c.wynik) << c.id << " " << c.doRodzica;
    EXPECT_EQ(ZDutils::ZnajdzPozycjeBilansu(&p, 1, QStringLiteral("20"), false), 0);
}

} // namespace
