// The REGON checker: lengths, the "00" prefix, the province code and the
// check digit, each with its message.
#include "core/TREGON.h"

#include <gtest/gtest.h>

namespace {

TEST(TREGON, KodyBledow)
{
    const struct {
        const char *numer;
        int kod;
    } przypadki[] = {
        {"010000015", TREGON::Poprawny},          // 9*1 + 7*1 = 16, 16 % 11 = 5
        {"01000001", TREGON::ZlaDlugosc},         // 8 digits
        {"0100000161", TREGON::ZlaDlugosc},       // 10 digits
        {"", TREGON::ZlaDlugosc},
        {"01000001A", TREGON::ZlaSumaKontrolna},  // nine characters: a letter fails the check digit
        {"00ABCDEFG", TREGON::Poprawny},          // "00" and any seven characters
        {"00 -x.?!/", TREGON::Poprawny},
        {"0A0000015", TREGON::ZlaSumaKontrolna},  // a province code that is no number
        {"010000015ABCDE", TREGON::Poprawny},     // 14 characters: the last five whatever they are
        {"010000015     ", TREGON::Poprawny},
        {"00ABCDEFGHIJKL", TREGON::Poprawny},
        {"001234567", TREGON::Poprawny},          // "00" skips the tests
        {"020000015", TREGON::ZlyKodWojewodztwa}, // even province code
        {"010000016", TREGON::ZlaSumaKontrolna},
        {"01000001512345", TREGON::Poprawny},     // 14 digits: the first nine are checked
        {"01000001612345", TREGON::ZlaSumaKontrolna},
        {"01000001500000", TREGON::Poprawny},     // the last five are never tested
        {"0100000150", TREGON::ZlaDlugosc},       // 10 digits with a valid nine
        {"0100000151234", TREGON::ZlaDlugosc},    // 13 digits
        {"010000015123456", TREGON::ZlaDlugosc},  // 15 digits
        {"00999999900000", TREGON::Poprawny},     // "00" in a 14-digit number
        {"221234567", TREGON::ZlyKodWojewodztwa}, // 22 is even, whatever the check digit
        {"223456785", TREGON::ZlyKodWojewodztwa},
        {"123456785", TREGON::ZlyKodWojewodztwa}, // valid check digit, but 12 is even
        {"133456781", TREGON::ZlaSumaKontrolna},
        {"13345678 ", TREGON::ZlaSumaKontrolna},  // a blank is no check digit
    };
    for (const auto &p : przypadki) {
        int kod = -1;
        const bool ok = TREGON(QString::fromLatin1(p.numer)).Sprawdz(kod);
        EXPECT_EQ(kod, p.kod) << p.numer;
        EXPECT_EQ(ok, p.kod == TREGON::Poprawny) << p.numer;
    }
}

TEST(TREGON, SumaModulo11Daje0ZamiastDziesieciu)
{
    // 8*1 + 9*1 = 17, 17 % 11 = 6: check digit 6.
    EXPECT_TRUE(TREGON(QStringLiteral("110000006")).Sprawdz());
    // 8*1 + 9*1 + 2*2 = 21, 21 % 11 = 10: check digit 0, not 10 nor 1.
    EXPECT_TRUE(TREGON(QStringLiteral("112000000")).Sprawdz());
    EXPECT_FALSE(TREGON(QStringLiteral("112000001")).Sprawdz());
}

TEST(TREGON, CyfraKontrolnaSama)
{
    // 1..8 weighted by 8 9 2 3 4 5 6 7 gives 192, 192 % 11 = 5.
    EXPECT_TRUE(TREGON::SprawdzCyfreKontrolna(QStringLiteral("123456785")));
    for (const char ostatnia : {'0', '1', '4', '6', '9'})
        EXPECT_FALSE(TREGON::SprawdzCyfreKontrolna(QStringLiteral("12345678") + QLatin1Char(ostatnia))) << ostatnia;
    // Only the first nine characters count.
    EXPECT_TRUE(TREGON::SprawdzCyfreKontrolna(QStringLiteral("12345678599999")));
    EXPECT_FALSE(TREGON::SprawdzCyfreKontrolna(QStringLiteral("12345678")));
    EXPECT_FALSE(TREGON::SprawdzCyfreKontrolna(QStringLiteral("1234567X5")));
}

TEST(TREGON, Komunikaty)
{
    EXPECT_EQ(TREGON::Komunikat(1), QStringLiteral("Błąd - niepoprawna długość kodu REGON"));
    EXPECT_EQ(TREGON::Komunikat(2),
              QStringLiteral("Ostrzeżenie - druga cyfra kodu REGON (kod województwa) nie jest nieparzysta"));
    EXPECT_EQ(TREGON::Komunikat(3), QStringLiteral("Błąd - niepoprawna suma kontrolna w kodzie REGON"));
}

} // namespace
