#pragma once
// The Rb-27ZZ form in the program: its opener under the name the type's
// declaration gives ("InpRBZZJB.OtworzSprawozdanie"). The family "RB"
// (RejestracjaRB.h) declares the type and must be registered first.
void ZarejestrujRBZZ();
