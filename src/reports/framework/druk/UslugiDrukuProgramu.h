#pragma once
// Fills what the report framework asks of the print module: the report
// symbols (UslugiSprawozdan::SymbolSprawozdania) and the template functions.
void ZarejestrujUslugiDruku();
