/*
 * Connects Rb-UN and Rb-UZ to the report session and to the launchers. Both types share one module
 * pair, so the session callbacks acquire it, set the type on it and release it again. Registration
 * declares the types, then adds the family and the two openers.
 */
#include "reports/revenue/supplementary/RejestracjaUNZ.h"

#include "reports/framework/sesja/RejestracjaRodziny.h"
#include "reports/revenue/supplementary/InpUNZ.h"
#include "reports/revenue/supplementary/dmSprawJB_UNZ.h"
#include "platform/base/Errors.h"

RodzinaSesji RodzinaSesjiUNZ()
{
    using Para = ModulSprawozdan<TdtmSprawJB_UNZ>;
    // Each successful Pobierz has to be balanced by one Zwolnij; when Acquire fails, the type is
    // not set.
    return {.Pobierz =
                [](const QString &typ) {
                    // The type of every acquire, not only of the first.
                    if (!Para::Acquire())
                        return false;
                    Para::Instancja()->UstawTyp(typ);
                    return true;
                },
            .Zwolnij = [] { return Para::Release(); },
            .UtworzPozycje =
                [](TdtmSprawJB &modul, const QString &typ, const KluczSprawozdania &klucz, int IDSPRAW) {
                    // The session passes the base module, so a module of another family gives null
                    // here and is refused before any row is created.
                    auto *m = qobject_cast<TdtmSprawJB_UNZ *>(&modul);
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
