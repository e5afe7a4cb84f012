#include "reports/debt/liabilities/Rejestracja.h"

#include "reports/debt/liabilities/InpZ21JB.h"
#include "reports/debt/liabilities/dmSprawJB_ZN.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "core/RejestrOtwieraczy.h"
#include "platform/base/Uslugi.h"

void ZarejestrujZobowiazania()
{
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("ZN")] =
        RodzinaSesji{.Pobierz = [](const QString &) { return AcquireSprawJB_ZN(); },
                     .Zwolnij = [] { return ReleaseSprawJB_ZN(); },
                     .UtworzPozycje = {}};
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpZ21JB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &a) {
        InpZ21JB::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
}
