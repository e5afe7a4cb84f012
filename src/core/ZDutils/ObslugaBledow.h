#pragma once
// The error reporter: every routine that talks to the user hands a caught
// failure to ObsluzBlad with a context (unit and routine, or class and method)
// and a Polish message. The reporter closes the wait windows, appends the
// exception's own text and passes everything to the registered exception
// logger (TAppException: the log block and the message); without a logger it
// shows the message with the context itself.
//
// "The current exception" is std::current_exception(): the exception being
// handled by the caller's catch block; outside a handler there is none.
//
// The silent abort (exactly the class EAbort, not its descendants) is passed
// over without a word when ignoreAbort is true.
#include <QString>
#include <exception>

class Exception;
class TAppException;

namespace ZDutils {

void ObsluzBlad(const QString &context, const QString &message, bool appendExceptionText,
                const QString &logText, bool ignoreAbort);
// ignoreAbort true
void ObsluzBladLog(const QString &logText, const QString &message, const QString &context,
                   bool appendExceptionText);
// no message, exception text appended, no log text, ignoreAbort true
void ObsluzBladKontekst(const QString &context);
// no message, exception text appended, no log text
void ObsluzBladAbort(const QString &context, bool ignoreAbort);
// exception text appended, no log text, ignoreAbort true
void ObsluzBladKomunikat(const QString &context, const QString &message);
// exception text appended, ignoreAbort true
void ObsluzBladKomunikatLog(const QString &context, const QString &message, const QString &logText);
// exception text appended
void ObsluzBladPelny(const QString &context, const QString &message, bool ignoreAbort, const QString &logText);

// Writes the current exception with the context (and the text, when given)
// to the exception log only: no message, no wait window closed, never raises.
// For a failure the work goes on past, with nobody there to be told (closing,
// restoring, a step that can be made again later); nothing without a logger.
void ZapiszBladWDzienniku(const QString &context, const QString &logText = {});

// The current exception's message; for a database engine error followed by
// CR LF "Error code: " and the program's code (the engine's own code in
// parentheses when known). Empty when there is no current exception.
QString TekstWyjatku();
QString TekstWyjatku(const std::exception_ptr &exception);

// The exception's message, CR LF, the text.
QString KomunikatWyjatkuZDopiskiem(const std::exception &exception, const QString &text);
// Appends CR LF and the text to the exception's own message (before it is raised again).
void DopiszDoWyjatku(Exception &exception, const QString &text);

// Registers the exception logger used by the reporter (nullptr: none). The
// reference clears itself when the logger is destroyed.
void UstawAppException(TAppException *logger);
TAppException *AppException();

// What the log and the messages need to know of an exception.
struct OpisWyjatku {
    bool jest = false;          // there is an exception
    QString klasa;              // class name as logged ("EDBEngineError", "std::bad_alloc")
    QString tresc;              // its message
    bool bladSilnika = false;   // a database engine error: kod and kodNatywny apply
    int kod = 0;
    QString kodNatywny;
    bool cichyAbort = false;    // exactly EAbort
    bool abort = false;         // EAbort or a descendant
};
OpisWyjatku OpiszWyjatek(const std::exception_ptr &exception);

} // namespace ZDutils
