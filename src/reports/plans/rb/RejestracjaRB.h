#pragma once
// The family "RB" (the Rb-30 ... Rb-34, Rb-50 and Rb-27ZZ reports) in the
// program: its types declared and its module pair in the report session's
// families. The forms' openers ("InpRB30JB.OtworzSprawozdanie" ...) are
// registered by the form families that build on this module.
#include "reports/framework/KontekstSesji.h"

// `kontekst`: the session the module reads (nullptr: the program's; tests
// give their own, which must outlive the registration).
void ZarejestrujRodzineRB(const KontekstSesji *kontekst = nullptr);
