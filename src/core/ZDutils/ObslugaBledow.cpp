/*
 * Turns the exception being handled into text and reports it. OpiszWyjatek sorts the exception
 * into an OpisWyjatku record, TekstWyjatku words that record for the user, and ObsluzBlad uses
 * both before handing over to the logger or the message box. The shorter reporters fix some of
 * ObsluzBlad's arguments and forward the rest, so its order of steps holds for them too. The state
 * kept between calls is the registered logger pointer.
 */
#include "core/ZDutils/ObslugaBledow.h"

#include "core/Appex.h"
#include "core/PleaseWait.h"
#include "core/ZDutils/Komunikat.h"
#include "platform/base/Errors.h"

#include <QPointer>
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace ZDutils {

namespace {

const QString CRLF_ObslugiBledow = QStringLiteral("\r\n");

QPointer<TAppException> &zarejestrowanyLogger()
{
    // Built on the first call, so a logger can be registered whatever the order in which static
    // objects are initialised.
    static QPointer<TAppException> logger;
    return logger;
}

QString nazwaTypu(const std::type_info &type)
{
    int status = 0;
    char *name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The text is copied before the free below, because __cxa_demangle allocates its result with
    // malloc. If demangling fails, the raw type name is used.
    const QString result = status == 0 && name ? QString::fromUtf8(name) : QString::fromUtf8(type.name());
    std::free(name);
    return result;
}

} // namespace

OpisWyjatku OpiszWyjatek(const std::exception_ptr &exception)
{
    OpisWyjatku opis;
    if (!exception)
        return opis;
    opis.jest = true;
    try {
        // Rethrowing lets the handlers pick the type. The first match wins, so the narrower
        // classes must stay ahead of Exception and std::exception, or the engine codes and abort
        // flags would be lost.
        std::rethrow_exception(exception);
    } catch (const EDBEngineError &e) {
        opis.klasa = e.className();
        opis.tresc = e.message();
        opis.bladSilnika = true;
        opis.kod = e.errorCode();
        opis.kodNatywny = e.nativeCode();
    } catch (const EAbort &e) {
        opis.klasa = e.className();
        opis.tresc = e.message();
        opis.abort = true;
        // typeid gives the dynamic type: a class derived from EAbort sets abort but not
        // cichyAbort, so ObsluzBlad still reports it.
        opis.cichyAbort = typeid(e) == typeid(EAbort);
    } catch (const Exception &e) {
        opis.klasa = e.className();
        opis.tresc = e.message();
    } catch (const std::exception &e) {
        opis.klasa = nazwaTypu(typeid(e));
        opis.tresc = QString::fromLocal8Bit(e.what());
    } catch (...) {
        opis.klasa = QStringLiteral("UnknownException");
        opis.tresc = QStringLiteral("Nieznany błąd.");
    }
    return opis;
}

QString TekstWyjatku(const std::exception_ptr &exception)
{
    const OpisWyjatku opis = OpiszWyjatek(exception);
    if (!opis.jest)
        return {};
    QString text = opis.tresc;
    // A broken server connection is said in words; its codes go to the log only.
    if (opis.bladSilnika && opis.kod != EDBEngineError::ConnectionLost) {
        // With kod 7 and kodNatywny "42" the added line reads "Error code: 7 (42)".
        text += CRLF_ObslugiBledow + QStringLiteral("Error code: ") + QString::number(opis.kod);
        if (!opis.kodNatywny.isEmpty())
            text += QStringLiteral(" (") + opis.kodNatywny + QLatin1Char(')');
    }
    return text;
}

QString TekstWyjatku() { return TekstWyjatku(std::current_exception()); }

QString KomunikatWyjatkuZDopiskiem(const std::exception &exception, const QString &text)
{
    const auto *own = dynamic_cast<const Exception *>(&exception);
    const QString message = own ? own->message() : QString::fromLocal8Bit(exception.what());
    return message + CRLF_ObslugiBledow + text;
}

void DopiszDoWyjatku(Exception &exception, const QString &text)
{
    // Changes the caught object itself, so the caller must catch by reference and continue with a
    // bare throw for the text to travel on.
    exception.setMessage(exception.message() + CRLF_ObslugiBledow + text);
}

void UstawAppException(TAppException *logger) { zarejestrowanyLogger() = logger; }

TAppException *AppException() { return zarejestrowanyLogger().data(); }

void ObsluzBlad(const QString &context, const QString &message, bool appendExceptionText,
                const QString &logText, bool ignoreAbort)
{
    // Taken once on entry, so the abort test, the text and the logger all work on the same
    // exception, whatever is thrown and caught in between.
    const std::exception_ptr wyjatek = std::current_exception();
    try {
        // Leaves before the wait windows are touched, so a silent abort keeps them open.
        if (ignoreAbort && wyjatek && OpiszWyjatek(wyjatek).cichyAbort)
            return;

        // The error is shown over the work it interrupted: the wait windows go first.
        try {
            PleaseWait::PleaseWaitPokaz(false, 100, 0, 1, 0, false, false);
        } catch (...) {
            // The error is still told when a wait window cannot be closed.
        }
        // Has its own try so that a failure in the step above does not skip this one.
        try {
            PleaseWait::ZwolnijOknaPostepu();
        } catch (...) {
            // The error is still told when a wait window cannot be closed.
        }

        QString komunikat = message;
        if (appendExceptionText) {
            if (!komunikat.isEmpty())
                komunikat += CRLF_ObslugiBledow + CRLF_ObslugiBledow;
            komunikat += TekstWyjatku(wyjatek);
        }

        if (TAppException *logger = AppException()) {
            logger->LogFunctionError(logText, komunikat, context, wyjatek);
        } else if (!komunikat.isEmpty() || !context.isEmpty()) {
            // No button bit is set, so KomunikatX offers a lone OK in both of its forms.
            KomunikatX(komunikat + CRLF_ObslugiBledow + CRLF_ObslugiBledow + QLatin1Char('(') + context + QLatin1Char(')'),
                       KomunikatFlaga::Blad | KomunikatFlaga::ModalnySystemowo);
        }
    } catch (...) {
        // The reporter runs inside the callers' handlers and never raises.
    }
}

// The log text comes first and the context third, unlike in ObsluzBlad; all are strings, so a
// swapped call still compiles.
void ObsluzBladLog(const QString &logText, const QString &message, const QString &context,
                   bool appendExceptionText)
{
    ObsluzBlad(context, message, appendExceptionText, logText, true);
}

void ZapiszBladWDzienniku(const QString &context, const QString &logText)
{
    if (TAppException *logger = AppException())
        logger->LogError(logText, context, std::current_exception());
}

void ObsluzBladKontekst(const QString &context) { ObsluzBlad(context, QString(), true, QString(), true); }

void ObsluzBladAbort(const QString &context, bool ignoreAbort)
{
    ObsluzBlad(context, QString(), true, QString(), ignoreAbort);
}

void ObsluzBladKomunikat(const QString &context, const QString &message)
{
    ObsluzBlad(context, message, true, QString(), true);
}

void ObsluzBladKomunikatLog(const QString &context, const QString &message, const QString &logText)
{
    ObsluzBlad(context, message, true, logText, true);
}

void ObsluzBladPelny(const QString &context, const QString &message, bool ignoreAbort, const QString &logText)
{
    ObsluzBlad(context, message, true, logText, ignoreAbort);
}

} // namespace ZDutils
