#include "reports/debt/debt-by-title/RejestracjaPRB.h"

#include "reports/debt/debt-by-title/InpPRBNJB.h"
#include "reports/debt/debt-by-title/InpPRBZJB.h"
#include "reports/debt/debt-by-title/dmSprawJB_PRB.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "core/RejestrOtwieraczy.h"
#include "platform/base/Uslugi.h"

void ZarejestrujDlugWgTytulow()
{
    ZadeklarujTypyPRB();
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("PRB")] =
        RodzinaSesji{.Pobierz = [](const QString &) { return AcquireSprawJB_PRB(); },
                     .Zwolnij = [] { return ReleaseSprawJB_PRB(); },
                     .UtworzPozycje = {}};
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpPRBNJB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &a) {
        InpPRBNJB::OtworzSprawozdanie(a.zBufora, a.podtyp, a.idBufora);
    });
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpPRBZJB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &a) {
        InpPRBZJB::OtworzSprawozdanie(a.zBufora, a.podtyp, a.idBufora);
    });
}
