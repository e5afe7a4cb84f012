#pragma once
// The State Treasury report in the program: its module as the family "ZN2"
// of the report session (type "ZN"), with the rows of a new report made of
// the position dictionary, and the opener "InpZN2JB.OtworzSprawozdanie"
// among the main window's openers.
void ZarejestrujRbZN();
