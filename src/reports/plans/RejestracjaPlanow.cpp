#include "reports/plans/RejestracjaPlanow.h"

#include "reports/plans/wykaz/SprawPlanJB.h"

void ZarejestrujRodzinyPlanow()
{
    ZarejestrujWykazSprawozdan();
}
