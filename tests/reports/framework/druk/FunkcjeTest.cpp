// The program's functions called from template expressions.
#include "../../../core/ScriptedUi.h"
#include "core/Appex.h"
#include "platform/base/Errors.h"
#include "platform/print/KontekstWyrazen.h"
#include "platform/print/Wyrazenie.h"
#include "platform/print/ZbiorDanych.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/dmDrukJB.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>

namespace {

// Evaluates template expressions that call the program's own functions, and tests the filter of
// remarks. Kontekst supplies the data: a single set, frW, with two rows and an index of the
// current one, which tests change to reach the second row. The Funkcje fixture registers the
// functions before a test evaluates anything, and licz() and wartosc() run an expression against
// that context. Questions to the user go through the scripted dialogs, so a test sets the answer
// first and reads the message afterwards.
class Kontekst : public druk::KontekstWyrazen {
public:
    Kontekst() : z({QStringLiteral("R1"), QStringLiteral("R4"), QStringLiteral("UWAGI")})
    {
        // Row 0 has amounts that differ by a hair and a null remark; row 1 has 3 against 1 and a
        // remark.
        z.dodajWiersz({1000.0, 1000.04, QVariant()});
        z.dodajWiersz({3.0, 1.0, QStringLiteral("x")});
    }
    QVariant zmienna(const QString &) const override { return {}; }
    const druk::ZbiorDanych *zbior(const QString &n) const override
    {
        // Names match in any letter case. Any other name gives a null pointer, which is how the
        // tests get a missing data set.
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
    // A null result becomes 0 here, so a test for null has to use wartosc().
    double licz(const char *w) { return druk::Wyrazenie(QString::fromLatin1(w)).oblicz(k).toDouble(); }
    QVariant wartosc(const char *w) { return druk::Wyrazenie(QString::fromLatin1(w)).oblicz(k); }
    Kontekst k;
};

} // namespace

TEST_F(Funkcje, RoundingAndExecutionPercentages)
{
    // ROUNDX takes a half to the even digit (2.5 gives 2, 0.125 gives 0.12), while ROUNDXPL takes
    // it away from zero (3 and 0.13). 1.005 gives 1.0 because its binary value lies just below the
    // half. For R4VSR1, 1000.04 of 1000 is 100.004 percent and gives 100.01, and 999.96 gives
    // 99.99: a result of exactly 100 is kept for equal amounts.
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
    // R4VSR1ONLY reads R1 and R4 from the current row, so the same expression now gives 1 of 3.
    k.wiersz = 1;
    EXPECT_NEAR(licz("R4vsR1only('frW')"), 33.3333, 1e-9);
    EXPECT_TRUE(wartosc("USTAWNULL()").isNull());
}

TEST_F(Funkcje, NullTestOfAField)
{
    // The remark is null in row 0 and "x" in row 1, so the answer has to follow the current row.
    EXPECT_EQ(wartosc("JESTNULL('dtmDrukJB', 'frW', 'UWAGI')"), true);
    k.wiersz = 1;
    EXPECT_EQ(wartosc("JESTNULL('dtmDrukJB', 'frW', 'UWAGI')"), false);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(Funkcje, AMissingDataSetOrFieldLetsTheUserGoOnOrStop)
{
    dialogs->answer(ui::Button::Yes);
    // Neither the module nor the data set exists, and the message names the module. Answering Yes
    // goes on with false as the result.
    EXPECT_EQ(wartosc("JESTNULL('dtmX', 'frBrak', 'UWAGI')"), false);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().at(0).text, "Nie znaleziono modułu/formy: dtmX\r\nKontynuować?");
    dialogs->answer(ui::Button::No);
    // Here frW is found and only its field is missing, so the message names the field although the
    // module is as unknown as before. Answering No ends the evaluation with EAbort.
    EXPECT_THROW(wartosc("JESTNULL('dtmX', 'frW', 'BRAK')"), EAbort);
    EXPECT_EQ(dialogs->messages().at(1).text, "Nie znaleziono źródła danych/pola w tabeli: frW.BRAK\r\nKontynuować?");
}

TEST_F(Funkcje, TooManyDecimalsAbort)
{
    // Nine decimals are the most accepted; ten abort.
    EXPECT_NEAR(licz("ROUNDX(1.123456789, 9)"), 1.123456789, 1e-12);
    EXPECT_THROW(licz("ROUNDX(1, 10)"), EAbort);
}

TEST_F(Funkcje, HelpLinesForTemplateAuthors)
{
    const auto opisy = FunkcjeSzablonow::OpisyFunkcji();
    // The entries are checked by position, so adding or reordering functions means changing the
    // indexes here.
    ASSERT_EQ(opisy.size(), 8);
    EXPECT_EQ(opisy.at(0).nazwa, "JESTNULL");
    EXPECT_EQ(opisy.at(5).kategoria, "Matematyczne");
    EXPECT_EQ(opisy.at(7).opis, "UstawNull()/zwraca null");
}

// The remark filter of the printouts keeps the rows whose remark says
// something; when it cannot work, the printout goes on with every row and the
// failure is in the exception log, never in a box.
TEST_F(Funkcje, TheRemarkFilterKeepsRowsWithTextAndLogsItsFailures)
{
    QTemporaryDir dir;
    TAppException logger;
    logger.setErrorLog(dir.filePath(QStringLiteral("except.log")));
    ZDutils::UstawAppException(&logger);
    // Passed to the filter as the function name to log when a row fails. A filter that could not
    // be switched on at all is logged under another name.
    const QString kontekst = QStringLiteral("dmDrukJB.qryUwagiBlobRB50FilterRecord");
    const QString blad = QStringLiteral("Błąd filtrowania uwag do pozycji sprawozdania.\r\nUWAGA - ");
    struct Przypadek {
        const char *nazwa;
        QStringList kolumny;
        QVector<QVariant> uwagi;   // one row each, after its DZIAL
        int zostaje;               // rows printed
        QString log;               // the logged text, empty: nothing logged
        QString funkcja;
    };
    // In the first case only "Zwrot" stays. Without the column UWAGI both rows stay. In the third
    // a map cannot be read as text, so the filter gives up and all three rows stay, the empty
    // remark included: the result is never half filtered.
    const Przypadek przypadki[] = {
        {"text, blanks, an empty remark", {"DZIAL", "UWAGI"}, {QStringLiteral("Zwrot"), QStringLiteral("  "), QString()}, 1, {}, {}},
        {"no remark column", {"DZIAL", "KOD"}, {QStringLiteral("A"), QString()}, 2,
         blad + QStringLiteral("filtrowanie nie zostało włączone."), QStringLiteral("dmDrukJB.UwagiBlobInitOpen")},
        {"a remark that is not text", {"DZIAL", "UWAGI"}, {QStringLiteral("Zwrot"), QVariant(QVariantMap{{"a", 1}}), QString()}, 3,
         blad + QStringLiteral("filtrowanie zostało wyłączone."), kontekst},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Removed before each case, so that a text found in the log, or the absence of the file,
        // belongs to this case.
        QFile::remove(logger.ErrorLog());
        dialogs->clear();
        druk::ZbiorDanych z(p.kolumny);
        for (const QVariant &u : p.uwagi)
            z.dodajWiersz({QStringLiteral("801"), u});
        const druk::ZbiorDanych wynik = dmDrukJB::UwagiZTrescia(z, kontekst);
        EXPECT_EQ(wynik.liczbaWierszy(), p.zostaje);
        EXPECT_EQ(wynik.kolumny(), p.kolumny);
        EXPECT_TRUE(dialogs->messages().isEmpty());
        QFile log(logger.ErrorLog());
        if (p.log.isEmpty()) {
            // With nothing to report the log file is not even created, so there is nothing to
            // read.
            EXPECT_FALSE(log.exists());
            continue;
        }
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QString tresc = QString::fromUtf8(log.readAll());
        EXPECT_TRUE(tresc.contains(QStringLiteral("Function: ") + p.funkcja)) << tresc.toStdString();
        EXPECT_TRUE(tresc.contains(p.log)) << tresc.toStdString();
    }
}
