/*
 * Declares the report types, then registers one module family under "D" and a form opener each for
 * "D" and "W". The openers are captureless and only pass their three arguments on to the form of
 * their type.
 */
#include "reports/revenue/revenue-expenditure/RejestracjaDW.h"

#include "reports/framework/sesja/RejestracjaRodziny.h"
#include "reports/revenue/revenue-expenditure/InpD2JB.h"
#include "reports/revenue/revenue-expenditure/InpW2JB.h"
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"

void ZarejestrujRodzineDW()
{
    ZadeklarujTypyDW();
    RejestracjaRodziny::Rodzina(QStringLiteral("D"),
                                RodzinaPary<ModulSprawozdan<TdtmSprawJB_DW>>());
    RejestracjaRodziny::Otwieracz(QStringLiteral("D"), [](const ArgumentyOtwarcia &a) {
        InpD2JB::OtworzSprawozdanie(a.zBufora, a.idBufora, a.czastkowe);
    });
    RejestracjaRodziny::Otwieracz(QStringLiteral("W"), [](const ArgumentyOtwarcia &a) {
        InpW2JB::OtworzSprawozdanie(a.zBufora, a.idBufora, a.czastkowe);
    });
}
