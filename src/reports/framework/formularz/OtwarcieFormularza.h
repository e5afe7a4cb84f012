#pragma once
// The one opener of a report's input form, as the main window's launchers,
// its open-report command and the import wizard run it for every family:
//
//  1. the period check of the type (a period the type is not reported in is
//     told and nothing is opened);
//  2. what the family does before the session (a module kept from an earlier
//     session made writable again...);
//  3. the report session of the type begun (on the import buffer for a look
//     at a buffered report), editable when not from the buffer and the user
//     has the right "Modyfikacja";
//  4. the form made by the family's factory on the session (its module,
//     print and verification modules, input state and context), and shown
//     modally (the hourglass is shown until then);
//  5. the form destroyed, then the session ended, on every path: a refusal,
//     a failure, an exception.
//
// A cancelled opening (EAbort: the session's refusal, the user's No to
// beginning the report, a factory that gives up) ends quietly after its own
// message; any other failure reaches the caller after the session was ended.
#include "reports/framework/KontekstSesji.h"
#include "platform/base/Errors.h"

#include <QDialog>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TdtmSprawJB;
class SesjaSprawozdania;

namespace OtwarcieFormularza {

// The half-year and year-end reports (P, U, Rb-ST): the period code is "2"
// or "4".
bool OkresPolrocznyLubRoczny(const QString &kodOkresu);
// The message of a period the type is not reported in.
QString KomunikatOkresu();

// Makes the form on the open session (its module: sesja.Modul()); raises
// EAbort to give the opening up.
using Utworz = std::function<std::unique_ptr<QDialog>(SesjaSprawozdania &sesja)>;

struct Parametry {
    QString typ;
    bool zBufora = false;
    int idBufora = 0;
    int podtyp = 0;    // the plan row of a plan-kept type (0 or less: the user chooses)
    int czastka = 0;   // the partial report (0: the whole)
    // The session to read (its period, unit and the user's rights).
    KontekstSesji kontekst;
    // The period code is one the type is reported in (unset: every one).
    std::function<bool(const QString &kodOkresu)> okresDozwolony;
    // Runs before the session begins (unset: nothing).
    std::function<void()> przedSesja;
    // Makes the form once the session is open (required). A form of the
    // input frame (TFrmInpJB) is told it shows the import buffer.
    Utworz utworz;
    // Runs after the form was made and before it is shown (unset: nothing).
    std::function<void(QDialog &forma)> przedPokazaniem;
    // Runs on the session's module after the form went, before the session
    // ends (unset: nothing).
    std::function<void(TdtmSprawJB &modul)> poZamknieciu;
};

// The session of `p` may be edited: not from the buffer, and the user of
// its context has the right "Modyfikacja".
bool Edytowalna(const Parametry &p);

// The sequence above.
void Otworz(const Parametry &p);

// The module of the open session as the family's class; EAbort when it is not.
template <class M>
M &ModulRodziny(TdtmSprawJB &modul)
{
    auto *m = qobject_cast<M *>(&modul);
    if (!m)
        throw EAbort();
    return *m;
}

// The same for a session's module, which may be gone (EAbort then).
template <class M>
M &ModulRodziny(TdtmSprawJB *modul)
{
    if (!modul)
        throw EAbort();
    return ModulRodziny<M>(*modul);
}

// The parameters of a half-year and year-end report whose form is F.
template <class F>
Parametry Polroczne(const QString &typ, bool zBufora, int idBufora, const KontekstSesji &kontekst)
{
    Parametry p;
    p.typ = typ;
    p.zBufora = zBufora;
    p.idBufora = idBufora;
    p.kontekst = kontekst;
    p.okresDozwolony = OkresPolrocznyLubRoczny;
    p.utworz = [](SesjaSprawozdania &sesja) -> std::unique_ptr<QDialog> { return std::make_unique<F>(sesja); };
    return p;
}

} // namespace OtwarcieFormularza
