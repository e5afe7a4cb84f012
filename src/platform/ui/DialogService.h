#pragma once
// The one door through which the program talks to the user: message boxes,
// the standard message dialogs (error, warning, information, confirmation),
// text and password prompts, file and folder choosers and the audible signal.
//
// Code never opens a QMessageBox or a QFileDialog itself; it asks `ui::dialogs()`.
// The program installs the Qt implementation at start; tests install the
// scripted one (ScriptedDialogService), which answers from a queue and records
// everything it was asked to show, so that workflows run headless.
#include <QFlags>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace ui {

enum class Icon { None, Warning, Error, Information, Question };

// Buttons of message boxes and message dialogs. Bit values so that a set of
// them can be given as `Buttons`.
enum class Button : unsigned {
    NoButton = 0,   // the box was closed without a button (or could not be shown)
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    TryAgain = 0x80,
    Continue = 0x100,
    All = 0x200,
    NoToAll = 0x400,
    YesToAll = 0x800,
    Help = 0x1000,
    Close = 0x2000,
};
Q_DECLARE_FLAGS(Buttons, Button)
Q_DECLARE_OPERATORS_FOR_FLAGS(Buttons)

// The standard message dialogs, by kind; `Custom` carries no standard icon and
// the application title as caption.
enum class DialogKind { Warning, Error, Information, Confirmation, Custom };

enum class Modality { Application, Task, System };

// What one message box shows. `buttons` are in the order they are offered.
struct MessageRequest {
    QString caption;
    QString text;                 // line breaks may be CR LF or LF
    Icon icon = Icon::None;
    QList<Button> buttons;        // never empty when it reaches an implementation
    Button defaultButton = Button::NoButton;  // the one Enter presses; NoButton: none
    Button escapeButton = Button::NoButton;   // the one Esc presses; NoButton: the toolkit decides
    Modality modality = Modality::Application;
    bool stayOnTop = false;
    // Set when the request came through messageDialog(): its kind.
    std::optional<DialogKind> kind;
};

struct TextPromptRequest {
    QString caption;
    QString label;
    QString text;                 // initial text
    bool password = false;        // echo hidden
    // Hints shown on the edit and the two buttons (empty: none).
    QString textHint;
    QString okHint;
    QString cancelHint;
};

struct FileRequest {
    QString caption;
    QString directory;
    QString fileName;             // proposed name (save) or preselected one (open)
    QString filter;               // "Pliki XML (*.xml);;Wszystkie pliki (*)"
    QString defaultSuffix;        // save only: added when the user types none
};

struct FolderRequest {
    QString caption;
    QString directory;            // the folder the chooser starts in
};

// The signing's question ("Podaj PIN"): the profile that signs, chosen among
// the workstation's (each shown with its signer and role), its PIN typed
// hidden and the tick "Podpis z upoważnienia ".
struct SigningProfile {
    QString name;
    QString signer;
    QString role;
};

struct PinRequest {
    QList<SigningProfile> profiles;
};

struct PinAnswer {
    int profile = -1;             // the index of the chosen profile; -1 without profiles
    QString pin;
    bool byAuthorisation = false;
};

class DialogService {
public:
    virtual ~DialogService() = default;

    // A message box as the request gives it; returns the pressed button or NoButton.
    Button messageBox(MessageRequest request);

    // The standard message dialog of a kind: caption and icon of the kind, the
    // buttons in the standard order (Yes, No, OK, Cancel, Abort, Retry, Ignore,
    // All, No to all, Yes to all, Help, Close), an empty set meaning OK. Without
    // a default button OK is the default, else Yes, else Retry, else the first;
    // Esc presses Cancel, else No, else OK. Returns the pressed button or
    // NoButton when the dialog was closed without one.
    Button messageDialog(DialogKind kind, const QString &text, Buttons buttons = Button::Ok,
                         Button defaultButton = Button::NoButton);

    // Text prompt; nullopt when cancelled.
    std::optional<QString> textPrompt(const TextPromptRequest &request) { return showTextPrompt(request); }
    std::optional<QString> passwordPrompt(const QString &caption, const QString &label);

    // File choosers; nullopt when cancelled.
    std::optional<QString> openFileName(const FileRequest &request) { return showOpenFileName(request); }
    // A save dialog without a folder of its own starts in the folder of the
    // file last saved through one (the session's "last folder used"), the
    // first one in the user's documents, never in the program's own folder.
    std::optional<QString> saveFileName(FileRequest request);
    static void setLastSaveFolder(const QString &folder);
    // Folder chooser (an existing folder); nullopt when cancelled.
    std::optional<QString> folderName(const FolderRequest &request) { return showFolderName(request); }

    // The signing's PIN; nullopt when cancelled.
    std::optional<PinAnswer> signingPin(const PinRequest &request) { return showSigningPin(request); }
    // The window that asks it, where there is a screen: the library that
    // holds it sets it at the program's start. Without one the question is
    // cancelled.
    using PinWindow = std::function<std::optional<PinAnswer>(const PinRequest &)>;
    static void setPinWindow(PinWindow window);

    // The short audible signal.
    void beep() { doBeep(); }

    // Caption of a dialog kind: "OSTRZEŻENIE", "BŁĄD", "INFORMACJA",
    // "POTWIERDZENIE", the application title for Custom.
    static QString standardCaption(DialogKind kind);
    static Icon standardIcon(DialogKind kind);
    // The standard order of buttons of a set.
    static QList<Button> orderedButtons(Buttons buttons);

protected:
    virtual Button showMessage(const MessageRequest &request) = 0;
    virtual std::optional<QString> showTextPrompt(const TextPromptRequest &request) = 0;
    virtual std::optional<QString> showOpenFileName(const FileRequest &request) = 0;
    virtual std::optional<QString> showSaveFileName(const FileRequest &request) = 0;
    virtual std::optional<QString> showFolderName(const FolderRequest &request) = 0;
    // By default the window set by setPinWindow.
    virtual std::optional<PinAnswer> showSigningPin(const PinRequest &request);
    virtual void doBeep() = 0;
};

// The installed service. When none was installed, the default one is made on
// first use: what setDefaultDialogService makes (the Qt implementation, where
// the windows' side sets it), else one that writes each message to the error
// output and answers with the default button.
DialogService &dialogs();

// Installs a service (nullptr: back to the default one on next use); returns
// the one installed before.
std::shared_ptr<DialogService> installDialogService(std::shared_ptr<DialogService> service);

// What makes the default service (nullptr: the one on the error output).
void setDefaultDialogService(std::function<std::shared_ptr<DialogService>()> make);

// Installs a service for the lifetime of the object and puts the previous one back.
class DialogServiceOverride {
public:
    explicit DialogServiceOverride(std::shared_ptr<DialogService> service)
        : m_previous(installDialogService(std::move(service))) {}
    ~DialogServiceOverride() { installDialogService(std::move(m_previous)); }
    DialogServiceOverride(const DialogServiceOverride &) = delete;
    DialogServiceOverride &operator=(const DialogServiceOverride &) = delete;

private:
    std::shared_ptr<DialogService> m_previous;
};

// Polish text of a button ("Tak", "Anuluj"...).
QString buttonText(Button button);

} // namespace ui
