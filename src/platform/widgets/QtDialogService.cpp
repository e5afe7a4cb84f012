/*
 * Turns the program's dialog requests into Qt dialogs and their outcome back into the program's
 * own values. Each dialog is placed over activeWindow() and holds up the caller until it is
 * closed. Message boxes translate buttons in both directions, while the text, file and folder
 * dialogs give nullopt on cancel. No state is kept between calls.
 */
#include "platform/widgets/QtDialogService.h"

#include "platform/widgets/AktywneOkno.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHash>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Buttons Qt knows; the rest are added with a role.
QMessageBox::StandardButton qtStandard(Button b)
{
    switch (b) {
    case Button::Ok: return QMessageBox::Ok;
    case Button::Cancel: return QMessageBox::Cancel;
    case Button::Yes: return QMessageBox::Yes;
    case Button::No: return QMessageBox::No;
    case Button::Abort: return QMessageBox::Abort;
    case Button::Retry: return QMessageBox::Retry;
    case Button::Ignore: return QMessageBox::Ignore;
    case Button::NoToAll: return QMessageBox::NoToAll;
    case Button::YesToAll: return QMessageBox::YesToAll;
    case Button::Help: return QMessageBox::Help;
    case Button::Close: return QMessageBox::Close;
    default: break;
    }
    // NoButton tells showMessage() to add the button by its text and customRole() instead.
    return QMessageBox::NoButton;
}

// The role guides where the button is placed. The click is traced by widget and not by role, so
// TryAgain and Continue can share AcceptRole.
QMessageBox::ButtonRole customRole(Button b)
{
    switch (b) {
    case Button::TryAgain: return QMessageBox::AcceptRole;
    case Button::Continue: return QMessageBox::AcceptRole;
    case Button::All: return QMessageBox::YesRole;
    default: break;
    }
    return QMessageBox::ActionRole;
}

// Message texts come with CR LF line breaks; a label shows LF.
QString displayText(const QString &text)
{
    QString t = text;
    // The pairs go first: replacing single CRs before them would turn each CR LF into two line
    // breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace

Button QtDialogService::showMessage(const MessageRequest &request)
{
    QMessageBox box(activeWindow());
    box.setWindowTitle(request.caption);
    // Qt would otherwise guess the format, and a message holding tags could be shown as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(request.text));
    box.setIcon(qtIcon(request.icon));
    // byWidget turns the clicked widget back into a Button; byButton spots repeated buttons and
    // finds the default and escape ones.
    QHash<QAbstractButton *, Button> byWidget;
    QHash<Button, QPushButton *> byButton;
    for (Button b : request.buttons) {
        if (byButton.contains(b))
            continue;
        QPushButton *pb = nullptr;
        const QMessageBox::StandardButton sb = qtStandard(b);
        if (sb != QMessageBox::NoButton) {
            pb = box.addButton(sb);
            // The program's own caption replaces Qt's, so the wording does not depend on a
            // translation of the toolkit.
            pb->setText(buttonText(b));
        } else {
            pb = box.addButton(buttonText(b), customRole(b));
        }
        byWidget.insert(pb, b);
        byButton.insert(b, pb);
    }
    // A button that was not added looks up as null, and the choice of default is then left to Qt.
    if (QPushButton *def = byButton.value(request.defaultButton))
        box.setDefaultButton(def);
    if (QPushButton *esc = byButton.value(request.escapeButton))
        box.setEscapeButton(esc);
    // A short text makes a narrow box: room for its whole title beside the
    // title bar's icon and buttons (a window manager's title font is often larger).
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        // A caption 200 pixels wide asks for 200 * 5 / 4 + 140 = 390: a quarter more for a larger
        // title font, and a fixed 140 for the icon and buttons.
        const int title = QFontMetrics(QApplication::font()).horizontalAdvance(request.caption) * 5 / 4 + 140;
        // The spacer spans every column in a new bottom row, so it sets a least width for the
        // whole box. The layout takes ownership of it.
        grid->addItem(new QSpacerItem(title, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.setWindowModality(Qt::ApplicationModal);
    if (request.stayOnTop || request.modality == Modality::System)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Window flags are settled before this call, since changing one on a visible window hides it.
    box.exec();
    // When no known button was clicked, the caller gets NoButton.
    return byWidget.value(box.clickedButton(), Button::NoButton);
}

std::optional<QString> QtDialogService::showTextPrompt(const TextPromptRequest &request)
{
    // The buttons carry the program's own texts: without a translation of
    // the toolkit they would read "Cancel".
    QInputDialog dialog(activeWindow());
    dialog.setWindowTitle(request.caption);
    dialog.setLabelText(request.label);
    dialog.setTextEchoMode(request.password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(request.text);
    dialog.setOkButtonText(buttonText(Button::Ok));
    dialog.setCancelButtonText(buttonText(Button::Cancel));
    // QInputDialog offers no access to its inner widgets, so they are looked up among its
    // children, after the setters above have made it build them. If one is not found, only its
    // hint is lost.
    if (auto *edit = dialog.findChild<QLineEdit *>())
        edit->setToolTip(request.textHint);
    if (auto *przyciski = dialog.findChild<QDialogButtonBox *>()) {
        if (QPushButton *ok = przyciski->button(QDialogButtonBox::Ok))
            ok->setToolTip(request.okHint);
        if (QPushButton *anuluj = przyciski->button(QDialogButtonBox::Cancel))
            anuluj->setToolTip(request.cancelHint);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted empty text comes back as an empty string, which differs from the nullopt of a
    // cancel.
    return dialog.textValue();
}

std::optional<QString> QtDialogService::showOpenFileName(const FileRequest &request)
{
    QString start = request.directory;
    // Directory "/dane" and name "a.xml" give "/dane/a.xml". Without a directory the name goes
    // alone, since a leading slash would point at the root.
    if (!request.fileName.isEmpty())
        start = start.isEmpty() ? request.fileName : start + QLatin1Char('/') + request.fileName;
    const QString name = QFileDialog::getOpenFileName(activeWindow(), request.caption, start, request.filter);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> QtDialogService::showSaveFileName(const FileRequest &request)
{
    // A dialog object is used because the static getSaveFileName() takes no default suffix. With
    // the suffix "xml", a typed "raport" becomes "raport.xml".
    QFileDialog dialog(activeWindow(), request.caption, request.directory, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogService::showFolderName(const FolderRequest &request)
{
    const QString folder = QFileDialog::getExistingDirectory(activeWindow(), request.caption, request.directory);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

void QtDialogService::doBeep()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

} // namespace ui
