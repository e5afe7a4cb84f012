#include "dispatch/RejestracjaWysylki.h"

#include "core/RejestrOtwieraczy.h"
#include "dispatch/fmWizEksportJB.h"

void ZarejestrujWysylke()
{
    // "Wyślij na dyskietce/pocztą internet." of the main window.
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("fmWizEksportJB.EksportDanych"),
                                   [](const ArgumentyOtwarcia &) { fmWizEksportJB::EksportDanych(); });
}
