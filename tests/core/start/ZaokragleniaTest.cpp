// Rounding of amounts and percentages, the string helpers and the small
// shared helpers of texts, dates and the command line.
#include "core/ScriptedUi.h"
#include "core/Appex.h"
#include "core/ZDutils/Pomocnicze.h"
#include "core/ZDutils/Zaokraglenia.h"
#include "core/_4passtr.h"
#include "platform/base/Errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

// Texts in failure messages as texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// RoundX takes an exact half to the even neighbour and RoundXPL away from zero, so 2.5 becomes 2
// and 3, while 3.5 becomes 4 in both.
TEST(Zaokraglenia, HalvesToEvenAndHalvesAwayFromZero)
{
    using namespace ZDutils;
    const struct {
        int miejsc;
        double x, roundX, roundXPL;
    } przypadki[] = {
        {2, 0.125, 0.12, 0.13},
        {0, 2.5, 2, 3},
        {0, 3.5, 4, 4},
        {0, -2.5, -2, -3},
        {2, 1.005, 1.00, 1.00},     // the stored double of 1.005 lies below the half
        {2, 2.675, 2.67, 2.68},     // below the half, but its product stored as a double is 267.5
        {2, 1234567.895, 1234567.9, 1234567.9},
        {-1, 2.5, 2, 3},            // a negative count means no decimals
        {9, 0.1234567894, 0.123456789, 0.123456789},
    };
    for (const auto &p : przypadki) {
        EXPECT_DOUBLE_EQ(RoundX(p.miejsc, p.x), p.roundX) << p.x << " to " << p.miejsc;
        EXPECT_DOUBLE_EQ(RoundXPL(p.miejsc, p.x), p.roundXPL) << p.x << " to " << p.miejsc;
    }
    EXPECT_EQ(RoundPL(-2.5), -3);
    EXPECT_EQ(RoundPL(2.5), 3);
    // Adding 0.5 and cutting the fraction would give 1, because that sum itself rounds up to 1.0
    // as a double.
    EXPECT_EQ(RoundPL(0.49999999999999994), 0);   // the largest double below 0.5
    EXPECT_EQ(RoundPL(-0.49999999999999994), 0);
    EXPECT_EQ(RoundPL(1e19), 1e19);               // beyond 64 bits: already whole
    // NaN has no whole number to round to, so it is refused with an exception.
    EXPECT_THROW(RoundPL(std::nan("")), EConvertError);
}

class ZaokraglenieNiemozliwe : public ScriptedUi {};

TEST_F(ZaokraglenieNiemozliwe, TenDecimalsAreLoggedAndAbortedSilently)
{
    QTemporaryDir dir;
    TAppException logger;
    logger.setErrorLog(dir.filePath("except.log"));
    // The rounding functions report through the registered handler, so it has to be in place
    // before the calls below.
    ZDutils::UstawAppException(&logger);
    // Nine decimals still work in the table above; ten are refused.
    EXPECT_THROW(ZDutils::RoundX(10, 1.5), EAbort);
    EXPECT_THROW(ZDutils::RoundXPL(12, 1.5), EAbort);
    EXPECT_TRUE(dialogs->messages().isEmpty());
    QFile log(dir.filePath("except.log"));
    // Without the log there is no text to check, so the test stops here.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString tekst = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(tekst.contains("blad w trakcie generowania czynnika mnozenia dla zaokraglenia"));
    EXPECT_TRUE(tekst.contains("ZDutils.RoundX"));
    EXPECT_TRUE(tekst.contains("ZDutils.RoundXPL"));
}

// A currency amount counts ten-thousandths: 33.3333 becomes 333333. The product may land just
// beside the whole number, so it is rounded, as cutting it could lose a unit.
db::Currency waluta(double d)
{
    return db::Currency::fromScaled(std::llround(d * 10000));
}

TEST(Zaokraglenia, ExecutionPercentageNeverShowsAHundredForDifferentAmounts)
{
    using ZDutils::R4vsR1;
    // 1000.04 of 1000 is 100.004 %, which two decimals would show as 100.00; the result moves to
    // 100.01 instead. Likewise 99.996 % becomes 99.99 and not 100.
    EXPECT_EQ(R4vsR1(true, waluta(1000.00), waluta(1000.04)), waluta(100.01));
    EXPECT_EQ(R4vsR1(true, waluta(1000.00), waluta(999.96)), waluta(99.99));
    EXPECT_EQ(R4vsR1(true, waluta(1000.00), waluta(1000.00)), waluta(100));
    EXPECT_EQ(R4vsR1(true, waluta(3), waluta(1)), waluta(33.3333));   // four decimals, not two
    // A zero base gives 0 instead of a division by zero.
    EXPECT_EQ(R4vsR1(true, waluta(0), waluta(5)), waluta(0));
    EXPECT_EQ(R4vsR1(false, waluta(3), waluta(1)), waluta(0));
    // Null values, typed or not, and texts that are no number count as nothing to compute and give
    // 0. Numeric texts and currency values may be mixed.
    EXPECT_EQ(ZDutils::R4vsR1Var(QVariant(), 5.0), waluta(0));
    EXPECT_EQ(ZDutils::R4vsR1Var(3.0, QVariant(QMetaType(QMetaType::Double))), waluta(0));
    EXPECT_EQ(ZDutils::R4vsR1Var("abc", 1.0), waluta(0));
    EXPECT_EQ(ZDutils::R4vsR1Var(QVariant::fromValue(waluta(3)), "1"), waluta(33.3333));
}

TEST(_4passtr, CutsAndPads)
{
    using namespace _4passtr;
    EXPECT_EQ(RightStr("abcdef", 2), "ef");
    EXPECT_EQ(RightStr("", 2), "");
    EXPECT_EQ(PadLeftStr("7", 3, '0'), "007");
    // A text longer than the width is kept whole, not cut.
    EXPECT_EQ(PadLeftStr("1234", 3, '0'), "1234");
}

TEST(_4passtr, ReplaceNeverLengthensTheText)
{
    using _4passtr::ReplaceStr;
    // The full replacement would be "a--b--c" with seven characters; the result is cut to the five
    // of the input.
    EXPECT_EQ(ReplaceStr("a-b-c", "-", "--"), "a--b-");
    EXPECT_EQ(ReplaceStr("a-b-c", "-", ""), "abc");
    EXPECT_EQ(ReplaceStr("-", "-", ""), "-");        // shorter than 2 characters: unchanged
    EXPECT_EQ(ReplaceStr("abab", "", "x"), "abab");   // nothing to look for
    EXPECT_EQ(ReplaceStr("abab", "ab", "c"), "cc");
}

TEST(Pomocnicze, YearsAndDates)
{
    using namespace ZDutils;
    EXPECT_EQ(PoprzedniRok("10"), "09");
    // The count stops at the lowest years: 01 and 00 return themselves and do not wrap to 99.
    EXPECT_EQ(PoprzedniRok("01"), "01");
    EXPECT_EQ(PoprzedniRok("00"), "00");
    EXPECT_EQ(PoprzedniRok("20"), "19");
    EXPECT_THROW(PoprzedniRok("x1"), EConvertError);
    // The last day of February goes to the last day of February, so the 28th becomes the 29th when
    // the earlier year is a leap year.
    EXPECT_EQ(TaSamaDataRokWczesniej(QDate(2021, 2, 28)), QDate(2020, 2, 29));
    EXPECT_EQ(TaSamaDataRokWczesniej(QDate(2020, 2, 29)), QDate(2019, 2, 28));
    EXPECT_EQ(TaSamaDataRokWczesniej(QDate(2019, 2, 28)), QDate(2018, 2, 28));
    EXPECT_EQ(TaSamaDataRokWczesniej(QDate(2020, 3, 1)), QDate(2019, 3, 1));
    EXPECT_TRUE(JestRokPrzestepny(2000));
    EXPECT_FALSE(JestRokPrzestepny(2100));
}

TEST(Pomocnicze, TextsAndValues)
{
    using namespace ZDutils;
    EXPECT_DOUBLE_EQ(TekstNaLiczbe("12.5"), 12.5);
    // Only the point is a decimal sign; a text that cannot be read gives 0 and no exception.
    EXPECT_DOUBLE_EQ(TekstNaLiczbe("12,5"), 0);
    // Both kinds of line break separate the lines, and empty lines leave no double separator.
    EXPECT_EQ(TekstMemo("a\r\n\r\nb\nc", "; "), "a; b; c");
    EXPECT_TRUE(TNNaBool(" t "));
    EXPECT_FALSE(TNNaBool("Tak"));
    // A single blank counts as empty but two do not, and the number 0 is a value.
    EXPECT_TRUE(VarJestPusty(" "));
    EXPECT_FALSE(VarJestPusty("  "));
    EXPECT_TRUE(VarJestPusty(QVariant()));
    EXPECT_FALSE(VarJestPusty(0));
    EXPECT_TRUE(PustyLub100("100"));
    EXPECT_TRUE(PustyLub100(100));
    EXPECT_FALSE(PustyLub100("1000"));
}

TEST(Pomocnicze, CommandLineSwitches)
{
    using ZDutils::ParametrWywolania;
    // The name matches in any letter case, after a slash or a dash. A bare switch gives true, one
    // with a colon gives the text behind it.
    EXPECT_EQ(ParametrWywolania("frf", {"/FRF"}), QVariant(true));
    EXPECT_EQ(ParametrWywolania("/frf", {"-frf:designer"}), QVariant(QString("designer")));
    // A colon with nothing behind it still counts as found: an empty text, neither true nor null.
    EXPECT_EQ(ParametrWywolania("frf", {"-frf:"}), QVariant(QString("")));
    EXPECT_TRUE(ParametrWywolania("frf", {"x", "frfx", "/fr"}).isNull());
    EXPECT_EQ(ParametrWywolania("frf", {"/frf:a", "/frf"}), QVariant(QString("a")));   // the first match wins
}

} // namespace
