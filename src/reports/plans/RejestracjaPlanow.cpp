#include "reports/plans/RejestracjaPlanow.h"

#include "reports/plans/rb/RejestracjaRB.h"
#include "reports/plans/rb3x/RejestracjaRb3x.h"

void ZarejestrujRodzinyPlanow()
{
    ZarejestrujRodzineRB();
    ZarejestrujRodzineRb3x();
    ZarejestrujWykazSprawozdan();
}
