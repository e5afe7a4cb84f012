#include "reports/revenue/non-expiring/RejestracjaNWS.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/revenue/non-expiring/InpNWSJB.h"
#include "reports/revenue/non-expiring/dmSprawJB_NWS.h"
#include "platform/base/Uslugi.h"

RodzinaSesji RodzinaSesjiNWS()
{
    // No release: the session's end leaves the module to the program's end.
    return {.Pobierz = [](const QString &) { return AcquireSprawJB_NWS(); }, .Zwolnij = {}, .UtworzPozycje = {}};
}

void ZarejestrujRodzineNWS(const KontekstSesji *kontekst)
{
    ZadeklarujTypyNWS();
    UstawKontekstNWS(kontekst);
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[TdtmSprawJB_NWS::Typ()] = RodzinaSesjiNWS();
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpNWSJB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &a) {
        InpNWSJB::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
}
