// The dialog service: the scripted implementation used by every headless
// workflow test, and the Qt implementation's mapping onto QMessageBox.
#include "platform/ui/DialogService.h"
#include "platform/widgets/QtDialogService.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using ui::Button;
using ui::DialogKind;

namespace {

// Builds the question request these tests share. Button order is the caller's and matters, because
// tests read the last or the first button from it. The escape button is left at the request's own
// default.
ui::MessageRequest pytanie(QList<Button> buttons, Button def)
{
    ui::MessageRequest r;
    r.caption = QStringLiteral("POTWIERDZENIE");
    r.text = QStringLiteral("Czy kontynuować?");
    r.icon = ui::Icon::Question;
    r.buttons = std::move(buttons);
    r.defaultButton = def;
    return r;
}

} // namespace

// Queues one fixed button, one computed button and one text, then asks three questions in that
// order, so each answer must come out at the matching call.
TEST(ScriptedDialogService, AnswersInQueuedOrderAndRecordsWhatWasShown)
{
    auto service = std::make_shared<ui::ScriptedDialogService>();
    ui::DialogServiceOverride scope(service);
    service->answer(Button::No);
    // The answer is computed from the request at the time of asking. The second question offers
    // Yes and No, shown in that order, so the last button is No.
    service->answerWith([](const ui::MessageRequest &r) { return r.buttons.last(); });
    service->answerText(QStringLiteral("tajne"));

    // The default here is Yes, so a result of No must come from the queue and not from the
    // default.
    EXPECT_EQ(ui::dialogs().messageBox(pytanie({Button::Yes, Button::No}, Button::Yes)), Button::No);
    EXPECT_EQ(ui::dialogs().messageDialog(DialogKind::Warning, QStringLiteral("Uwaga"), Button::Yes | Button::No),
              Button::No);
    EXPECT_EQ(ui::dialogs().passwordPrompt(QStringLiteral("Hasło"), QStringLiteral("Podaj hasło:")),
              std::optional<QString>(QStringLiteral("tajne")));
    ui::dialogs().beep();

    // Three questions and the beep make four records, while texts() is expected to list just the
    // three questions, since a beep has no text.
    ASSERT_EQ(service->records().size(), 4);
    EXPECT_EQ(service->texts(), (QStringList{QStringLiteral("Czy kontynuować?"), QStringLiteral("Uwaga"),
                                             QStringLiteral("Podaj hasło:")}));
    EXPECT_TRUE(service->records()[2].prompt.password);
    EXPECT_EQ(service->records()[3].shown, ui::ScriptedDialogService::Shown::Beep);
    // The beep must neither use up an answer nor count as an unscripted question.
    EXPECT_EQ(service->pendingAnswers(), 0);
    EXPECT_EQ(service->unscripted(), 0);
}

// With nothing queued, a message box answers as Enter would and a prompt as if cancelled, and each
// such call is counted.
TEST(ScriptedDialogService, UnscriptedQuestionsPressEnterAndPromptsAreCancelled)
{
    auto service = std::make_shared<ui::ScriptedDialogService>();
    ui::DialogServiceOverride scope(service);

    // No is both the default and the second button, so this tells "take the default" apart from
    // "take the first button".
    EXPECT_EQ(ui::dialogs().messageBox(pytanie({Button::Yes, Button::No}, Button::No)), Button::No);
    // Without a default button the first one listed is taken, here Retry.
    EXPECT_EQ(ui::dialogs().messageBox(pytanie({Button::Retry, Button::Cancel}, Button::NoButton)), Button::Retry);
    EXPECT_EQ(ui::dialogs().textPrompt({}), std::nullopt);
    EXPECT_EQ(ui::dialogs().openFileName({}), std::nullopt);
    EXPECT_EQ(service->unscripted(), 4);
}

// Folder and file answers are kept apart by kind but counted together.
TEST(ScriptedDialogService, FolderChooserAnswersFromItsOwnQueueAndIsRecorded)
{
    auto service = std::make_shared<ui::ScriptedDialogService>();
    ui::DialogServiceOverride scope(service);
    // A file answer queued first must not be taken by the folder chooser.
    service->answerFile(QStringLiteral("/dane/plik.xml"));
    service->answerFolder(QStringLiteral("/dane/wybrany"));
    // A queued nullopt is a scripted cancel. It returns the same as an empty queue but is not
    // counted as unscripted, which is why three folder calls end with a count of 1.
    service->answerFolder(std::nullopt);
    // One file answer plus two folder answers.
    EXPECT_EQ(service->pendingAnswers(), 3);

    const ui::FolderRequest request{QStringLiteral("Wybierz folder"), QStringLiteral("/dane")};
    EXPECT_EQ(ui::dialogs().folderName(request), std::optional<QString>(QStringLiteral("/dane/wybrany")));
    EXPECT_EQ(ui::dialogs().folderName(request), std::nullopt);   // cancelled
    EXPECT_EQ(ui::dialogs().folderName(request), std::nullopt);   // nothing queued: cancelled
    // The file answer, queued before the folder ones, is still there after three folder calls.
    EXPECT_EQ(ui::dialogs().openFileName({}), std::optional<QString>(QStringLiteral("/dane/plik.xml")));

    ASSERT_EQ(service->records().size(), 4);
    for (int i = 0; i < 3; ++i) {
        const auto &r = service->records()[i];
        EXPECT_EQ(r.shown, ui::ScriptedDialogService::Shown::Folder);
        EXPECT_EQ(r.folder.caption, QStringLiteral("Wybierz folder"));
        EXPECT_EQ(r.folder.directory, QStringLiteral("/dane"));
    }
    EXPECT_EQ(service->records()[0].textAnswer, std::optional<QString>(QStringLiteral("/dane/wybrany")));
    EXPECT_EQ(service->records()[1].textAnswer, std::nullopt);
    EXPECT_EQ(service->unscripted(), 1);
    EXPECT_EQ(service->pendingAnswers(), 0);
    // Folder and file choosers leave records but add nothing to texts().
    EXPECT_TRUE(service->texts().isEmpty());

    service->answerFolder(QStringLiteral("/x"));
    service->clear();
    EXPECT_EQ(service->pendingAnswers(), 0);
}

// messageDialog takes a set of flags without an order, so the service must work out the button
// order, the default and the escape button itself. The table gives the expected result for each
// set.
TEST(DialogService, StandardMessageDialogOrdersButtonsAndChoosesDefaultAndEscape)
{
    struct Case {
        ui::Buttons buttons;
        QList<Button> order;
        Button def;
        Button esc;
    };
    // An empty set becomes a lone Ok. With all four of Yes, No, Ok and Cancel, the default is Ok
    // although Yes is listed first, and Escape means Cancel rather than No. Abort, Retry and
    // Ignore default to Retry and have no escape button.
    const Case cases[] = {
        {Button::Ok, {Button::Ok}, Button::Ok, Button::Ok},
        {{}, {Button::Ok}, Button::Ok, Button::Ok},
        {Button::No | Button::Yes, {Button::Yes, Button::No}, Button::Yes, Button::No},
        {Button::Cancel | Button::Ok | Button::No | Button::Yes, {Button::Yes, Button::No, Button::Ok, Button::Cancel},
         Button::Ok, Button::Cancel},
        {Button::Ignore | Button::Retry | Button::Abort, {Button::Abort, Button::Retry, Button::Ignore}, Button::Retry,
         Button::NoButton},
    };
    auto service = std::make_shared<ui::ScriptedDialogService>();
    ui::DialogServiceOverride scope(service);
    for (const Case &c : cases) {
        // Drops the previous case's record, so that the one message expected below belongs to this
        // case. The dialog's answer is not scripted and is ignored.
        service->clear();
        ui::dialogs().messageDialog(DialogKind::Error, QStringLiteral("x"), c.buttons);
        ASSERT_EQ(service->messages().size(), 1);
        const ui::MessageRequest r = service->messages().first();
        EXPECT_EQ(r.caption, QStringLiteral("BŁĄD"));
        EXPECT_EQ(r.icon, ui::Icon::Error);
        EXPECT_EQ(r.buttons, c.order);
        EXPECT_EQ(r.defaultButton, c.def);
        EXPECT_EQ(r.escapeButton, c.esc);
    }
}

// Compares addresses, so it checks which service object is current and not merely how it behaves.
TEST(DialogService, OverrideRestoresThePreviousService)
{
    auto outer = std::make_shared<ui::ScriptedDialogService>();
    ui::DialogServiceOverride a(outer);
    {
        auto inner = std::make_shared<ui::ScriptedDialogService>();
        // Declared after the inner service, so at the end of the block the override is undone
        // before the local pointer to that service goes.
        ui::DialogServiceOverride b(inner);
        EXPECT_EQ(&ui::dialogs(), inner.get());
    }
    EXPECT_EQ(&ui::dialogs(), outer.get());
}

// The Qt implementation, on a real QMessageBox: the box is found once it is
// open and answered with the keyboard.
class QtMessageBox : public ::testing::Test {
protected:
    // Runs `act` on the modal message box as soon as it is shown.
    static void whenShown(std::function<void(QMessageBox *)> act)
    {
        // A modal box blocks its caller in an event loop of its own, so the reaction has to be
        // armed beforehand and run from a timer inside that loop. A tick that finds no active
        // message box does nothing and the next one looks again.
        auto *timer = new QTimer(qApp);
        timer->setInterval(10);
        // The action is captured by value because this function returns before the timer first
        // fires.
        QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                // Stopped before acting, so that events handled during the action cannot run it a
                // second time. Deletion is deferred because the timer is still emitting its
                // signal.
                timer->stop();
                timer->deleteLater();
                act(box);
            }
        });
        timer->start();
    }
    ui::QtDialogService service;
};

TEST_F(QtMessageBox, EnterPressesTheRequestedDefaultAndButtonsArePolish)
{
    QString title, text;
    QStringList labels;
    whenShown([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton *b : box->buttons())
            labels << b->text();
        // Return is sent to the box itself, so the button pressed is the box's default: No, the
        // second one listed.
        QTest::keyClick(box, Qt::Key_Return);
    });
    ui::MessageRequest r = pytanie({Button::Yes, Button::No}, Button::No);
    // The carriage return must be gone by the time the box shows the text, leaving a plain
    // newline.
    r.text = QStringLiteral("Pierwsza\r\nDruga");
    EXPECT_EQ(service.messageBox(r), Button::No);
    EXPECT_EQ(title, QStringLiteral("POTWIERDZENIE"));
    EXPECT_EQ(text, QStringLiteral("Pierwsza\nDruga"));
    // Sorted so that the comparison does not depend on the order in which the box lists its
    // buttons.
    labels.sort();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Nie"), QStringLiteral("Tak")}));
}

// Yes, No and Cancel are all offered, so Escape has to choose Cancel over No, as in the table of
// the scripted test.
TEST_F(QtMessageBox, EscapePressesTheEscapeButtonOfAStandardDialog)
{
    whenShown([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(service.messageDialog(DialogKind::Confirmation, QStringLiteral("?"), Button::Yes | Button::No | Button::Cancel),
              Button::Cancel);
}

TEST_F(QtMessageBox, ButtonsQtHasNoStandardForAreOfferedAndReported)
{
    whenShown([](QMessageBox *box) {
        for (QAbstractButton *b : box->buttons())
            if (b->text() == QStringLiteral("Kontynuuj"))
                b->click();
    });
    // Cancel is the default, so Continue can be returned only if the click on the button found by
    // its label is reported back.
    EXPECT_EQ(service.messageBox(pytanie({Button::Cancel, Button::TryAgain, Button::Continue}, Button::Cancel)),
              Button::Continue);
}

// The Qt text prompt: the hints of the request are the tooltips of its edit
// and buttons; OK gives the typed text.
TEST(QtTextPrompt, ShowsTheHintsOnItsEditAndButtons)
{
    ui::QtDialogService service;
    QStringList podpowiedzi;
    // A timer of its own, since whenShown reacts to message boxes alone and this prompt is a
    // QInputDialog.
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        auto *edit = dialog->findChild<QLineEdit *>();
        auto *przyciski = dialog->findChild<QDialogButtonBox *>();
        // Closing the dialog lets the blocked textPrompt return, so a missing widget fails the
        // checks below instead of hanging the test.
        if (!edit || !przyciski)
            return dialog->reject();
        // Collected as edit, OK, Cancel, the order of the list compared at the end.
        podpowiedzi << edit->toolTip() << przyciski->button(QDialogButtonBox::Ok)->toolTip()
                    << przyciski->button(QDialogButtonBox::Cancel)->toolTip();
        QTest::keyClicks(edit, QStringLiteral("tajne"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    timer->start();
    ui::TextPromptRequest r;
    r.caption = QStringLiteral("Hasło");
    r.label = QStringLiteral("Podaj hasło");
    r.password = true;
    r.textHint = QStringLiteral("Podaj hasło użytkownika");
    r.okHint = QStringLiteral("Wprowadzenie hasła");
    r.cancelHint = QStringLiteral("Anuluj wprowadzenie hasła");
    EXPECT_EQ(service.textPrompt(r), std::optional<QString>(QStringLiteral("tajne")));
    EXPECT_EQ(podpowiedzi, (QStringList{r.textHint, r.okHint, r.cancelHint}));
}

// The Qt folder chooser on a real QFileDialog: it opens with the caption in
// the starting folder; accepting returns that folder, cancelling nullopt.
TEST(QtFolderChooser, StartsInTheRequestedFolderAndReportsCancel)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ui::QtDialogService service;
    // The same dialog is opened twice, once accepted and once cancelled, with a new timer each
    // time.
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accept" : "cancel");
        QString title, directory;
        auto *timer = new QTimer(qApp);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                title = dialog->windowTitle();
                directory = dialog->directory().absolutePath();
                // QFileDialog redeclares accept() as protected, so it is called through the
                // QDialog base, where it is public. Being virtual, it still runs the file dialog's
                // own version.
                if (accept)
                    static_cast<QDialog *>(dialog)->accept();   // QFileDialog::accept, as OK would
                else
                    dialog->reject();
            }
        });
        timer->start();
        const std::optional<QString> folder = service.folderName({QStringLiteral("Wybierz folder"), tmp.path()});
        EXPECT_EQ(title, QStringLiteral("Wybierz folder"));
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link, which would make equal folders differ as text.
        EXPECT_EQ(QFileInfo(directory).canonicalFilePath(), QFileInfo(tmp.path()).canonicalFilePath());
        if (accept) {
            // Asserted first because the next check dereferences the optional.
            ASSERT_TRUE(folder.has_value());
            EXPECT_EQ(QFileInfo(*folder).canonicalFilePath(), QFileInfo(tmp.path()).canonicalFilePath());
        } else {
            EXPECT_EQ(folder, std::nullopt);
        }
    }
}
