#pragma once
// The session's new-period work that the plan rebuild serves: the program
// calls this at start to fill UslugiSesji::OdtworzWykazSprawozdan.
void ZarejestrujUslugiPlanow();
