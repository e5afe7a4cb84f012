/*
 * Declares the type "ST", hands the session context to its module, and registers the module pair
 * and the opener under that same code.
 */
#include "reports/revenue/bank-balances/RejestracjaRbST.h"

#include "reports/framework/sesja/RejestracjaRodziny.h"
#include "reports/revenue/bank-balances/InpRbSTJB.h"
#include "reports/revenue/bank-balances/dmSprawJB_RbST.h"

void ZarejestrujRodzineRbST(const KontekstSesji *kontekst)
{
    ZadeklarujTypyRbST();
    ModulSprawozdan<TdtmSprawJB_RbST>::UstawKontekst(kontekst);
    RejestracjaRodziny::Rodzina(QStringLiteral("ST"), RodzinaPary<ModulSprawozdan<TdtmSprawJB_RbST>>());
    // Passes on only the buffer flag and the buffer's id.
    RejestracjaRodziny::Otwieracz(QStringLiteral("ST"), [](const ArgumentyOtwarcia &a) {
        InpRbSTJB::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
}
