// The calculation wait window's stack of requests.
#include "ScriptedUi.h"
#include "core/ui/OknoCzekajObliczenia.h"

#include <QLabel>

namespace {
// Drives the calculation wait window through its static functions, with two helpers that read the
// text and visibility of the window frmCzekajObliczenia() returns. CzekajPokaz puts a request on
// top, and CzekajUkryj takes the top one off and reports whether there was one to take. Both
// helpers dereference the window, so they cannot be used after CzekajZwolnij, when the pointer is
// null.
class CzekajObliczenia : public ScriptedUi {
protected:
    static QString tekst() { return fmCzekajObliczenia::frmCzekajObliczenia()->lbl()->text(); }
    static bool widoczne() { return fmCzekajObliczenia::frmCzekajObliczenia()->isVisible(); }
};
} // namespace

TEST_F(CzekajObliczenia, ClosingARequestShowsTheOneBelowUntilNoneIsLeft)
{
    ASSERT_TRUE(fmCzekajObliczenia::CzekajPokaz(QStringLiteral("A")));
    ASSERT_TRUE(fmCzekajObliczenia::CzekajPokaz(QStringLiteral("B")));
    EXPECT_EQ(tekst(), QStringLiteral("B"));
    EXPECT_TRUE(fmCzekajObliczenia::frmCzekajObliczenia()->windowFlags() & Qt::WindowStaysOnTopHint);

    EXPECT_TRUE(fmCzekajObliczenia::CzekajUkryj());
    EXPECT_EQ(tekst(), QStringLiteral("A"));
    EXPECT_TRUE(widoczne());
    EXPECT_TRUE(fmCzekajObliczenia::CzekajUkryj());
    EXPECT_FALSE(widoczne());
    // A and B are both gone, so this call finds nothing to take off and answers false.
    EXPECT_FALSE(fmCzekajObliczenia::CzekajUkryj());

    // Hidden, not freed: the next request reuses it.
    TfrmCzekajObliczenia *okno = fmCzekajObliczenia::frmCzekajObliczenia();
    ASSERT_TRUE(fmCzekajObliczenia::CzekajPokaz(QString()));
    EXPECT_EQ(fmCzekajObliczenia::frmCzekajObliczenia(), okno);
    // An empty text shows the default message, and that request counts on the stack like any
    // other: C goes over it and gives way to it again.
    EXPECT_EQ(tekst(), QStringLiteral("Proszę czekać na zakończenie obliczeń."));
    ASSERT_TRUE(fmCzekajObliczenia::CzekajPokaz(QStringLiteral("C")));
    EXPECT_TRUE(fmCzekajObliczenia::CzekajUkryj());
    EXPECT_EQ(tekst(), QStringLiteral("Proszę czekać na zakończenie obliczeń."));
}

TEST_F(CzekajObliczenia, ClosedByTheUserDropsEveryRequest)
{
    fmCzekajObliczenia::CzekajPokaz(QStringLiteral("A"));
    fmCzekajObliczenia::CzekajPokaz(QStringLiteral("B"));
    fmCzekajObliczenia::frmCzekajObliczenia()->close();
    // close() drops A as well as B, so nothing is left to take off.
    EXPECT_FALSE(fmCzekajObliczenia::CzekajUkryj());

    fmCzekajObliczenia::CzekajZwolnij();
    EXPECT_EQ(fmCzekajObliczenia::frmCzekajObliczenia(), nullptr);
}
