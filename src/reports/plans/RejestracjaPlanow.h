#pragma once
// The plan report families in the program: each registers here its part in
// the report session and its openers among the main window's.
void ZarejestrujRodzinyPlanow();

// The planned-report list (reports/plans/planned-reports): its opener and hooks.
void ZarejestrujWykazSprawozdan();
