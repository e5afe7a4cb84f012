#pragma once
// Fills what the libraries below the program ask of the print module: the
// report symbols (UslugiSprawozdan::SymbolSprawozdania), the long report
// names of the error list, the report session's print module
// (UslugiSesjiSprawozdan::UtworzModulDruku / ZwolnijModulDruku) and the
// template functions.
void ZarejestrujUslugiDruku();
