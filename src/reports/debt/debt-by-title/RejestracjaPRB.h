#pragma once
// Puts the debt-by-title family into the program: its data module as the
// family "PRB" of the report session (types "PRBN" and "PRBZ") and the
// openers of its two forms among the main window's openers.
void ZarejestrujDlugWgTytulow();
