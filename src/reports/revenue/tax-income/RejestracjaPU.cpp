/*
 * Declares the report types, sets the context the module reads, and registers the family under "P"
 * with a separate opener for "P" and for "U".
 */
#include "reports/revenue/tax-income/RejestracjaPU.h"

#include "reports/framework/sesja/RejestracjaRodziny.h"
#include "reports/revenue/tax-income/InpP2JB.h"
#include "reports/revenue/tax-income/InpU2JB.h"
#include "reports/revenue/tax-income/dmSprawJB_PU.h"

void ZarejestrujRodzinePU(const KontekstSesji *kontekst)
{
    ZadeklarujTypyPU();
    ModulSprawozdan<TdtmSprawJB_PU>::UstawKontekst(kontekst);
    RejestracjaRodziny::Rodzina(QStringLiteral("P"), RodzinaPary<ModulSprawozdan<TdtmSprawJB_PU>>());
    RejestracjaRodziny::Otwieracz(QStringLiteral("P"), [](const ArgumentyOtwarcia &a) {
        InpP2JB::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
    // "U" gets only an opener here; its module comes from the family shared with "P".
    RejestracjaRodziny::Otwieracz(QStringLiteral("U"), [](const ArgumentyOtwarcia &a) {
        InpU2JB::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
}
