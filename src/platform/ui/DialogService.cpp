/*
 * Completes what a caller left open in a dialog request, then hands it to the virtual show methods
 * of the service in use. dialogs() makes that service on first use and keeps it until
 * installDialogService() swaps it. The service, its factory, the last save folder and the PIN
 * window are function-local statics, so they are shared by the whole program and outlast a change
 * of service.
 */
#include "platform/ui/DialogService.h"

#include "platform/ui/Application.h"
#include "platform/ui/ConsoleDialogService.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ui {

namespace {

std::shared_ptr<DialogService> &installed()
{
    static std::shared_ptr<DialogService> service;
    return service;
}

std::function<std::shared_ptr<DialogService>()> &defaultService()
{
    static std::function<std::shared_ptr<DialogService>()> make;
    return make;
}

// orderedButtons() offers only what this table lists, so a new Button value must be added here or
// message dialogs drop it.
constexpr Button kStandardOrder[] = {
    Button::Yes, Button::No, Button::Ok, Button::Cancel, Button::Abort, Button::Retry,
    Button::Ignore, Button::TryAgain, Button::Continue, Button::All, Button::NoToAll,
    Button::YesToAll, Button::Help, Button::Close,
};

} // namespace

namespace {
QString &ostatniFolderZapisu()
{
    static QString folder;
    return folder;
}
} // namespace

std::optional<QString> DialogService::saveFileName(FileRequest request)
{
    if (request.directory.isEmpty())
        request.directory = ostatniFolderZapisu();
    // Never the folder the program happens to run in: the user's documents
    // (their home folder where there is no documents folder).
    if (request.directory.isEmpty()) {
        const QString dokumenty = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // writableLocation() can name a folder that does not exist, hence the isDir() test before
        // it is used.
        request.directory = !dokumenty.isEmpty() && QFileInfo(dokumenty).isDir() ? dokumenty : QDir::homePath();
    }
    std::optional<QString> plik = showSaveFileName(request);
    // A cancelled or empty answer leaves the remembered folder alone; "/home/x/a.xml" makes it
    // "/home/x".
    if (plik && !plik->isEmpty())
        ostatniFolderZapisu() = QFileInfo(*plik).absolutePath();
    return plik;
}

void DialogService::setLastSaveFolder(const QString &folder)
{
    ostatniFolderZapisu() = folder;
}

Button DialogService::messageBox(MessageRequest request)
{
    if (request.buttons.isEmpty())
        request.buttons = {Button::Ok};
    // A default that is not offered becomes the first button: Yes and No with default Ok gives
    // Yes. NoButton is kept, as it means that Enter presses none.
    if (request.defaultButton != Button::NoButton && !request.buttons.contains(request.defaultButton))
        request.defaultButton = request.buttons.first();
    return showMessage(request);
}

Button DialogService::messageDialog(DialogKind kind, const QString &text, Buttons buttons, Button defaultButton)
{
    MessageRequest request;
    request.kind = kind;
    request.caption = standardCaption(kind);
    request.icon = standardIcon(kind);
    request.text = text;
    request.buttons = orderedButtons(buttons);
    // The fallback to first() below needs at least one entry.
    if (request.buttons.isEmpty())
        request.buttons = {Button::Ok};
    const auto has = [&](Button b) { return request.buttons.contains(b); };
    // A wanted default that is not offered counts as none given. Yes, No and Cancel without a
    // default give Yes here and Cancel for Esc below.
    if (defaultButton != Button::NoButton && has(defaultButton))
        request.defaultButton = defaultButton;
    else if (has(Button::Ok))
        request.defaultButton = Button::Ok;
    else if (has(Button::Yes))
        request.defaultButton = Button::Yes;
    else if (has(Button::Retry))
        request.defaultButton = Button::Retry;
    else
        request.defaultButton = request.buttons.first();
    // With none of these three, as for Abort, Retry and Ignore, escapeButton stays NoButton.
    if (has(Button::Cancel))
        request.escapeButton = Button::Cancel;
    else if (has(Button::No))
        request.escapeButton = Button::No;
    else if (has(Button::Ok))
        request.escapeButton = Button::Ok;
    return showMessage(request);
}

namespace {
DialogService::PinWindow &oknoPin()
{
    static DialogService::PinWindow okno;
    return okno;
}
} // namespace

void DialogService::setPinWindow(PinWindow window)
{
    oknoPin() = std::move(window);
}

std::optional<PinAnswer> DialogService::showSigningPin(const PinRequest &request)
{
    // Calling an empty std::function throws std::bad_function_call, so a window that was never set
    // is caught here and answered as cancelled.
    if (!oknoPin())
        return std::nullopt;
    return oknoPin()(request);
}

std::optional<QString> DialogService::passwordPrompt(const QString &caption, const QString &label)
{
    TextPromptRequest request;
    request.caption = caption;
    request.label = label;
    request.password = true;
    return showTextPrompt(request);
}

QString DialogService::standardCaption(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Warning: return QStringLiteral("OSTRZEŻENIE");
    case DialogKind::Error: return QStringLiteral("BŁĄD");
    case DialogKind::Information: return QStringLiteral("INFORMACJA");
    case DialogKind::Confirmation: return QStringLiteral("POTWIERDZENIE");
    case DialogKind::Custom: break;
    }
    return applicationTitle();
}

Icon DialogService::standardIcon(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Warning: return Icon::Warning;
    case DialogKind::Error: return Icon::Error;
    case DialogKind::Information: return Icon::Information;
    case DialogKind::Confirmation: return Icon::Question;
    case DialogKind::Custom: break;
    }
    return Icon::None;
}

QList<Button> DialogService::orderedButtons(Buttons buttons)
{
    QList<Button> list;
    // Walking the table instead of the set makes the order independent of how the flags were
    // combined: No | Yes gives Yes, No.
    for (Button b : kStandardOrder)
        if (buttons.testFlag(b))
            list.append(b);
    return list;
}

DialogService &dialogs()
{
    // This is a reference to the shared slot, so the assignments below store the service for later
    // calls.
    auto &service = installed();
    if (!service) {
        if (defaultService())
            service = defaultService()();
        else
            service = std::make_shared<ConsoleDialogService>(
                [](const QString &caption, const QString &text) { return caption + QStringLiteral(": ") + text; });
    }
    // Callers should ask again rather than keep this reference, since installDialogService() can
    // release the object behind it.
    return *service;
}

// Takes effect when dialogs() next finds the slot empty; a service already in place stays.
void setDefaultDialogService(std::function<std::shared_ptr<DialogService>()> make)
{
    defaultService() = std::move(make);
}

std::shared_ptr<DialogService> installDialogService(std::shared_ptr<DialogService> service)
{
    // The old service moves out to the caller, who then owns it and can put it back, as
    // DialogServiceOverride does. Before first use it is null, and putting null back makes
    // dialogs() build the default again.
    auto previous = std::move(installed());
    installed() = std::move(service);
    return previous;
}

QString buttonText(Button button)
{
    switch (button) {
    case Button::Ok: return QStringLiteral("OK");
    case Button::Cancel: return QStringLiteral("Anuluj");
    case Button::Yes: return QStringLiteral("Tak");
    case Button::No: return QStringLiteral("Nie");
    case Button::Abort: return QStringLiteral("Przerwij");
    case Button::Retry: return QStringLiteral("Ponów próbę");
    case Button::Ignore: return QStringLiteral("Ignoruj");
    case Button::TryAgain: return QStringLiteral("Spróbuj ponownie");
    case Button::Continue: return QStringLiteral("Kontynuuj");
    case Button::All: return QStringLiteral("Wszystkie");
    case Button::NoToAll: return QStringLiteral("Nie dla wszystkich");
    case Button::YesToAll: return QStringLiteral("Tak dla wszystkich");
    case Button::Help: return QStringLiteral("Pomoc");
    case Button::Close: return QStringLiteral("Zamknij");
    case Button::NoButton: break;
    }
    // Reached for NoButton and for a value that matches no single button.
    return {};
}

} // namespace ui
