#include "reports/plans/RejestracjaPlanow.h"

void ZarejestrujRodzinyPlanow()
{
    ZarejestrujWykazSprawozdan();
}
