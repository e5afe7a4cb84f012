#include "reports/revenue/revenue-expenditure/RejestracjaDW.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/revenue/revenue-expenditure/InpD2JB.h"
#include "reports/revenue/revenue-expenditure/InpW2JB.h"
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"
#include "platform/base/Uslugi.h"

void ZarejestrujRodzineDW()
{
    ZadeklarujTypyDW();
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("DW")] =
        RodzinaSesji{.Pobierz = [](const QString &) { return AcquireSprawJB_DW(); },
                     .Zwolnij = [] { return ReleaseSprawJB_DW(); },
                     .UtworzPozycje = {}};

    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpD2JB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &a) {
        InpD2JB::OtworzSprawozdanie(a.zBufora, a.idBufora, a.czastkowe);
    });
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpW2JB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &a) {
        InpW2JB::OtworzSprawozdanie(a.zBufora, a.idBufora, a.czastkowe);
    });
}
