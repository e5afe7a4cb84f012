#pragma once
// Rb-UN and Rb-UZ in the program: their family in the report session (the
// module pair and the rows of a new report) and their openers among the main
// window's launchers ("UN.OtworzSprawozdanie", "UZ.OtworzSprawozdanie").
// Called once at start.
struct RodzinaSesji;

void ZarejestrujRbUNZ();
// The family's part in a report session, as registered.
RodzinaSesji RodzinaSesjiUNZ();
