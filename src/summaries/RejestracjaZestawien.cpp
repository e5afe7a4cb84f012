#include "summaries/RejestracjaZestawien.h"

#include "core/RejestrOtwieraczy.h"
#include "summaries/grupy-paragrafow/fmGrPZestaw.h"
#include "summaries/porownanie/PorownajOkresyJB.h"

void ZarejestrujZestawienia()
{
    // "Zestawienia porównawcze" of the main window.
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("PorownajOkresyJB.PokazPorownajOkresy"),
                                   [](const ArgumentyOtwarcia &) { PorownajOkresyJB::PokazPorownajOkresy(); });
    // "Zestawienia wg opisówek".
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("fmGrPZestaw.PokazGrPZestaw"),
                                   [](const ArgumentyOtwarcia &) { fmGrPZestaw::PokazGrPZestaw(); });
}
