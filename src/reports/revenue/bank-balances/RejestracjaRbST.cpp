#include "reports/revenue/bank-balances/RejestracjaRbST.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/revenue/bank-balances/InpRbSTJB.h"
#include "reports/revenue/bank-balances/dmSprawJB_RbST.h"
#include "platform/base/Uslugi.h"

void ZarejestrujRodzineRbST(const KontekstSesji *kontekst)
{
    ZadeklarujTypyRbST();
    ModulSprawozdan<TdtmSprawJB_RbST>::UstawKontekst(kontekst);
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("RbST")] = RodzinaPary<ModulSprawozdan<TdtmSprawJB_RbST>>();
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpRbSTJB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &a) {
        InpRbSTJB::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
}

KontekstSesji KontekstRodzinyRbST()
{
    return ModulSprawozdan<TdtmSprawJB_RbST>::Kontekst();
}
