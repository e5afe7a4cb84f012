#include "reports/statements/RejestracjaSprawozdanFinansowych.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/statements/pozycje-bilansu/fmBilMapJB.h"
#include "reports/statements/pozycje-bilansu/fmBilPozJB.h"
#include "reports/statements/rachunek-fundusz/RejestracjaZSFJ.h"

void ZarejestrujSprawozdaniaFinansowe()
{
    // The balance positions editor and the mapping window of the main window.
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("fmBilPozJB.EdytujPozycjeBilansu"),
                                   [](const ArgumentyOtwarcia &a) { bilanse::EdytujPozycjeBilansu(a.typ); });
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("fmBilMapJB.PokazMapowanieBilansu"),
                                   [](const ArgumentyOtwarcia &) { bilanse::PokazMapowanieBilansu(); });
    // The profit and loss account and the fund statement.
    ZarejestrujZSFJ();
}
