/*
 * Plugs Rb-WS into the report session and the launchers by filing its type, its family's callbacks
 * and its opener under the code "WS". The acquire and release callbacks go to the same counted
 * singleton, so they have to stay a pair.
 */
#include "reports/revenue/structural-expenditure/RejestracjaWS.h"

#include "reports/framework/sesja/RejestracjaRodziny.h"
#include "reports/revenue/structural-expenditure/InpWS.h"
#include "reports/revenue/structural-expenditure/dmSprawJB_WS.h"
#include "platform/base/Errors.h"

RodzinaSesji RodzinaSesjiWS()
{
    return {.Pobierz = [](const QString &) { return ModulSprawozdan<TdtmSprawJB_WS>::Acquire(); },
            .Zwolnij = [] { return ModulSprawozdan<TdtmSprawJB_WS>::Release(); },
            .UtworzPozycje =
                [](TdtmSprawJB &modul, const QString &, const KluczSprawozdania &klucz, int IDSPRAW) {
                    // The session hands over the base module, so the cast confirms that an Rb-WS
                    // module is open before a row is created.
                    auto *m = qobject_cast<TdtmSprawJB_WS *>(&modul);
                    if (!m)
                        throw EAbstractError(QStringLiteral("Nie otwarto sprawozdania Rb-WS."));
                    m->UtworzPozycjeWS(IDSPRAW, klucz);
                }};
}

void ZarejestrujRbWS()
{
    ZadeklarujTypyWS();
    RejestracjaRodziny::Rodzina(QStringLiteral("WS"), RodzinaSesjiWS());
    RejestracjaRodziny::Otwieracz(QStringLiteral("WS"), [](const ArgumentyOtwarcia &a) {
        InpWS::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
}
