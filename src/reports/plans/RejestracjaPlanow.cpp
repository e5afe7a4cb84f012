#include "reports/plans/RejestracjaPlanow.h"

#include "reports/plans/rb/RejestracjaRB.h"

void ZarejestrujRodzinyPlanow()
{
    ZarejestrujRodzineRB();
}
