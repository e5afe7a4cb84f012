#pragma once
// The exception logger: appends a block describing each failure to the text
// file "except.log" (read by the people who support an installation) and
// shows the user's message.
//
// The program creates one, points ErrorLog at the data folder, installs it as
// the handler of exceptions no routine caught (OrvenaApplication) and
// registers it with the error reporter (ZDutils::UstawAppException).
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

// The facts about the machine written at the head of every log block.
struct InformacjeSystemu {
    QString system;            // the "O/S: " line's text
    quint64 ramWolny = 0;      // bytes
    quint64 ramCalkowity = 0;
    quint64 swapWolny = 0;
    quint64 dyskWolny = 0;     // free space of the current folder's disk
    QString program;           // full path of the running executable
};

class TAppException : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ErrorLog READ ErrorLog WRITE setErrorLog)
    Q_PROPERTY(QString UserName READ UserName WRITE setUserName)
    Q_PROPERTY(QString Comment READ Comment WRITE setComment)
    Q_PROPERTY(bool Active READ Active WRITE setActive)

public:
    explicit TAppException(QObject *owner = nullptr);

    // Path of the log file; "except.log" when set empty.
    QString ErrorLog() const { return m_errorLog; }
    void setErrorLog(const QString &path);
    // Written as the "User: " line when not empty.
    QString UserName() const { return m_userName; }
    void setUserName(const QString &name);
    // Written as the "Info: " line when not empty.
    QString Comment() const { return m_comment; }
    void setComment(const QString &comment);
    // When false nothing is written; messages are still shown.
    bool Active() const { return m_active; }
    void setActive(bool active);

    // The reporter's entry: logs the failure (with the exception, when there
    // is one) and shows the message, if any, in the error dialog.
    void LogFunctionError(const QString &logText, const QString &message, const QString &context,
                          const std::exception_ptr &exception = std::current_exception());
    // The same block without a message: written, nothing shown, never raises
    // (a log that cannot be written loses the entry).
    void LogError(const QString &logText, const QString &context,
                  const std::exception_ptr &exception = std::current_exception());

    // An exception no routine caught, raised while `sender` handled an event:
    // logged (except for the editing errors of data grids and data-aware
    // editors) and shown in the standard exception box.
    void HandleAppException(QObject *sender, const std::exception_ptr &exception);

    // Appends one block (head lines, the text, the closing hyphens). When the
    // log's folder does not exist the log moves for good to the program's
    // folder. Throws Exception when the file cannot be written.
    void WriteErrorLog(const QString &text);

    // Where the time stamp and the machine's facts come from (tests inject them).
    void setZegar(std::function<QDateTime()> zegar);
    void setInformacjeSystemu(std::function<InformacjeSystemu()> zrodlo);

    // True for the widgets whose exceptions are shown but not logged: item
    // views (data grids), anything inside them (their in-place editors) and
    // widgets marked with the property "kontrolkaDanych" (data-aware editors).
    static bool JestKontrolkaDanych(const QObject *object);

private:
    QString blokBledu(const QString &logText, const QString &message, const QString &context,
                      const std::exception_ptr &exception) const;

    QString m_errorLog;
    QString m_userName;
    QString m_comment;
    bool m_active = true;
    std::function<QDateTime()> m_zegar;
    std::function<InformacjeSystemu()> m_informacje;
};

namespace Appex {

// "Created forms: A, B" CR LF "Created modules: X, Y".
QString CreatedFormsAndModules();
// The focused control and its owner and parents, else the active form; empty when neither.
QString ActiveControlInfo();

// What the log tells of the windows, filled by the windows' side
// (core/ui/OknaAppex.h) in a program that has them; without it the log names
// no form and no active control.
struct Okna {
    std::function<QStringList()> formularze;          // the names of the top-level windows
    std::function<QString()> aktywnaKontrolka;        // "Active control: ..." or "Active form: ...", or empty
    std::function<bool(const QObject *)> jestOknem;   // a widget that is a window
};
void UstawOkna(Okna okna);

// The running system's facts. On Linux the O/S line reads
// "<kernel name> ver. <major>.<minor> build <rest of the kernel release> <distribution>",
// for example "Linux ver. 6.1 build 0-13-amd64 Debian GNU/Linux 12 (bookworm)".
InformacjeSystemu BiezaceInformacjeSystemu();

// The standard exception box: the exception's message under the application
// title with the error icon and OK.
void ShowException(const std::exception_ptr &exception);

} // namespace Appex
