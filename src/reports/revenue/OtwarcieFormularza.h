#pragma once
// The opener sequence of a report family's input form, as the main window's
// button, its open-report command and the import wizard run it: the period
// check of the type, the report session of the type (on the import buffer
// for a look at a buffered report), the form shown modally, and the session
// ended in every case, also after a refusal or a failure. The hourglass is
// shown until the form appears.
//
// A refusal (the period, a session the user or the framework gave up) ends
// quietly after its own message; any other failure reaches the caller after
// the session was ended.
#include "reports/framework/KontekstSesji.h"

#include <QString>
#include <functional>
#include <memory>

class TFrmInpJB;

namespace OtwarcieFormularza {

// The half-year and year-end reports (P, U, Rb-ST): the period code is "2"
// or "4".
bool OkresPolrocznyLubRoczny(const QString &kodOkresu);
// The message of a period the type is not reported in.
QString KomunikatOkresu();

// The forms' xlsx export is offered: the workstation's switch ("Zaawansowane",
// "EksportXlsx"), and always to the installation of the local government with
// WK "12" and PK "61".
bool EksportXlsxWlaczony(const KontekstSesji &k);

struct Parametry {
    QString typ;
    bool zBufora = false;
    int idBufora = 0;
    // The session to read (its period, unit and the user's rights).
    KontekstSesji kontekst;
    // The period code is one the type is reported in (unset: every one).
    std::function<bool(const QString &kodOkresu)> okresDozwolony;
    // Makes the form once the session is open.
    std::function<std::unique_ptr<TFrmInpJB>()> utworz;
    // Runs after the form was made and before it is shown (unset: nothing).
    std::function<void(TFrmInpJB &forma)> przedPokazaniem;
};

// The sequence above. `Parametry::utworz` runs only when the session opened.
void Otworz(const Parametry &p);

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
    p.utworz = [] { return std::unique_ptr<TFrmInpJB>(std::make_unique<F>()); };
    return p;
}

} // namespace OtwarcieFormularza
