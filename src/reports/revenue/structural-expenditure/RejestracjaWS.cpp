#include "reports/revenue/structural-expenditure/RejestracjaWS.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/revenue/structural-expenditure/InpWS.h"
#include "reports/revenue/structural-expenditure/dmSprawJB_WS.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"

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
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("WS")] = RodzinaSesjiWS();
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpWS.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &a) {
        InpWS::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
}
