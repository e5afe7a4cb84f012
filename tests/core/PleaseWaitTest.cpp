// The wait and progress windows: harmless when absent, the owner's controls,
// status bar and cursor restored exactly, and "Anuluj" stopping the work at
// its next step.
#include "ScriptedUi.h"
#include "core/ui/PasekKrokowy.h"
#include "core/ui/OknoPleaseWait.h"
#include "core/ui/PleaseWait2.h"
#include "core/ui/Kontrolki.h"
#include "core/ui/OknoCzekajObliczenia.h"
#include "core/ui/OknaRdzenia.h"
#include "core/Appex.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <stdexcept>

namespace {

// Drives three wait windows, PleaseWait, PleaseWait2 and fmCzekajObliczenia, through their free
// functions, and checks the window, the cursor and the scripted dialogs afterwards. Each namespace
// has one current window, reached through an accessor that gives null when there is none, so the
// tests share that state and rely on the fixture to close everything between them. Two of the
// windows are gone once they are closed, while the one of fmCzekajObliczenia is only hidden and
// stays until CzekajZwolnij. The scope guards sit on top of the same functions and must leave
// alone a window that was there before them.
class OknaOczekiwania : public ScriptedUi {};

} // namespace

TEST_F(OknaOczekiwania, EveryRoutineIsHarmlessWithoutItsWindow)
{
    const std::pair<const char *, std::function<void()>> routines[] = {
        {"PleaseWaitKrok", [] { PleaseWait::PleaseWaitKrok(true); }},
        {"PleaseWaitUstawMax", [] { PleaseWait::PleaseWaitUstawMax(10, true); }},
        {"PleaseWaitInfo", [] { PleaseWait::PleaseWaitInfo(QStringLiteral("x"), true); }},
        {"PleaseWaitZeruj", [] { PleaseWait::PleaseWaitZeruj(); }},
        {"PleaseWaitPokaz(false)", [] { PleaseWait::PleaseWaitPokaz(false, 100, 0, 1, 0, true); }},
        {"PleaseWait2Wyswietl", [] { PleaseWait2::PleaseWait2Wyswietl(); }},
        {"PleaseWait2Ukryj", [] { PleaseWait2::PleaseWait2Ukryj(); }},
        {"PleaseWait2Zwolnij", [] { PleaseWait2::PleaseWait2Zwolnij(true); }},
        {"PleaseWait2Komentarz", [] { PleaseWait2::PleaseWait2Komentarz(QStringLiteral("x")); }},
        {"PleaseWait2KomentarzOdswiez", [] { PleaseWait2::PleaseWait2KomentarzOdswiez(QStringLiteral("x")); }},
        {"PleaseWait2UstawMax", [] { PleaseWait2::PleaseWait2UstawMax(5); }},
        {"PleaseWait2PokazPaski", [] { PleaseWait2::PleaseWait2PokazPaski(); }},
        {"PleaseWait2SchowajPaski", [] { PleaseWait2::PleaseWait2SchowajPaski(); }},
        {"PleaseWait2SchowajPasek2", [] { PleaseWait2::PleaseWait2SchowajPasek2(); }},
        {"PleaseWait2PokazProcenty", [] { PleaseWait2::PleaseWait2PokazProcenty(); }},
        {"PleaseWait2PokazCzyPrzerwac", [] { PleaseWait2::PleaseWait2PokazCzyPrzerwac(); }},
        {"PleaseWait2SchowajCzyPrzerwac", [] { PleaseWait2::PleaseWait2SchowajCzyPrzerwac(); }},
        {"PleaseWait2Timer", [] { PleaseWait2::PleaseWait2Timer(true); }},
        {"PleaseWait2Odswiez", [] { PleaseWait2::PleaseWait2Odswiez(); }},
        {"CzekajOdswiez", [] { fmCzekajObliczenia::CzekajOdswiez(true); }},
        {"CzekajZwolnij", [] { fmCzekajObliczenia::CzekajZwolnij(); }},
    };
    // The routines run one after another with no reset between them. The accessors are checked
    // after each, so a routine that leaves a window behind is named by the trace.
    for (const auto &[nazwa, routine] : routines) {
        SCOPED_TRACE(nazwa);
        routine();
        EXPECT_EQ(PleaseWait::PleaseWaitFrm(), nullptr);
        EXPECT_EQ(PleaseWait2::PleaseWait2Frm(), nullptr);
        EXPECT_EQ(fmCzekajObliczenia::frmCzekajObliczenia(), nullptr);
    }
    // With no window a step answers true, meaning "go on", so a loop that breaks on false runs to
    // its end.
    EXPECT_TRUE(PleaseWait2::PleaseWait2Krok(true));
    // True here, where the windows' side is registered but no window is open; with that side
    // emptied, the next test expects false.
    EXPECT_TRUE(fmCzekajObliczenia::CzekajUkryj());
    EXPECT_TRUE(dialogs->records().isEmpty());
    EXPECT_EQ(ui::ScreenCursor::shape(), Qt::ArrowCursor);
}

// A process that links the engine without its windows (the administrator's
// command): the routines the engine calls open nothing and report no window,
// and the exception log names no form; the windows' side, filled again,
// shows them as before.
TEST_F(OknaOczekiwania, WithoutTheWindowsSideTheEngineOpensNothing)
{
    // The windows' side is filled again however the case ends.
    struct Przywroc {
        // A failed ASSERT returns from the test body at once, so the restoring is left to a
        // destructor. Registration also runs in the middle of the test and so has to bear being
        // repeated.
        ~Przywroc() { ZarejestrujOknaRdzenia(); }
    } przywroc;
    // The empty arguments take the windows' side away from all three modules. The fixture does not
    // put it back, so without the guard above later tests would run without windows.
    PleaseWait::UstawOkno({});
    fmCzekajObliczenia::UstawOkno({});
    Appex::UstawOkna({});
    // Stays open through the whole test, so that its name can be looked for once the windows' side
    // is back.
    QWidget forma;
    forma.setObjectName(QStringLiteral("frmOtwarta"));
    forma.show();
    const std::pair<const char *, std::function<void()>> routines[] = {
        {"PleaseWaitPokaz(true)", [] { PleaseWait::PleaseWaitPokaz(true, 10); }},
        {"PleaseWaitKrok", [] { PleaseWait::PleaseWaitKrok(true); }},
        {"PleaseWaitInfo", [] { PleaseWait::PleaseWaitInfo(QStringLiteral("x"), true); }},
        {"Zakres", [] { const PleaseWait::Zakres zakres(10); }},
        {"ZwolnijOknaPostepu", [] { PleaseWait::ZwolnijOknaPostepu(); }},
        {"CzekajPokaz", [] { EXPECT_FALSE(fmCzekajObliczenia::CzekajPokaz(QStringLiteral("x"))); }},
        {"CzekajUkryj", [] { EXPECT_FALSE(fmCzekajObliczenia::CzekajUkryj()); }},
        {"Czekanie", [] { const fmCzekajObliczenia::Czekanie czekanie(QStringLiteral("x")); }},
    };
    for (const auto &[nazwa, routine] : routines) {
        SCOPED_TRACE(nazwa);
        routine();
        EXPECT_EQ(PleaseWait::PleaseWaitFrm(), nullptr);
        EXPECT_EQ(fmCzekajObliczenia::frmCzekajObliczenia(), nullptr);
        EXPECT_EQ(ui::ScreenCursor::shape(), Qt::ArrowCursor);
    }
    // The heading is expected even with nobody to list the forms.
    EXPECT_TRUE(Appex::CreatedFormsAndModules().startsWith(QStringLiteral("Created forms:\r\n")));
    EXPECT_EQ(Appex::ActiveControlInfo(), QString());

    // Called here and not left to the guard, because the rest of the test needs the windows.
    ZarejestrujOknaRdzenia();
    EXPECT_TRUE(Appex::CreatedFormsAndModules().contains(QStringLiteral("frmOtwarta")));
    {
        // The braces end the guard's life, and the window must be gone right after them.
        const PleaseWait::Zakres zakres(10);
        ASSERT_NE(PleaseWait::PleaseWaitFrm(), nullptr);
        EXPECT_TRUE(PleaseWait::PleaseWaitFrm()->isVisible());
    }
    EXPECT_EQ(PleaseWait::PleaseWaitFrm(), nullptr);
    {
        const fmCzekajObliczenia::Czekanie czekanie(QStringLiteral("Liczę"));
        ASSERT_NE(fmCzekajObliczenia::frmCzekajObliczenia(), nullptr);
        EXPECT_TRUE(fmCzekajObliczenia::frmCzekajObliczenia()->isVisible());
    }
    // This guard only hides its window: the accessor still gives an object, which is why it can be
    // dereferenced here and why CzekajZwolnij follows.
    EXPECT_FALSE(fmCzekajObliczenia::frmCzekajObliczenia()->isVisible());
    fmCzekajObliczenia::CzekajZwolnij();
}

TEST_F(OknaOczekiwania, SimpleWindowShownAgainKeepsItsBarAndHidingPutsTheCursorBack)
{
    // The numbers are the maximum 50, the minimum 10, the step 5 and the starting position 20, as
    // the checks below read them back.
    PleaseWait::PleaseWaitPokaz(true, 50, 10, 5, 20, false, true);
    TPleaseWaitFrm *okno = PleaseWait::PleaseWaitFrm();
    ASSERT_NE(okno, nullptr);
    EXPECT_TRUE(okno->isVisible());
    EXPECT_TRUE(okno->windowFlags() & Qt::WindowStaysOnTopHint);
    PleaseWait::PleaseWaitKrok(false);
    PleaseWait::PleaseWaitInfo(QStringLiteral("Przeliczanie sum"), false);

    // The window is already open, so this other range must be ignored: the bar keeps 10 to 50 with
    // step 5, and its position stays at 20 + 5 = 25 after the single step above.
    PleaseWait::PleaseWaitPokaz(true, 100, 0, 1, 0);
    ASSERT_EQ(PleaseWait::PleaseWaitFrm(), okno);
    EXPECT_EQ(okno->pbWait()->minimum(), 10);
    EXPECT_EQ(okno->pbWait()->maximum(), 50);
    EXPECT_EQ(okno->pbWait()->krok(), 5);
    EXPECT_EQ(okno->pbWait()->pozycja(), 25);
    // The window puts a space in front of the text it is given.
    EXPECT_EQ(okno->lblInfo()->text(), QStringLiteral(" Przeliczanie sum"));
    EXPECT_EQ(ui::ScreenCursor::shape(), Qt::WaitCursor);

    // Hiding drops the window altogether, so the accessor gives null. This closing call accounts
    // for the one beep.
    PleaseWait::PleaseWaitPokaz(false, 100, 0, 1, 0, true);
    EXPECT_EQ(PleaseWait::PleaseWaitFrm(), nullptr);
    EXPECT_EQ(ui::ScreenCursor::shape(), Qt::ArrowCursor);
    EXPECT_EQ(dialogs->beeps(), 1);
}

TEST_F(OknaOczekiwania, ProgressWindowGivesTheOwnerBackExactlyWhatItHad)
{
    // The owner is on the stack and the widgets below are its children, so they are destroyed with
    // it.
    QWidget forma;
    auto *zapisz = new QPushButton(QStringLiteral("Zapisz"), &forma);
    auto *zamknij = new QPushButton(QStringLiteral("Zamknij"), &forma);
    zamknij->setEnabled(false);   // disabled before the work
    auto *panel = new QWidget(&forma);
    auto *wPanelu = new QLineEdit(panel);
    // Disabled one level further down: giving the panel back must not enable a field that was
    // already off inside it.
    wPanelu->setEnabled(false);
    auto *status = new QStatusBar(&forma);
    // The progress window writes over this message while it works and has to put it back when
    // released.
    status->showMessage(QStringLiteral("Gotowy"));

    // Creating the window and showing it are separate calls; the status bar and the owner are
    // handed over in the first.
    PleaseWait2::PleaseWait2Utworz(status, &forma);
    PleaseWait2::PleaseWait2Wyswietl();
    EXPECT_EQ(ui::ScreenCursor::shape(), Qt::WaitCursor);
    for (QWidget *w : {static_cast<QWidget *>(zapisz), static_cast<QWidget *>(zamknij), panel,
                       static_cast<QWidget *>(status)})
        EXPECT_FALSE(w->isEnabled());
    // The comment is trimmed at both ends, and the status bar gets the same trimmed text behind a
    // fixed prefix.
    PleaseWait2::PleaseWait2Komentarz(QStringLiteral("  Przenoszenie danych  "));
    EXPECT_EQ(PleaseWait2::PleaseWait2Frm()->LabelKomentarz()->text(), QStringLiteral("Przenoszenie danych"));
    EXPECT_EQ(status->currentMessage(), QStringLiteral("Proszę czekać - Przenoszenie danych"));

    PleaseWait2::PleaseWait2Zwolnij(true);
    EXPECT_EQ(PleaseWait2::PleaseWait2Frm(), nullptr);
    EXPECT_TRUE(zapisz->isEnabled());
    // The button was off before the work, so enabling every child alike would fail here and at
    // wPanelu.
    EXPECT_FALSE(zamknij->isEnabled());
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_FALSE(wPanelu->isEnabled());
    EXPECT_TRUE(status->isEnabled());
    EXPECT_EQ(status->currentMessage(), QStringLiteral("Gotowy"));
    EXPECT_EQ(ui::ScreenCursor::shape(), Qt::ArrowCursor);
    EXPECT_EQ(dialogs->beeps(), 1);
}

TEST_F(OknaOczekiwania, ProgressWindowOutlivedByItsOwnerLeavesNothingBehind)
{
    // Held by a pointer so that the owner can be destroyed while the progress window is still up.
    auto forma = std::make_unique<QWidget>();
    new QPushButton(forma.get());
    PleaseWait2::PleaseWait2Utworz(nullptr, forma.get());
    PleaseWait2::PleaseWait2Wyswietl();
    // No release is called: the owner's end alone must clear the accessor and bring the arrow
    // cursor back.
    forma.reset();
    EXPECT_EQ(PleaseWait2::PleaseWait2Frm(), nullptr);
    EXPECT_TRUE(PleaseWait2::PleaseWait2Krok(true));
    EXPECT_EQ(ui::ScreenCursor::shape(), Qt::ArrowCursor);
}

TEST_F(OknaOczekiwania, AnulujAsksAndStopsTheWorkAtItsNextStep)
{
    PleaseWait2::PleaseWait2Utworz();
    PleaseWait2::PleaseWait2Komentarz(QStringLiteral("Przeliczanie sprawozdań"));
    PleaseWait2::PleaseWait2UstawMax(10);
    PleaseWait2::PleaseWait2Wyswietl();
    QPushButton *anuluj = PleaseWait2::PleaseWait2Frm()->ButtonCzyPrzerwac();
    ASSERT_TRUE(anuluj->isVisible());

    // Answers are used up in order: No goes to the click of step 1 and Yes to the click of step 4.
    dialogs->answer(ui::Button::No);
    dialogs->answer(ui::Button::Yes);
    int wykonane = 0;
    // Starts as true, so the check after the loop passes only if step 1 really found the button up
    // again.
    bool wcisnietyPoNie = true;
    for (int i = 0; i < 10; ++i) {
        // The user clicks while the step processes events.
        if (i == 1 || i == 4)
            QTimer::singleShot(0, anuluj, &QPushButton::click);
        // Passing true makes the step process events, so the zero timer set just above fires
        // inside this call and the question is answered before it returns.
        if (!PleaseWait2::PleaseWait2Krok(true))
            break;
        if (i == 1)
            wcisnietyPoNie = anuluj->isChecked();
        ++wykonane;
    }
    // Steps 0..4 ran (the Yes came during step 4); step 5 saw the flag.
    EXPECT_EQ(wykonane, 5);
    EXPECT_FALSE(wcisnietyPoNie);
    EXPECT_TRUE(anuluj->isChecked());
    // The abort is lasting: further steps keep answering false, even one that processes no events.
    EXPECT_FALSE(PleaseWait2::PleaseWait2Krok(false));

    // Pressing again asks nothing more and keeps the button down.
    anuluj->click();
    EXPECT_TRUE(anuluj->isChecked());

    const QList<ui::MessageRequest> pytania = dialogs->messages();
    // Three clicks but two questions, because the click after the Yes asked nothing. The beeps
    // below also number two.
    ASSERT_EQ(pytania.size(), 2);
    // The question is made of the current comment, a line break and the fixed text, so it tells
    // the user which work would be stopped.
    EXPECT_EQ(pytania[0].text, QStringLiteral("Przeliczanie sprawozdań\r\nCzy przerwać?"));
    EXPECT_EQ(pytania[0].caption, QStringLiteral("POTWIERDZENIE"));
    EXPECT_EQ(pytania[0].buttons, (QList<ui::Button>{ui::Button::Yes, ui::Button::No}));
    EXPECT_EQ(dialogs->beeps(), 2);
}

TEST_F(OknaOczekiwania, PercentTextsFollowTheBars)
{
    PleaseWait2::PleaseWait2Utworz();
    TPleaseWait2Frm *okno = PleaseWait2::PleaseWait2Frm();
    // The window is created but not shown, so isVisible() would be false for every child.
    // isHidden() tells whether the label itself is hidden.
    EXPECT_TRUE(okno->ProcentPostepu()->isHidden());
    // The second bar is hidden first, so that showing the percentages has to leave out the label
    // of a bar that is not there.
    PleaseWait2::PleaseWait2SchowajPasek2();
    PleaseWait2::PleaseWait2PokazProcenty();
    EXPECT_FALSE(okno->ProcentPostepu()->isHidden());
    EXPECT_TRUE(okno->ProcentPostepu2()->isHidden());

    // With a maximum of 3 the steps give 1/3, 2/3 and 3/3. The texts are rounded, not cut: 66.67
    // becomes 67%.
    PleaseWait2::PleaseWait2UstawMax(3);
    QStringList procenty;
    for (int i = 0; i < 3; ++i) {
        PleaseWait2::PleaseWait2Krok(false);
        procenty << okno->ProcentPostepu()->text();
    }
    EXPECT_EQ(procenty, (QStringList{QStringLiteral("33%"), QStringLiteral("67%"), QStringLiteral("100%")}));

    // A maximum of 0 leaves nothing to divide by; a step must still give "0%".
    PleaseWait2::PleaseWait2UstawMax(0);
    PleaseWait2::PleaseWait2Krok(false);
    EXPECT_EQ(okno->ProcentPostepu()->text(), QStringLiteral("0%"));
}

TEST_F(OknaOczekiwania, AbortPanelAndBarsChangeTheWindowsHeight)
{
    PleaseWait2::PleaseWait2Utworz();
    TPleaseWait2Frm *okno = PleaseWait2::PleaseWait2Frm();
    EXPECT_EQ(okno->height(), 140);
    PleaseWait2::PleaseWait2SchowajCzyPrzerwac();
    // Hiding the abort panel takes 140 - 96 = 44 pixels off, and showing it again must give back
    // exactly as much.
    EXPECT_EQ(okno->height(), 96);
    EXPECT_TRUE(okno->PanelCzyPrzerwac()->isHidden());
    PleaseWait2::PleaseWait2PokazCzyPrzerwac();
    EXPECT_EQ(okno->height(), 140);
    PleaseWait2::PleaseWait2SchowajPaski();
    EXPECT_TRUE(okno->PanelProgBar()->isHidden());
    PleaseWait2::PleaseWait2PokazPaski();
    EXPECT_FALSE(okno->PanelProgBar()->isHidden());
}

TEST(Kontrolki, PodrzedneSwitchEveryDescendant)
{
    QWidget forma;
    auto *panel = new QWidget(&forma);
    auto *edycja = new QLineEdit(panel);
    ZDutils::DisablePodrzedne(&forma);
    // Only the descendants are switched; the widget passed in stays enabled.
    EXPECT_TRUE(forma.isEnabled());
    // isEnabled() is also false for a child of a disabled parent. This attribute is set only on a
    // widget disabled in its own right, so it proves that the field inside the panel was switched
    // too.
    EXPECT_TRUE(panel->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_TRUE(edycja->testAttribute(Qt::WA_ForceDisabled));
    ZDutils::EnablePodrzedne(&forma);
    EXPECT_TRUE(edycja->isEnabled());
    EXPECT_TRUE(panel->isEnabled());
}

// Each wait window goes with the scope that showed it, whether the scope
// returns or throws; a window shown by an outer scope outlives an inner one.
TEST_F(OknaOczekiwania, ScopeGuardsHideTheirWindowOnEveryWayOut)
{
    // One row for each wait window, so that the same two rounds below run for all three.
    struct Okno {
        const char *nazwa;
        std::function<void()> zakres;      // one scope that shows the window and throws
        std::function<void()> zewnetrzny;  // shows the window outside any scope
        // Takes down the window that zewnetrzny put up, since no guard will.
        std::function<void()> sprzataj;
        // Differs by window: for two of them it is enough that the window exists, while the third
        // outlives its hiding and must be asked whether it is visible.
        std::function<bool()> widoczne;
    };
    const Okno okna[] = {
        {"PleaseWait",
         [] {
             // The stage closes and reopens the window inside the guard. With no window before,
             // the guard must still remove the reopened one; with an outer window, one must still
             // be there after the throw.
             const PleaseWait::Zakres z(10);
             PleaseWait::PleaseWaitPokaz(false);   // a stage shows its own bar again
             PleaseWait::PleaseWaitPokaz(true, 5);
             throw std::runtime_error("x");
         },
         [] { PleaseWait::PleaseWaitPokaz(true); }, [] { PleaseWait::PleaseWaitPokaz(false); },
         [] { return PleaseWait::PleaseWaitFrm() != nullptr; }},
        {"PleaseWait2",
         [] {
             // The outer round only creates this window and never shows it, so its row tests
             // existence and not visibility.
             const PleaseWait2::Zakres z;
             PleaseWait2::PleaseWait2Wyswietl();
             throw std::runtime_error("x");
         },
         [] { PleaseWait2::PleaseWait2Utworz(); }, [] { PleaseWait2::PleaseWait2Zwolnij(false); },
         [] { return PleaseWait2::PleaseWait2Frm() != nullptr; }},
        {"CzekajObliczenia",
         [] {
             const fmCzekajObliczenia::Czekanie z(QStringLiteral("Liczę."));
             throw std::runtime_error("x");
         },
         [] { fmCzekajObliczenia::CzekajPokaz(QString()); }, [] { fmCzekajObliczenia::CzekajUkryj(); },
         [] {
             // The window object remains after the first round, so a check for null alone would
             // report it as still shown.
             const TfrmCzekajObliczenia *o = fmCzekajObliczenia::frmCzekajObliczenia();
             return o && o->isVisible();
         }},
    };
    for (const Okno &o : okna) {
        SCOPED_TRACE(o.nazwa);
        // First round: nothing was shown beforehand, so the exception must take the window away
        // with the scope.
        EXPECT_THROW(o.zakres(), std::runtime_error);
        EXPECT_FALSE(o.widoczne());
        // An outer window stays through an inner scope.
        o.zewnetrzny();
        // Second round: the window was there before the scope, so the same throw must leave it.
        EXPECT_THROW(o.zakres(), std::runtime_error);
        EXPECT_TRUE(o.widoczne());
        o.sprzataj();
        EXPECT_FALSE(o.widoczne());
    }
    // After shows and hides, nested and cut short by exceptions, the cursor must be back to the
    // arrow.
    EXPECT_EQ(ui::ScreenCursor::shape(), Qt::ArrowCursor);
    fmCzekajObliczenia::CzekajZwolnij();
}
