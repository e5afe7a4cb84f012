/*
 * Declares the RB report types, then sets the session on the module template and registers its
 * pair under RB30.
 */
#include "reports/plans/rb/RejestracjaRB.h"

#include "reports/framework/sesja/RejestracjaRodziny.h"
#include "reports/plans/rb/dmSprawJB_RB.h"

void ZarejestrujRodzineRB(const KontekstSesji *kontekst)
{
    ZadeklarujTypyRB();
    ModulSprawozdan<TdtmSprawJB_RB>::UstawKontekst(kontekst);
    RejestracjaRodziny::Rodzina(QStringLiteral("RB30"), RodzinaPary<ModulSprawozdan<TdtmSprawJB_RB>>());
}
