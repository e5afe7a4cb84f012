#include "reports/debt/receivables/RejestracjaN21.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/debt/receivables/InpN21JB.h"
#include "reports/debt/receivables/dmSprawJB_N21.h"
#include "platform/base/Uslugi.h"

void ZarejestrujRbN()
{
    ZadeklarujTypyN21();
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("N21")] =
        RodzinaSesjiPozycji(&AcquireSprawJB_N21, &ReleaseSprawJB_N21);
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpN21JB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &a) {
        InpN21JB::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
}
