#include "reports/plans/RejestracjaPlanow.h"

#include "reports/plans/rb/RejestracjaRB.h"
#include "reports/plans/rb50/RejestracjaRB50.h"

void ZarejestrujRodzinyPlanow()
{
    ZarejestrujRodzineRB();
    ZarejestrujRB50();
}
