#include "summaries/RejestracjaZestawien.h"

#include "core/RejestrOtwieraczy.h"
#include "summaries/grupy-paragrafow/fmGrPZestaw.h"
#include "summaries/paragrafy-jednostek/TarvikFM.h"
#include "summaries/porownanie/PorownajOkresyJB.h"
#include "summaries/sumy-grupowe/fmGrupySpr.h"

void ZarejestrujZestawienia()
{
    // "Zestawienia paragrafów" of the main window: the paragraph summaries across units.
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("TarvikFM.TarvikWE"), [](const ArgumentyOtwarcia &) { TarvikFM::TarvikWE(KontekstSesjiProgramu()); });
    // "Sumy grupowych" of the main window.
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("fmGrupySpr.PokazGrupySpr"),
                                   [](const ArgumentyOtwarcia &a) { fmGrupySpr::PokazGrupySpr(KontekstSesjiProgramu(), a.typ); });
    // "Zestawienia porównawcze" of the main window.
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("PorownajOkresyJB.PokazPorownajOkresy"),
                                   [](const ArgumentyOtwarcia &) { PorownajOkresyJB::PokazPorownajOkresy(KontekstSesjiProgramu()); });
    // "Zestawienia wg opisówek".
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("fmGrPZestaw.PokazGrPZestaw"),
                                   [](const ArgumentyOtwarcia &) { fmGrPZestaw::PokazGrPZestaw(KontekstSesjiProgramu()); });
}
