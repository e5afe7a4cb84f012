#include "reports/revenue/bank-balances/RejestracjaRbST.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/revenue/bank-balances/InpRbSTJB.h"
#include "reports/revenue/bank-balances/dmSprawJB_RbST.h"
#include "reports/framework/ParaModulu.h"
#include "platform/base/Uslugi.h"

void ZarejestrujRodzineRbST(const KontekstSesji *kontekst)
{
    ZadeklarujTypyRbST();
    ParaModulu<TdtmSprawJB_RbST>::UstawKontekst(kontekst);
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("RbST")] = ParaModulu<TdtmSprawJB_RbST>::Rodzina();
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpRbSTJB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &a) {
        InpRbSTJB::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
}

KontekstSesji KontekstRodzinyRbST()
{
    return ParaModulu<TdtmSprawJB_RbST>::Kontekst();
}
