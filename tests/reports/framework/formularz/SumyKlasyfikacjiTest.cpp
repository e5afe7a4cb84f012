// The sums of a classification-grid report held to their range before a
// save: the smallest sum past the range named (a rozdział before its dział,
// a dział before the report or its part), summed to the grosz, the range
// that of the column's field.
#include "reports/framework/formularz/klasyfikacja/SumyKlasyfikacji.h"

#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

// Each case fills an in-memory table, describes it to OdmowaSumKlasyfikacji through a ZbiorSum and
// compares the text that comes back, where an empty text means that no sum is refused. The
// ZbiorSum carries the table, the key fields from the widest group to the narrowest, the amount
// fields and callbacks that name a part or a column. The limits are not in the ZbiorSum: they are
// set on the table's field and have to be there before the call. A separate test replaces the
// plain pass over the table with a walk of its own.
struct WierszSumKlasyfikacji {
    const char *czesc, *dzial, *rozdzial;
    double r1, r2;
};

struct PrzypadekSumKlasyfikacji {
    const char *nazwa;
    std::vector<WierszSumKlasyfikacji> wiersze;
    bool czesci;            // the rows parted by CZESC (named "zakładki …")
    const char *odmowa;     // what the refusal begins with (nullptr: none)
};

// Serves as both ends of R1's range. A double of this size still tells a grosz apart, so 60e9 and
// 40e9 + 0.01 add up to a sum visibly past the edge.
const double kGranicaSumKlasyfikacji = 100000000000.0;

// The amounts are chosen so that just one level breaks first. Two rozdziały of 60e9 each stay
// under 100e9, but their dział reaches 120e9 and is the one named. With 60e9 + 0.004 and 40e9 -
// 0.004 the sum is the limit itself, which still passes.
const PrzypadekSumKlasyfikacji kPrzypadkiSumKlasyfikacji[] = {
    {"within the range", {{"A", "801", "80101", 40e9, 1}, {"A", "801", "80104", 40e9, 1}, {"A", "852", "85214", -99e9, 1}}, false, nullptr},
    {"a rozdział's sum past it", {{"A", "801", "80101", 60e9, 1}, {"A", "801", "80101", 40e9 + 0.01, 1}}, false,
     "Suma rozdziału 80101 działu 801, w kolumnie \"Wykonanie\", wynosi 100 000 000 000,01"},
    {"to the grosz, its edge held", {{"A", "801", "80101", 60e9 + 0.004, 1}, {"A", "801", "80101", 40e9 - 0.004, 1}}, false, nullptr},
    {"below it", {{"A", "801", "80101", -60e9, 1}, {"A", "801", "80101", -60e9, 1}}, false,
     "Suma rozdziału 80101 działu 801, w kolumnie \"Wykonanie\", wynosi -120 000 000 000,00"},
    {"a dział's sum past it", {{"A", "801", "80101", 60e9, 1}, {"A", "801", "80104", 60e9, 1}}, false,
     "Suma działu 801, w kolumnie \"Wykonanie\","},
    {"the report's sum past it", {{"A", "801", "80101", 60e9, 1}, {"A", "852", "85214", 60e9, 1}}, false,
     "Suma sprawozdania, w kolumnie \"Wykonanie\","},
    {"a column without a range", {{"A", "801", "80101", 1, 9e15}, {"A", "801", "80101", 1, 9e15}}, false, nullptr},
    {"parts summed apart", {{"A", "801", "80101", 60e9, 1}, {"B", "801", "80101", 60e9, 1}}, true, nullptr},
    {"a part's rozdział", {{"B", "801", "80101", 60e9, 1}, {"B", "801", "80101", 60e9, 1}}, true,
     "Suma rozdziału 80101 działu 801 zakładki \"B\", w kolumnie \"Wykonanie\","},
    {"a part's sum past it", {{"B", "801", "80101", 60e9, 1}, {"B", "852", "85214", 60e9, 1}}, true,
     "Suma zakładki \"B\", w kolumnie \"Wykonanie\","},
};

class SumyKlasyfikacji : public ::testing::TestWithParam<PrzypadekSumKlasyfikacji> {};

TEST_P(SumyKlasyfikacji, TheSmallestSumPastItsRangeIsNamedWithItsColumn)
{
    const PrzypadekSumKlasyfikacji &p = GetParam();
    db::MemTable t;
    for (const char *k : {"CZESC", "DZIAL", "ROZDZIAL"})
        t.addField(QString::fromLatin1(k), db::FieldType::String, 5);
    t.addField(QStringLiteral("R1"), db::FieldType::Float);
    t.addField(QStringLiteral("R2"), db::FieldType::Float);
    t.createTable();
    // R1 alone gets a range. R2 has none, so its sum of 18e15 in one of the cases draws no
    // refusal.
    t.fieldByName(QStringLiteral("R1")).setMinValue(-kGranicaSumKlasyfikacji);
    t.fieldByName(QStringLiteral("R1")).setMaxValue(kGranicaSumKlasyfikacji);
    for (const WierszSumKlasyfikacji &w : p.wiersze)
        t.appendRecord({QString::fromLatin1(w.czesc), QString::fromLatin1(w.dzial), QString::fromLatin1(w.rozdzial), w.r1, w.r2});
    ZbiorSum z;
    z.wiersze = &t;
    z.klucz = {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")};
    if (p.czesci) {
        // The part has to stand first in the key to be the outermost group. A and B with 60e9 each
        // are then summed apart and pass, though together they would make 120e9.
        z.klucz.prepend(QStringLiteral("CZESC"));
        z.nazwaCzesci = [](const QStringList &w) { return QStringLiteral("zakładki \"%1\"").arg(w.value(0)); };
    }
    z.kwoty = {QStringLiteral("R1"), QStringLiteral("R2")};
    z.nazwaKolumny = [](const QString &pole) { return pole == QLatin1String("R1") ? QStringLiteral("Wykonanie") : QString(); };
    // (the amounts' groups parted by no-break spaces)
    const QString odmowa = OdmowaSumKlasyfikacji({z}).replace(QChar(0xA0), QLatin1Char(' '));
    if (!p.odmowa)
        EXPECT_EQ(odmowa, QString());
    else
        EXPECT_TRUE(odmowa.startsWith(QString::fromUtf8(p.odmowa))) << odmowa.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sumy, SumyKlasyfikacji, ::testing::ValuesIn(kPrzypadkiSumKlasyfikacji), [](const auto &i) {
    // Test names may hold only letters, digits and underscores, so each other byte becomes an
    // underscore; a Polish letter in UTF-8 gives two. The cast matters because isalnum is
    // undefined for a negative char.
    std::string n;
    for (const char c : std::string(i.param.nazwa))
        n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n;
});

// The rows a form gives by its own walk (a tab's filter lifted) are the ones summed.
TEST(SumyKlasyfikacjiWalk, TheRowsOfTheFormsWalkAreSummed)
{
    db::MemTable t;
    t.addField(QStringLiteral("DZIAL"), db::FieldType::String, 3);
    t.addField(QStringLiteral("ROZDZIAL"), db::FieldType::String, 5);
    t.addField(QStringLiteral("R1"), db::FieldType::Float);
    t.createTable();
    t.fieldByName(QStringLiteral("R1")).setMaxValue(kGranicaSumKlasyfikacji);
    t.appendRecord({QStringLiteral("801"), QStringLiteral("80101"), 60e9});
    t.appendRecord({QStringLiteral("801"), QStringLiteral("80101"), 60e9});
    ZbiorSum z;
    z.wiersze = &t;
    z.klucz = {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")};
    z.kwoty = {QStringLiteral("R1")};
    // Row 0 alone is walked, so the sum is 60e9 and passes although the table holds 120e9.
    z.przejdz = [](const std::function<void(int)> &naWierszu) { naWierszu(0); };
    EXPECT_EQ(OdmowaSumKlasyfikacji({z}), QString());
    // Both rows walked give 120e9, past the limit. No nazwaKolumny is set here, so the refusal
    // names the column by its field, R1.
    z.przejdz = [](const std::function<void(int)> &naWierszu) {
        naWierszu(0);
        naWierszu(1);
    };
    EXPECT_TRUE(OdmowaSumKlasyfikacji({z}).startsWith(QStringLiteral("Suma rozdziału 80101 działu 801, w kolumnie \"R1\",")));
}

} // namespace
