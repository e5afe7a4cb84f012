#include "reports/revenue/bank-balances/RejestracjaRbST.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/revenue/bank-balances/InpRbSTJB.h"
#include "reports/revenue/bank-balances/dmSprawJB_RbST.h"
#include "platform/base/Uslugi.h"

namespace {
const KontekstSesji *s_kontekst = nullptr;
} // namespace

void ZarejestrujRodzineRbST(const KontekstSesji *kontekst)
{
    s_kontekst = kontekst;
    UstawKontekstSprawJB_RbST(kontekst);
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("RbST")] =
        RodzinaSesji{.Pobierz = [](const QString &) { return AcquireSprawJB_RbST(); },
                     .Zwolnij = [] { return ReleaseSprawJB_RbST(); },
                     .UtworzPozycje = {}};
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpRbSTJB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &a) {
        InpRbSTJB::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
}

KontekstSesji KontekstRodzinyRbST()
{
    return s_kontekst ? *s_kontekst : KontekstSesjiProgramu();
}
