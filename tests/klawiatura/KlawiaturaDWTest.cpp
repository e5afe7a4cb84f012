// The classification-grid forms keyed as a person keys them: begun from the
// main window's launcher, the first key in the new report's empty row, and
// the empty-report question answered on the real message box.
#include "FormularzeKlasyfikacji.h"

namespace {

using namespace klawiatura;

class PierwszyKlawisz : public OknoKlasyfikacji,
                        public ::testing::WithParamInterface<std::tuple<FormaKlasyfikacji, const char *>> {};

// The first key of a new report goes into the Dział cell and asks nothing
// (the view is opening the cell's editor then); leaving the cell empty asks
// whether to leave the report empty, and every answer leaves the program
// running and the form usable: "Tak" leaves it without rows, "Nie" and Esc
// give the row the first dział and open the section list.
TEST_P(PierwszyKlawisz, OfANewReportAndEachAnswerToTheEmptyReportQuestion)
{
    const auto &[f, odpowiedz] = GetParam();
    slowniki();
    przygotuj({QString::fromLatin1(f.typ)});
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    bool dotarlo = false;
    ASSERT_TRUE(otworz(f.launcher, QString::fromLatin1(f.tytul), [&](QWidget &w) {
        TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
        forma.Grid->setFocus();
        wpisz(QStringLiteral("7"));
        czekaj(100);
        EXPECT_EQ(odpowiedzi->pytania().size(), 1) << "the first key asked something";
        QWidget *edytor = fokus();
        ASSERT_TRUE(edytor && forma.Grid->isAncestorOf(edytor)) << "the key did not open the cell's editor";
        EXPECT_FALSE(forma.Lista->isVisible());

        // The typed digit dropped, the empty cell left.
        nacisnij(Qt::Key_Escape);
        odpowiedzi->dodaj(QStringLiteral("Dział pusty! Czy chcesz pozostawić sprawozdanie pustym?"), QString::fromLatin1(odpowiedz));
        nacisnij(Qt::Key_Tab);
        czekaj(100);
        EXPECT_EQ(odpowiedzi->oczekujace(), 0);
        if (QLatin1String(odpowiedz) == QLatin1String("Tak")) {
            EXPECT_EQ(forma.Wiersze()->recordCount(), 0);
            EXPECT_FALSE(forma.Lista->isVisible());
        } else {
            EXPECT_TRUE(forma.Lista->isVisible());
            EXPECT_EQ(pole(forma, "DZIAL"), QStringLiteral("801"));
            // Enter takes the dział the list stands on.
            nacisnij(Qt::Key_Return);
            EXPECT_FALSE(forma.Lista->isVisible());
            EXPECT_EQ(pole(forma, "DZIAL"), QStringLiteral("801"));
            EXPECT_EQ(forma.focusWidget(), forma.Grid);
        }
        dotarlo = true;
    }));
    EXPECT_TRUE(dotarlo);
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaDW, PierwszyKlawisz,
                         ::testing::Combine(::testing::ValuesIn(kFormyKlasyfikacji), ::testing::Values("Tak", "Nie", "Esc")));

} // namespace
