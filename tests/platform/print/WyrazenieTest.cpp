// Expressions of templates over variables, fields and functions.
#include "platform/print/BladSzablonu.h"
#include "platform/print/FunkcjeWydruku.h"
#include "platform/print/KontekstWyrazen.h"
#include "platform/print/Wyrazenie.h"
#include "platform/print/ZbiorDanych.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

// Stands in for the report's own context with a few variables and one data set of three rows. The
// tests build a new one for each calculation, so nothing an expression does can carry over to the
// next.
class Kontekst : public druk::KontekstWyrazen {
public:
    Kontekst()
    {
        // Values in a row are positional: they follow the field order given here, DZIAL first and
        // then R1.
        zbiory.insert(QStringLiteral("FRW"), druk::ZbiorDanych({QStringLiteral("DZIAL"), QStringLiteral("R1")}));
        zbiory[QStringLiteral("FRW")].dodajWiersz({QStringLiteral("801"), 10.5});
        zbiory[QStringLiteral("FRW")].dodajWiersz({QStringLiteral("852"), 4.25});
        zbiory[QStringLiteral("FRW")].dodajWiersz({QStringLiteral("900"), QVariant()});
        // Rows count from 0, so this selects the second one, and the expected values follow from
        // it: DZIAL is "852" and R1 doubled is 4.25 * 2 = 8.5.
        zbiory[QStringLiteral("FRW")].ustawBiezacy(1);
    }
    // An unknown name gives a null QVariant, not an error. The lookup is exact, so variable names
    // depend on letter case here, unlike data set names.
    QVariant zmienna(const QString &n) const override { return zmienne.value(n); }
    const druk::ZbiorDanych *zbior(const QString &n) const override
    {
        // Keys of zbiory must be upper case, because only the requested name is folded. The
        // returned pointer points into the hash and is good only while the hash isn't changed.
        auto it = zbiory.constFind(n.toUpper());
        return it == zbiory.constEnd() ? nullptr : &*it;
    }
    int wierszZbioru(const QString &n) const override { return zbior(n) ? zbior(n)->biezacy() : -1; }
    QHash<QString, QVariant> zmienne{{QStringLiteral("a"), 2}, {QStringLiteral("t"), QStringLiteral("Rb")},
                                     {QStringLiteral("prawda"), true}};
    QHash<QString, druk::ZbiorDanych> zbiory;
};

// Compiles and calculates in one go, so an exception from either stage reaches the test.
QVariant oblicz(const char *w)
{
    return druk::Wyrazenie(QString::fromUtf8(w)).oblicz(Kontekst());
}

} // namespace

TEST(Wyrazenie, ValuesOperatorsAndFunctions)
{
    const struct {
        const char *wyrazenie;
        QVariant wynik;
    } przypadki[] = {
        {"1 + 2 * 3", 7.0},
        {"(1 + 2) * 3", 9.0},
        {"-a + 10 / 4", 0.5},
        {"7 / 0", 0.0},                        // no division fault in a printout
        {"'Rb' + '-28S'", QStringLiteral("Rb-28S")},
        {"t + \"-\" + 'it''s'", QStringLiteral("Rb-it's")},
        {"a = 2", true},
        {"a <> 2", false},
        {"a >= 2 and a <= 2", true},
        {"a > 2 or t = 'Rb'", true},
        {"not prawda", false},
        {"nieznana = ''", true},               // an unanswered variable is null
        {"frW.DZIAL", QStringLiteral("852")},  // the current row
        {"frw.r1 * 2", 8.5},                   // data sets and fields in any letter case
        {"SUMA(frW.R1)", 14.75},               // all rows, a null counting 0
        {"IIF(a = 2, 'tak', 'nie')", QStringLiteral("tak")},
        {"PUSTE(nieznana)", true},
        {"PUSTE(' ')", true},
        {"PUSTE(t)", false},
        {"'10' < '9'", true},                  // texts compare as texts
        {"10 < 9", false},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(oblicz(p.wyrazenie), p.wynik) << p.wyrazenie;
}

TEST(Wyrazenie, RegisteredFunctionsAreCalledByNameInAnyCase)
{
    // The registry is a single shared instance, so this function stays registered for later tests
    // in the same process. With a = 2 the expression gives 4 + 2 = 6.
    druk::FunkcjeWydruku::instancja().zarejestruj(QStringLiteral("Podwoj"), [](const QVariantList &a, const druk::KontekstWyrazen &) {
        return QVariant(a.value(0).toDouble() * 2);
    });
    EXPECT_EQ(oblicz("PODWOJ(a) + podwoj(1)"), 6.0);
}

TEST(Wyrazenie, FaultsAreRaised)
{
    // Constructing the expression is enough to throw; no context is needed, even for an unknown
    // function or for SUMA given a number.
    for (const char *w : {"1 +", "(1", "'abc", "nieznanaFunkcja(1)", "SUMA(1)", "1 $ 2", "a b"})
        EXPECT_THROW(druk::Wyrazenie(QString::fromLatin1(w)), EBladSzablonu) << w;
    // These two need a context, since only it can tell which data sets and fields exist.
    EXPECT_THROW(oblicz("brak.POLE"), EBladSzablonu);
    EXPECT_THROW(oblicz("frW.BRAK"), EBladSzablonu);
    // Nesting and chains that would overflow the stack compiling or computing.
    EXPECT_THROW(druk::Wyrazenie(QString(100000, QLatin1Char('(')) + QStringLiteral("1")), EBladSzablonu);
    // No brackets here: a long flat chain of operators has to be refused as deep nesting is.
    EXPECT_THROW(druk::Wyrazenie(QStringLiteral("1") + QStringLiteral(" * 1").repeated(100000)), EBladSzablonu);
}

TEST(Wyrazenie, TruthOfValues)
{
    using druk::Wyrazenie;
    EXPECT_TRUE(Wyrazenie::prawda(QStringLiteral("T")));
    EXPECT_FALSE(Wyrazenie::prawda(QStringLiteral("N")));
    EXPECT_FALSE(Wyrazenie::prawda(QStringLiteral("0")));
    EXPECT_FALSE(Wyrazenie::prawda(QVariant()));
    EXPECT_FALSE(Wyrazenie::prawda(0.0));
    // A fraction below one still counts as true, so the number must not be cut to an integer
    // first.
    EXPECT_TRUE(Wyrazenie::prawda(0.01));
    EXPECT_FALSE(Wyrazenie::prawda(QStringLiteral(" ")));
}
