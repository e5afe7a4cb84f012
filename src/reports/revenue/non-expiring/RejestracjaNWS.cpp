/*
 * Ties the report to the program: declares its types, registers how a session obtains the module,
 * and routes open requests to InpNWSJB::OtworzSprawozdanie.
 */
#include "reports/revenue/non-expiring/RejestracjaNWS.h"

#include "reports/revenue/non-expiring/InpNWSJB.h"
#include "reports/revenue/non-expiring/dmSprawJB_NWS.h"
#include "reports/framework/sesja/RejestracjaRodziny.h"

RodzinaSesji RodzinaSesjiNWS()
{
    // No release: the session's end leaves the module to the program's end.
    return {.Pobierz = [](const QString &) { return ModulSprawozdan<TdtmSprawJB_NWS>::Acquire(); },
            .Zwolnij = {},
            .UtworzPozycje = {}};
}

void ZarejestrujRodzineNWS(const KontekstSesji *kontekst)
{
    ZadeklarujTypyNWS();
    // Set before the opener can run, because OtworzSprawozdanie takes its unit and period from
    // this context.
    ModulSprawozdan<TdtmSprawJB_NWS>::UstawKontekst(kontekst);
    RejestracjaRodziny::Rodzina(TdtmSprawJB_NWS::Typ(), RodzinaSesjiNWS());
    RejestracjaRodziny::Otwieracz(TdtmSprawJB_NWS::Typ(), [](const ArgumentyOtwarcia &a) {
        InpNWSJB::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
}
