/*
 * Makes the receivables report available to the program: first its type declarations, then its
 * session module, then the opener of its form.
 */
#include "reports/debt/receivables/RejestracjaN21.h"

#include "reports/debt/receivables/InpN21JB.h"
#include "reports/debt/receivables/dmSprawJB_N21.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/sesja/RejestracjaRodziny.h"

void ZarejestrujRbN()
{
    ZadeklarujTypyN21();
    // Module and opener share this date, so both take over from the same period.
    const QDate od2008 = TypySprawozdan::PoczatekFormularzy2008;
    RejestracjaRodziny::Rodzina(QStringLiteral("N"),
                                RodzinaSesjiPozycji(RodzinaPary<ModulSprawozdan<TdtmSprawJB_N21>>()), od2008);
    RejestracjaRodziny::Otwieracz(QStringLiteral("N"), [](const ArgumentyOtwarcia &a) {
        InpN21JB::OtworzSprawozdanie(a.zBufora, a.idBufora);
    }, od2008);
}
