#pragma once
// What the revenue and expenditure family gives the program: its module to
// the report session (family "DW" of the types "D" and "W"), the forms'
// openers to the main window's launchers ("InpD2JB.OtworzSprawozdanie",
// "InpW2JB.OtworzSprawozdanie") and their rows to the verification error
// list's jump. Called once at start.
void ZarejestrujRodzineDW();
