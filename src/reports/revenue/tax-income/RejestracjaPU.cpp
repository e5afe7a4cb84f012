#include "reports/revenue/tax-income/RejestracjaPU.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/revenue/tax-income/InpP2JB.h"
#include "reports/revenue/tax-income/InpU2JB.h"
#include "reports/revenue/tax-income/dmSprawJB_PU.h"
#include "reports/framework/ParaModulu.h"
#include "platform/base/Uslugi.h"

void ZarejestrujRodzinePU(const KontekstSesji *kontekst)
{
    ZadeklarujTypyPU();
    ParaModulu<TdtmSprawJB_PU>::UstawKontekst(kontekst);
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("PU")] = ParaModulu<TdtmSprawJB_PU>::Rodzina();
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpP2JB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &a) {
        InpP2JB::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpU2JB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &a) {
        InpU2JB::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
}

KontekstSesji KontekstRodzinyPU()
{
    return ParaModulu<TdtmSprawJB_PU>::Kontekst();
}
