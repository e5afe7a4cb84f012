// The period list of the new-period wizard and the proposal of the next period.
#include "admin/NowyOkres.h"

#include <gtest/gtest.h>

namespace {

// Order matters as well as content: the four quarters take indexes 0 to 3 and the months 4 to 15,
// and a position is later passed around as that index.
TEST(NowyOkres, SzesnascieOkresow)
{
    const struct {
        const char *tekst, *okres;
        // 0 stands for the whole quarter; -200, -100 and -50 are its first, second and third
        // month.
        int okres2;
        // The quarter digit followed by okres2 without its sign, padded to three digits: "3" with
        // -50 gives "3050".
        const char *kod, *okresOkres2;
    } oczekiwane[] = {
        {"I kwartał", "1", 0, "1", "1000"},         {"II kwartał", "2", 0, "2", "2000"},
        {"III kwartał", "3", 0, "3", "3000"},       {"IV kwartał", "4", 0, "4", "4000"},
        {"01 Styczeń", "1", -200, "A", "1200"},     {"02 Luty", "1", -100, "B", "1100"},
        {"03 Marzec", "1", -50, "C", "1050"},       {"04 Kwiecień", "2", -200, "D", "2200"},
        {"05 Maj", "2", -100, "E", "2100"},         {"06 Czerwiec", "2", -50, "F", "2050"},
        {"07 Lipiec", "3", -200, "G", "3200"},      {"08 Sierpień", "3", -100, "H", "3100"},
        {"09 Wrzesień", "3", -50, "I", "3050"},     {"10 Październik", "4", -200, "J", "4200"},
        {"11 Listopad", "4", -100, "K", "4100"},    {"12 Grudzień", "4", -50, "L", "4050"},
    };
    const QList<NowyOkres::PozycjaOkresu> &p = NowyOkres::PozycjeOkresow();
    // Stops the test here, since the loop below would index past the end of a shorter list.
    ASSERT_EQ(p.size(), 16);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i].tekst, QString::fromUtf8(oczekiwane[i].tekst));
        EXPECT_EQ(p[i].okres, QLatin1String(oczekiwane[i].okres));
        EXPECT_EQ(p[i].okres2, oczekiwane[i].okres2);
        EXPECT_EQ(p[i].kodSesji, QLatin1String(oczekiwane[i].kod));
        EXPECT_EQ(p[i].okresOkres2, QLatin1String(oczekiwane[i].okresOkres2));
        // The lookup must invert the list, so no two entries may share a pair: "2" with -100 leads
        // back to 8, "05 Maj".
        EXPECT_EQ(NowyOkres::IndeksPozycji(p[i].okres, p[i].okres2), i);
    }
    EXPECT_EQ(NowyOkres::IndeksPozycji(QStringLiteral("5"), 0), -1);
    // A valid quarter is not enough; okres2 must match an entry exactly, with no rounding to the
    // nearest month.
    EXPECT_EQ(NowyOkres::IndeksPozycji(QStringLiteral("1"), -150), -1);
}

// A quarter's last month is followed by the quarter itself, other months by the next month, and a
// quarter by the first month after it; only the fourth quarter moves the year on.
TEST(NowyOkres, PropozycjaNastepnegoOkresu)
{
    const struct {
        const char *opis;
        bool pusta;
        int rok;
        const char *okres;
        int okres2;
        int rokPropozycji;
        const char *pozycja;
    } przypadki[] = {
        {"pusta lista", true, 0, "", 0, 2003, "01 Styczeń"},
        {"po IV kwartale", false, 2019, "4", 0, 2020, "01 Styczeń"},
        {"po grudniu", false, 2019, "4", -50, 2019, "IV kwartał"},
        {"po marcu", false, 2019, "1", -50, 2019, "I kwartał"},
        {"po styczniu", false, 2019, "1", -200, 2019, "02 Luty"},
        {"po listopadzie", false, 2019, "4", -100, 2019, "12 Grudzień"},
        {"po I kwartale", false, 2019, "1", 0, 2019, "04 Kwiecień"},
        {"po III kwartale", false, 2019, "3", 0, 2019, "10 Październik"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const NowyOkres::Propozycja wynik =
            NowyOkres::ProponujOkres(p.pusta, p.rok, QLatin1String(p.okres), p.okres2);
        EXPECT_EQ(wynik.rok, p.rokPropozycji);
        // The proposal holds an index into the list, so it is compared by text: after January it
        // is 5, "02 Luty".
        EXPECT_EQ(NowyOkres::PozycjeOkresow().at(wynik.pozycja).tekst, QString::fromUtf8(p.pozycja));
    }
}

} // namespace
