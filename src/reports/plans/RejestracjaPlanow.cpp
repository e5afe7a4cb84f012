/*
 * One call runs the registration functions of the plan report families one after another, passing
 * nothing between them and checking no result.
 */
#include "reports/plans/RejestracjaPlanow.h"

#include "reports/plans/rb/RejestracjaRB.h"
#include "reports/plans/rb50/RejestracjaRB50.h"
#include "reports/plans/rbzz/RejestracjaRBZZ.h"
#include "reports/plans/rb3x/RejestracjaRb3x.h"
#include "reports/plans/compilations/RBZestawJB.h"

void ZarejestrujRodzinyPlanow()
{
    ZarejestrujRodzineRB();
    ZarejestrujRB50();
    ZarejestrujRBZZ();
    ZarejestrujWykazSprawozdan();
    ZarejestrujRodzineRb3x();
    ZarejestrujZestawieniaRb();
}
