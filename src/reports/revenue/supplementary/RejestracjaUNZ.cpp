#include "reports/revenue/supplementary/RejestracjaUNZ.h"

#include "reports/framework/sesja/RejestracjaRodziny.h"
#include "reports/revenue/supplementary/InpUNZ.h"
#include "reports/revenue/supplementary/dmSprawJB_UNZ.h"
#include "platform/base/Errors.h"

RodzinaSesji RodzinaSesjiUNZ()
{
    return {.Pobierz = [](const QString &typ) { return AcquireSprawJB_UNZ(typ); },
            .Zwolnij = [] { return ReleaseSprawJB_UNZ(); },
            .UtworzPozycje =
                [](const QString &typ, const KluczSprawozdania &klucz, int IDSPRAW) {
                    TdtmSprawJB_UNZ *m = dtmSprawJB_UNZ();
                    if (!m)
                        throw EAbstractError(QStringLiteral("Nie otwarto sprawozdania Rb-UN ani Rb-UZ."));
                    m->UtworzPozycjeUNZ(typ, IDSPRAW, klucz);
                }};
}

void ZarejestrujRbUNZ()
{
    ZadeklarujTypyUNZ();
    RejestracjaRodziny::Rodzina(QStringLiteral("UN"), RodzinaSesjiUNZ());
    RejestracjaRodziny::Otwieracz(QStringLiteral("UN"), [](const ArgumentyOtwarcia &a) {
        UN::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
    RejestracjaRodziny::Otwieracz(QStringLiteral("UZ"), [](const ArgumentyOtwarcia &a) {
        UZ::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
}
