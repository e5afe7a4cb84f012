#include "reports/debt/state-treasury/RejestracjaZN2.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/debt/state-treasury/InpZN2JB.h"
#include "reports/debt/state-treasury/dmSprawJB_ZN2.h"
#include "platform/base/Uslugi.h"

void ZarejestrujRbZN()
{
    ZadeklarujTypyZN2();
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("ZN2")] =
        RodzinaSesjiPozycji(&AcquireSprawJB_ZN2, &ReleaseSprawJB_ZN2);
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpZN2JB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &a) {
        InpZN2JB::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
}
