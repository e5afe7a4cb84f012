#pragma once
// The family "PU" (the tax-income report Rb-PDP and the lost-income request)
// in the program: its module pair in the report session's families and its
// two openers among the main window's ("InpP2JB.OtworzSprawozdanie",
// "InpU2JB.OtworzSprawozdanie").
#include "reports/framework/KontekstSesji.h"

// `kontekst`: the session the module and the openers read (nullptr: the
// program's; tests give their own, which must outlive the registration).
void ZarejestrujRodzinePU(const KontekstSesji *kontekst = nullptr);
