/*
 * Registers, under the name "RB50", a callback that passes the opening arguments on to the form's
 * opener.
 */
#include "reports/plans/rb50/RejestracjaRB50.h"

#include "reports/framework/sesja/RejestracjaRodziny.h"
#include "reports/plans/rb50/InpRB50JB.h"

void ZarejestrujRB50()
{
    RejestracjaRodziny::Otwieracz(QStringLiteral("RB50"), [](const ArgumentyOtwarcia &a) {
        InpRB50JB::OtworzSprawozdanie(a.zBufora, a.podtyp, a.idBufora);
    });
}
