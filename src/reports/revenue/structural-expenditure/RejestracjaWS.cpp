#include "reports/revenue/structural-expenditure/RejestracjaWS.h"

#include "reports/framework/sesja/RejestracjaRodziny.h"
#include "reports/revenue/structural-expenditure/InpWS.h"
#include "reports/revenue/structural-expenditure/dmSprawJB_WS.h"
#include "platform/base/Errors.h"

RodzinaSesji RodzinaSesjiWS()
{
    return {.Pobierz = [](const QString &) { return AcquireSprawJB_WS(); },
            .Zwolnij = [] { return ReleaseSprawJB_WS(); },
            .UtworzPozycje =
                [](const QString &, const KluczSprawozdania &klucz, int IDSPRAW) {
                    TdtmSprawJB_WS *m = dtmSprawJB_WS();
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
