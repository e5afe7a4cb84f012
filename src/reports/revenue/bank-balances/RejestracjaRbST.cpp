#include "reports/revenue/bank-balances/RejestracjaRbST.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/revenue/bank-balances/InpRbSTJB.h"
#include "reports/revenue/bank-balances/dmSprawJB_RbST.h"
#include "platform/base/Uslugi.h"

void ZarejestrujRodzineRbST(const KontekstSesji *kontekst)
{
    ModulSprawozdan<TdtmSprawJB_RbST>::UstawKontekst(kontekst);
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("RbST")] = RodzinaSesji{
        .Pobierz = [](const QString &) { return AcquireSprawJB_RbST(); },
        .Zwolnij = [] { return ReleaseSprawJB_RbST(); },
        .UtworzPozycje = {}};
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpRbSTJB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &a) {
        InpRbSTJB::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
}

KontekstSesji KontekstRodzinyRbST()
{
    return ModulSprawozdan<TdtmSprawJB_RbST>::Kontekst();
}
