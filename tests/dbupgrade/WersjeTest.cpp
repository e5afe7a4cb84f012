// The one comparison of version texts: how it orders the ladders' thresholds,
// releases written by newer programs, and texts of odd shape.
#include "platform/base/WersjaProgramu.h"
#include "dbupgrade/ProgiAktualizacji.h"
#include "platform/db/Schema.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

int znak(int v)
{
    return (v > 0) - (v < 0);
}

QStringList progi()
{
    QStringList out;
    for (const auto *lista : {&aktualizacja::KrokiPierwszegoPrzebiegu(), &aktualizacja::KrokiDrabiny()})
        for (const aktualizacja::TKrok &k : *lista)
            if (!k.kazdyStart() && !out.contains(k.prog))
                out << k.prog;
    return out;
}

} // namespace

// Every recorded version of an old database sorts against every threshold
// as the old program's text comparison sorted it, so that a database runs
// exactly the steps it ran before.
TEST(PorownajWersje, OrdersEveryPairOfThresholdsAsTheTextOrderOfTheLadders)
{
    QStringList wersje = progi();
    wersje << QString() << QStringLiteral("4.1.01");
    ASSERT_GT(wersje.size(), 60);
    for (const QString &a : wersje)
        for (const QString &b : wersje)
            ASSERT_EQ(znak(PorownajWersje(a, b)), znak(QString::compare(a, b, Qt::CaseSensitive)))
                << a.toStdString() << " <> " << b.toStdString();
}

TEST(PorownajWersje, EachLadderListsItsThresholdsOldestFirst)
{
    for (const auto *lista : {&aktualizacja::KrokiPierwszegoPrzebiegu(), &aktualizacja::KrokiDrabiny()}) {
        QString poprzedni;
        for (const aktualizacja::TKrok &k : *lista) {
            if (k.kazdyStart())
                continue;
            EXPECT_LE(PorownajWersje(poprzedni, k.prog), 0) << poprzedni.toStdString() << " before " << k.prog.toStdString();
            poprzedni = k.prog;
        }
    }
}

TEST(PorownajWersje, ComparesByNumericParts)
{
    const struct {
        const char *a, *b;
        int wynik;
    } przypadki[] = {
        // The releases as the ladders know them.
        {"3.9.8", "3.9.83", -1}, {"3.9.99", "3.9.991", -1}, {"3.9.991", "4.0.0", -1}, {"4.0.9", "4.0.90", -1},
        {"4.0.90", "4.0.91", -1}, {"4.0.91", "4.1.0", -1}, {"4.1.0", "4.1.01", -1},
        // The decimal numbering of the 3.x releases: "3.51" came between "3.5" and "3.6".
        {"3.4", "3.5", -1}, {"3.5", "3.51", -1}, {"3.53", "3.6", -1}, {"3.65", "3.7", -1}, {"3.6", "3.61", -1},
        // A newer program's release is newer, where the texts sort it lower.
        {"4.0.100", "4.0.91", 1}, {"4.10.0", "4.9.0", 1}, {"10.0", "9.9.9", 1}, {"4.10", "4.9", 1},
        // Leading zeros do not count; a part may be longer than any machine integer.
        {"04.0.091", "4.0.91", 0}, {"4.0.123456789012345678901", "4.0.123456789012345678900", 1}, {"4.0.0000000000000000000091", "4.0.91", 0},
        // Missing parts count as 0; the empty text is the oldest.
        {"4.1", "4.1.0", 0}, {"4.1.0.0", "4.1", 0}, {"", "0", 0}, {"", "2.6.1", -1}, {"4.0.91", "", 1},
        // Blanks around the text and the parts do not count.
        {" 4.0.91 ", "4.0.91", 0}, {"4. 0.91", "4.0.91", 0},
        // A part that is not a number sorts after the numbers in its place.
        {"4.0.91a", "4.0.91", 1}, {"4.0.91a", "4.0.100", 1}, {"4.0.x", "4.0.91", 1}, {"4.0.a", "4.0.b", -1},
        {"4.0.91", "4.0.91", 0},
    };
    for (const auto &p : przypadki) {
        EXPECT_EQ(znak(PorownajWersje(QString::fromLatin1(p.a), QString::fromLatin1(p.b))), p.wynik) << p.a << " <> " << p.b;
        EXPECT_EQ(znak(PorownajWersje(QString::fromLatin1(p.b), QString::fromLatin1(p.a))), -p.wynik) << p.b << " <> " << p.a;
    }
}

TEST(PorownajWersje, IsTheCatalogueOrderOfLayoutVersions)
{
    EXPECT_TRUE(db::schema::versionLess(QStringLiteral("4.0.91"), QStringLiteral("4.0.100")));
    EXPECT_TRUE(db::schema::versionLess(QStringLiteral("3.53"), QStringLiteral("3.6")));
    EXPECT_FALSE(db::schema::presentAt(QStringLiteral("4.0.100"), QStringLiteral("4.0.91")));
    EXPECT_TRUE(db::schema::presentAt(QStringLiteral("3.6"), QStringLiteral("3.65")));
}
