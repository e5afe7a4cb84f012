#pragma once
// Puts the liabilities family into the program: its data module as the
// family "ZN" of the report session (types "Z", and "N" before 2008) and the
// opener of the liabilities form of periods from 2008 among the main
// window's openers.
void ZarejestrujZobowiazania();
