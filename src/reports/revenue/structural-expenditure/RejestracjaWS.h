#pragma once
// Rb-WS in the program: its family in the report session (the module pair
// and the rows of a new report) and its opener among the main window's
// launchers ("InpWS.OtworzSprawozdanie"). Called once at start.
struct RodzinaSesji;

void ZarejestrujRbWS();
// The family's part in a report session, as registered.
RodzinaSesji RodzinaSesjiWS();
