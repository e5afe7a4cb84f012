#pragma once
// The Rb-50 form in the program: its opener under the name the type's
// declaration gives ("InpRB50JB.OtworzSprawozdanie"). The family "RB"
// (RejestracjaRB.h) declares the type and must be registered first.
void ZarejestrujRB50();
