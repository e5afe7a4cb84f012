// The program's functions called from template expressions.
#include "../../../core/ScriptedUi.h"
#include "platform/base/Errors.h"
#include "platform/print/KontekstWyrazen.h"
#include "platform/print/Wyrazenie.h"
#include "platform/print/ZbiorDanych.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"

#include <cmath>

namespace {

class Kontekst : public druk::KontekstWyrazen {
public:
    Kontekst() : z({QStringLiteral("R1"), QStringLiteral("R4"), QStringLiteral("UWAGI")})
    {
        z.dodajWiersz({1000.0, 1000.04, QVariant()});
        z.dodajWiersz({3.0, 1.0, QStringLiteral("x")});
    }
    QVariant zmienna(const QString &) const override { return {}; }
    const druk::ZbiorDanych *zbior(const QString &n) const override
    {
        return n.compare(QLatin1String("frW"), Qt::CaseInsensitive) == 0 ? &z : nullptr;
    }
    int wierszZbioru(const QString &) const override { return wiersz; }
    druk::ZbiorDanych z;
    int wiersz = 0;
};

class Funkcje : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    }
    double licz(const char *w) { return druk::Wyrazenie(QString::fromLatin1(w)).oblicz(k).toDouble(); }
    QVariant wartosc(const char *w) { return druk::Wyrazenie(QString::fromLatin1(w)).oblicz(k); }
    Kontekst k;
};

} // namespace

TEST_F(Funkcje, RoundingAndExecutionPercentages)
{
    const struct {
        const char *wyrazenie;
        double wynik;
    } przypadki[] = {
        {"ROUNDX(0.125, 2)", 0.12},   {"ROUNDXPL(0.125, 2)", 0.13},  {"ROUNDX(2.5, 0)", 2},
        {"roundxpl(2.5, 0)", 3},      {"ROUNDPL(-2.5)", -3},         {"ROUNDX(-2.5, 0)", -2},
        {"ROUNDXPL(1.005, 2)", 1.0},  {"R4VSR1(1000, 1000.04)", 100.01}, {"R4VSR1(1000, 999.96)", 99.99},
        {"R4VSR1(1000, 1000)", 100},  {"R4VSR1(3, 1)", 33.3333},     {"R4VSR1(USTAWNULL(), 1)", 0},
        {"R4VSR1X(3, 1, false)", 0},  {"R4VSR1X(3, 1, true)", 33.3333}, {"R4vsR1only('frW')", 100.01},
        {"R4VSR1ONLY('brak')", 0},
    };
    for (const auto &p : przypadki)
        EXPECT_NEAR(licz(p.wyrazenie), p.wynik, 1e-9) << p.wyrazenie;
    k.wiersz = 1;
    EXPECT_NEAR(licz("R4vsR1only('frW')"), 33.3333, 1e-9);
    EXPECT_TRUE(wartosc("USTAWNULL()").isNull());
}

TEST_F(Funkcje, NullTestOfAField)
{
    EXPECT_EQ(wartosc("JESTNULL('dtmDrukJB', 'frW', 'UWAGI')"), true);
    k.wiersz = 1;
    EXPECT_EQ(wartosc("JESTNULL('dtmDrukJB', 'frW', 'UWAGI')"), false);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(Funkcje, AMissingDataSetOrFieldLetsTheUserGoOnOrStop)
{
    dialogs->answer(ui::Button::Yes);
    EXPECT_EQ(wartosc("JESTNULL('dtmX', 'frBrak', 'UWAGI')"), false);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().at(0).text, "Nie znaleziono modułu/formy: dtmX\r\nKontynuować?");
    dialogs->answer(ui::Button::No);
    EXPECT_THROW(wartosc("JESTNULL('dtmX', 'frW', 'BRAK')"), EAbort);
    EXPECT_EQ(dialogs->messages().at(1).text, "Nie znaleziono źródła danych/pola w tabeli: frW.BRAK\r\nKontynuować?");
}

TEST_F(Funkcje, TooManyDecimalsAbort)
{
    EXPECT_NEAR(licz("ROUNDX(1.123456789, 9)"), 1.123456789, 1e-12);
    EXPECT_THROW(licz("ROUNDX(1, 10)"), EAbort);
}

TEST_F(Funkcje, HelpLinesForTemplateAuthors)
{
    const auto opisy = FunkcjeSzablonow::OpisyFunkcji();
    ASSERT_EQ(opisy.size(), 8);
    EXPECT_EQ(opisy.at(0).nazwa, "JESTNULL");
    EXPECT_EQ(opisy.at(5).kategoria, "Matematyczne");
    EXPECT_EQ(opisy.at(7).opis, "UstawNull()/zwraca null");
}
