/*
 * Makes the report type known in three steps, its declaration, its session family and its opener,
 * which passes the buffer flag and identifier on to the form.
 */
#include "reports/debt/state-treasury/RejestracjaZN2.h"

#include "reports/debt/state-treasury/InpZN2JB.h"
#include "reports/debt/state-treasury/dmSprawJB_ZN2.h"
#include "reports/framework/sesja/RejestracjaRodziny.h"

void ZarejestrujRbZN()
{
    ZadeklarujTypyZN2();
    RejestracjaRodziny::Rodzina(QStringLiteral("ZN"),
                                RodzinaSesjiPozycji(RodzinaPary<ModulSprawozdan<TdtmSprawJB_ZN2>>()));
    RejestracjaRodziny::Otwieracz(QStringLiteral("ZN"), [](const ArgumentyOtwarcia &a) {
        InpZN2JB::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
}
