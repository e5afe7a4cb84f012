// The program's message box: one flag word in, caption, icon, buttons and
// default out, and the pressed button back as the program's code; once over
// the visible main window (message box) and once before it is shown
// (standard message dialog).
#include "../ScriptedUi.h"
#include "core/ZDutils/Komunikat.h"

#include <QWidget>

using ui::Button;
using ui::Icon;
namespace W = ZDutils::KomunikatWynik;

namespace {

// What the user sees and does in one mode.
struct Widok {
    bool pokazany = true;                 // false: the box cannot be shown at all
    QString tytul;                        // "" = the application title
    Icon ikona = Icon::None;
    QList<Button> przyciski;
    Button domyslny = Button::NoButton;
    Button odpowiedz = Button::NoButton;  // what the user presses (NoButton: closes the box)
    quint32 wynik = W::Brak;
    ui::Modality modalnosc = ui::Modality::Application;
    bool naWierzchu = false;
};

struct Przypadek {
    quint32 flagi;
    Widok skrzynka;   // main window visible
    Widok dialog;     // main window not (yet) visible
};

const QList<Button> OK{Button::Ok};
const QList<Button> TAK_NIE{Button::Yes, Button::No};
const QList<Button> TAK_NIE_OK_ANULUJ{Button::Yes, Button::No, Button::Ok, Button::Cancel};
const QList<Button> PRZERWIJ_PONOW_IGNORUJ{Button::Abort, Button::Retry, Button::Ignore};

const Przypadek przypadki[] = {
    // no caption bit: the application title, no icon, OK
    {0x0, {true, "", Icon::None, OK, Button::Ok, Button::Ok, W::Ok},
          {true, "", Icon::None, OK, Button::Ok, Button::Ok, W::Ok}},
    // two caption bits: the lowest wins
    {0x3, {true, "OSTRZEŻENIE", Icon::Warning, OK, Button::Ok, Button::Ok, W::Ok},
          {true, "OSTRZEŻENIE", Icon::Warning, OK, Button::Ok, Button::Ok, W::Ok}},
    {0x14, {true, "INFORMACJA", Icon::Information, OK, Button::Ok, Button::Ok, W::Ok},
           {true, "INFORMACJA", Icon::Information, OK, Button::Ok, Button::Ok, W::Ok}},
    {0x22, {true, "BŁĄD", Icon::Error, TAK_NIE, Button::Yes, Button::No, W::Nie},
           {true, "BŁĄD", Icon::Error, TAK_NIE, Button::Yes, Button::No, W::Nie}},
    {0x28, {true, "POTWIERDZENIE", Icon::Question, TAK_NIE, Button::Yes, Button::Yes, W::Tak},
           {true, "POTWIERDZENIE", Icon::Question, TAK_NIE, Button::Yes, Button::Yes, W::Tak}},
    // Yes/No + OK/Cancel: codes 4 + 1 = 5 make Retry/Cancel over the main
    // window; before it the union of both sets, OK the default
    {0x60, {true, "", Icon::None, {Button::Retry, Button::Cancel}, Button::Retry, Button::Retry, W::Ponow},
           {true, "", Icon::None, TAK_NIE_OK_ANULUJ, Button::Ok, Button::Ok, W::Ok}},
    // No pre-selected only over the main window; closing without a button:
    // nothing recognised there, Cancel before it
    {0x828, {true, "POTWIERDZENIE", Icon::Question, TAK_NIE, Button::No, Button::NoButton, W::Brak},
            {true, "POTWIERDZENIE", Icon::Question, TAK_NIE, Button::Yes, Button::NoButton, W::Anuluj}},
    {0x821, {true, "OSTRZEŻENIE", Icon::Warning, TAK_NIE, Button::No, Button::Yes, W::Tak},
            {true, "OSTRZEŻENIE", Icon::Warning, TAK_NIE, Button::Yes, Button::Yes, W::Tak}},
    {0x1202, {true, "BŁĄD", Icon::Error, PRZERWIJ_PONOW_IGNORUJ, Button::Ignore, Button::Ignore, W::Ignoruj},
             {true, "BŁĄD", Icon::Error, PRZERWIJ_PONOW_IGNORUJ, Button::Retry, Button::Abort, W::Przerwij}},
    // a default beyond the buttons: the first one
    {0x2084, {true, "INFORMACJA", Icon::Information, {Button::Yes, Button::No, Button::Cancel}, Button::Yes,
              Button::Cancel, W::Anuluj},
             {true, "INFORMACJA", Icon::Information, {Button::Yes, Button::No, Button::Cancel}, Button::Yes,
              Button::Cancel, W::Anuluj}},
    // 4 + 1 + 3 = 8 is no button set: the box fails
    {0xE0, {false, "", Icon::None, {}, Button::NoButton, Button::NoButton, W::Brak},
           {true, "", Icon::None, TAK_NIE_OK_ANULUJ, Button::Ok, Button::Cancel, W::Anuluj}},
    // 4 + 2 = 6: Cancel, Try again, Continue; only Cancel has a code
    {0x220, {true, "", Icon::None, {Button::Cancel, Button::TryAgain, Button::Continue}, Button::Cancel,
             Button::TryAgain, W::Brak},
            {true, "", Icon::None, {Button::Yes, Button::No, Button::Abort, Button::Retry, Button::Ignore},
             Button::Yes, Button::Ignore, W::Ignoruj}},
    // the reporter's fallback: system-modal error
    {0x4002, {true, "BŁĄD", Icon::Error, OK, Button::Ok, Button::Ok, W::Ok, ui::Modality::System, true},
             {true, "BŁĄD", Icon::Error, OK, Button::Ok, Button::Ok, W::Ok}},
    {0x30004, {true, "INFORMACJA", Icon::Information, OK, Button::Ok, Button::Ok, W::Ok, ui::Modality::Task, true},
              {true, "INFORMACJA", Icon::Information, OK, Button::Ok, Button::Ok, W::Ok}},
    {0x40108, {true, "POTWIERDZENIE", Icon::Question, {Button::Retry, Button::Cancel}, Button::Retry,
               Button::Cancel, W::Anuluj},
              {true, "POTWIERDZENIE", Icon::Question, {Button::Cancel, Button::Retry}, Button::Retry,
               Button::Cancel, W::Anuluj}},
};

class KomunikatX : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        glowne = std::make_unique<QWidget>();
        glowne->setObjectName(QStringLiteral("MainForm"));
        ui::setMainWindow(glowne.get());
    }
    void TearDown() override
    {
        glowne.reset();
        ScriptedUi::TearDown();
    }

    void sprawdz(const Przypadek &p, const Widok &w, bool widoczne)
    {
        SCOPED_TRACE(QStringLiteral("flagi 0x%1, %2").arg(p.flagi, 0, 16)
                         .arg(widoczne ? QStringLiteral("okno główne widoczne") : QStringLiteral("przed oknem głównym"))
                         .toStdString());
        dialogs->clear();
        dialogs->answer(w.odpowiedz);
        EXPECT_EQ(ZDutils::KomunikatX(QStringLiteral("Treść\r\nkomunikatu"), p.flagi), w.wynik);
        const QList<ui::MessageRequest> shown = dialogs->messages();
        if (!w.pokazany) {
            EXPECT_TRUE(shown.isEmpty());
            return;
        }
        ASSERT_EQ(shown.size(), 1);
        const ui::MessageRequest &r = shown.first();
        EXPECT_EQ(r.text, QStringLiteral("Treść\r\nkomunikatu"));
        EXPECT_EQ(r.caption, w.tytul.isEmpty() ? tytulAplikacji() : w.tytul);
        EXPECT_EQ(r.icon, w.ikona);
        EXPECT_EQ(r.buttons, w.przyciski);
        EXPECT_EQ(r.defaultButton, w.domyslny);
        EXPECT_EQ(r.modality, w.modalnosc);
        EXPECT_EQ(r.stayOnTop, w.naWierzchu);
        // Before the main window the standard message dialog of the caption's kind is used.
        EXPECT_EQ(r.kind.has_value(), !widoczne);
    }

    std::unique_ptr<QWidget> glowne;
};

} // namespace

TEST_F(KomunikatX, FlagWordOverTheVisibleMainWindow)
{
    glowne->show();
    for (const Przypadek &p : przypadki)
        sprawdz(p, p.skrzynka, true);
}

TEST_F(KomunikatX, FlagWordBeforeTheMainWindowIsShown)
{
    // Registered but hidden (start-up, shutdown), and not registered at all.
    for (const Przypadek &p : przypadki)
        sprawdz(p, p.dialog, false);
    ui::setMainWindow(nullptr);
    for (const Przypadek &p : przypadki)
        sprawdz(p, p.dialog, false);
}

TEST_F(KomunikatX, SignalSoundsBeforeTheBoxInBothModes)
{
    using Shown = ui::ScriptedDialogService::Shown;
    for (bool widoczne : {true, false}) {
        glowne->setVisible(widoczne);
        dialogs->clear();
        ZDutils::KomunikatX(QStringLiteral("Czy przerwać?"), 0x44028);
        ASSERT_EQ(dialogs->records().size(), 2);
        EXPECT_EQ(dialogs->records()[0].shown, Shown::Beep);
        EXPECT_EQ(dialogs->records()[1].shown, Shown::Message);

        dialogs->clear();
        ZDutils::KomunikatX(QStringLiteral("Czy przerwać?"), 0x4028);
        EXPECT_EQ(dialogs->beeps(), 0);
    }
}
