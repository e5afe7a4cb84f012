// The revenue report keyed as a person keys it: begun from the main window's
// launcher, the first key in the new report's empty row, the questions it
// brings answered on the real message boxes.
#include "OknoProgramu.h"

#include "reports/revenue/FormularzKlasyfikacji.h"

namespace {

class PierwszyKlawisz : public OknoProgramu, public ::testing::WithParamInterface<const char *> {};

// The first key of a new report asks whether to leave the report empty; every
// answer leaves the program running and the form usable.
TEST_P(PierwszyKlawisz, OfANewReportAndEachAnswerToTheEmptyReportQuestion)
{
    przygotuj({QStringLiteral("D")});
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    bool dotarlo = false;
    ASSERT_TRUE(otworz("BtnInpD", QStringLiteral("Rb-27S"), [&](QWidget &f) {
        auto *forma = qobject_cast<TfrmInpKlasyfikacji *>(&f);
        ASSERT_NE(forma, nullptr);
        forma->Grid->setFocus();
        odpowiedzi->dodaj(QStringLiteral("Dział pusty"), QString::fromLatin1(GetParam()));
        klawiatura::wpisz(QStringLiteral("7"));
        klawiatura::czekaj(200);
        dotarlo = true;
    }));
    EXPECT_TRUE(dotarlo);
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaDW, PierwszyKlawisz, ::testing::Values("Tak", "Nie", "Esc"));

} // namespace
