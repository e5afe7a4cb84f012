#include "dispatch/RejestracjaWysylki.h"

#include "core/RejestrOtwieraczy.h"
#include "dispatch/dmDrukWys.h"
#include "dispatch/fmWizEksportJB.h"

void ZarejestrujWysylke()
{
    // "Wyślij na dyskietce/pocztą internet." of the main window.
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("fmWizEksportJB.EksportDanych"),
                                   [](const ArgumentyOtwarcia &) { fmWizEksportJB::EksportDanych(); });
    // "Wykaz aktualnych sprawozdań".
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("dmDrukWys.DrukWykazuAktualnych"),
                                   [](const ArgumentyOtwarcia &) { dmDrukWys::DrukWykazuAktualnych(); });
}
