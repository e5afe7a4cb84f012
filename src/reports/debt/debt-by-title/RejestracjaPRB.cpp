/*
 * Connects the two debt-by-title reports to the program: it declares their types, then registers
 * the data module and an opener for each form, which passes on the buffer flag, subtype and buffer
 * id it is called with.
 */
#include "reports/debt/debt-by-title/RejestracjaPRB.h"

#include "reports/debt/debt-by-title/InpPRBNJB.h"
#include "reports/debt/debt-by-title/InpPRBZJB.h"
#include "reports/debt/debt-by-title/dmSprawJB_PRB.h"
#include "reports/framework/sesja/RejestracjaRodziny.h"

void ZarejestrujDlugWgTytulow()
{
    ZadeklarujTypyPRB();
    RejestracjaRodziny::Rodzina(QStringLiteral("PRBZ"),
                                RodzinaPary<ModulSprawozdan<TdtmSprawJB_PRB>>());
    RejestracjaRodziny::Otwieracz(QStringLiteral("PRBN"), [](const ArgumentyOtwarcia &a) {
        InpPRBNJB::OtworzSprawozdanie(a.zBufora, a.podtyp, a.idBufora);
    });
    RejestracjaRodziny::Otwieracz(QStringLiteral("PRBZ"), [](const ArgumentyOtwarcia &a) {
        InpPRBZJB::OtworzSprawozdanie(a.zBufora, a.podtyp, a.idBufora);
    });
}
