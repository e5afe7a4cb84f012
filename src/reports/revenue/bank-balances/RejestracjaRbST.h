#pragma once
// The family "RbST" (the bank balances report Rb-ST) in the program: its
// module pair in the report session's families and its opener among the
// main window's ("InpRbSTJB.OtworzSprawozdanie").
#include "reports/framework/KontekstSesji.h"

// `kontekst`: the session the module and the opener read (nullptr: the
// program's; tests give their own, which must outlive the registration).
void ZarejestrujRodzineRbST(const KontekstSesji *kontekst = nullptr);
