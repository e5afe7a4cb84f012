#include "summaries/RejestracjaZestawien.h"

#include "core/RejestrOtwieraczy.h"
#include "summaries/paragrafy-jednostek/TarvikFM.h"

void ZarejestrujZestawienia()
{
    // "Zestawienia paragrafów" of the main window: the paragraph summaries across units.
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("TarvikFM.TarvikWE"), [](const ArgumentyOtwarcia &) { TarvikFM::TarvikWE(); });
}
