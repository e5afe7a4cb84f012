#include "reports/statements/RejestracjaSprawozdanFinansowych.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/statements/balance-sheet/InpBilJJB.h"
#include "reports/statements/balance-positions/fmBilMapJB.h"
#include "reports/statements/balance-positions/fmBilPozJB.h"
#include "reports/statements/profit-loss-fund/RejestracjaZSFJ.h"

void ZarejestrujSprawozdaniaFinansowe()
{
    // The balance positions editor and the mapping window of the main window.
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("fmBilPozJB.EdytujPozycjeBilansu"),
                                   [](const ArgumentyOtwarcia &a) { bilanse::EdytujPozycjeBilansu(a.typ); });
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("fmBilMapJB.PokazMapowanieBilansu"),
                                   [](const ArgumentyOtwarcia &) { bilanse::PokazMapowanieBilansu(); });
    // The profit and loss account and the fund statement.
    ZarejestrujZSFJ();
    // The unit and combined balance sheets.
    ZarejestrujRodzineBil();
}
