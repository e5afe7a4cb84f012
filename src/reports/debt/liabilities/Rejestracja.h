#pragma once
// Puts the liabilities family into the program: its data module as the
// family "ZN" of the report session (types "Z", and "N" before 2008) and the
// main window's openers of its forms: the liabilities forms of periods from
// 2008 and before it, and the receivables form before 2008.
void ZarejestrujZobowiazania();
