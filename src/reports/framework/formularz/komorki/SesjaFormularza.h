#pragma once
// The opener sequence of the debt families' input forms: the report session
// of the type (on the import buffer for a look at a buffered report), the form
// made on the session's module and shown modally, and the session ended in
// every case, also after a refusal or a failure. The hourglass is shown until
// the form appears. The form goes before the session; a failure, a refusal
// (EAbort) included, reaches the caller after the session was ended.
#include "platform/base/Errors.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TFrmInpJB;
class TdtmSprawJB;
struct KontekstSesji;

namespace SesjaFormularza {

struct Parametry {
    QString typ;
    bool zBufora = false;
    int podtyp = 0;
    int idBufora = 0;
};

// Makes the form on the module of the open session; raises EAbort when the
// module is not the family's.
using Utworz = std::function<std::unique_ptr<TFrmInpJB>(TdtmSprawJB &modul)>;

// The session is editable when not from the buffer and the user of
// `kontekst` has the right "Modyfikacja". `poZamknieciu` runs on the
// session's module before the session ends.
void Otworz(const Parametry &p, const KontekstSesji &kontekst, const Utworz &utworz,
            const std::function<void(TdtmSprawJB &)> &poZamknieciu = {});

// The module of the open session as the family's class; EAbort when it is not.
template <class M, class Modul>
M &ModulRodziny(Modul &modul)
{
    auto *m = qobject_cast<M *>(&modul);
    if (!m)
        throw EAbort();
    return *m;
}

} // namespace SesjaFormularza
