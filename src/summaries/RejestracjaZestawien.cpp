#include "summaries/RejestracjaZestawien.h"

#include "core/RejestrOtwieraczy.h"
#include "summaries/sumy-grupowe/fmGrupySpr.h"

void ZarejestrujZestawienia()
{
    // "Sumy grupowych" of the main window.
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("fmGrupySpr.PokazGrupySpr"),
                                   [](const ArgumentyOtwarcia &a) { fmGrupySpr::PokazGrupySpr(a.typ); });
}
