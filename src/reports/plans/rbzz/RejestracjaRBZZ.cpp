/*
 * Ties the type name "RBZZ" to the form's opener, passing on the buffer flag, subtype and buffer
 * id.
 */
#include "reports/plans/rbzz/RejestracjaRBZZ.h"

#include "reports/framework/sesja/RejestracjaRodziny.h"
#include "reports/plans/rbzz/InpRBZZJB.h"

void ZarejestrujRBZZ()
{
    RejestracjaRodziny::Otwieracz(QStringLiteral("RBZZ"), [](const ArgumentyOtwarcia &a) {
        InpRBZZJB::OtworzSprawozdanie(a.zBufora, a.podtyp, a.idBufora);
    });
}
