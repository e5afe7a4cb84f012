#pragma once
// What the non-expiring expenditure report gives the program: its module to
// the report session (family "NWS", acquired and never released) and its
// form's opener to the main window's launcher and the import wizard
// ("InpNWSJB.OtworzSprawozdanie"). `kontekst`: the session the module reads
// (tests); nullptr: the program's. Called once at start.
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"

struct KontekstSesji;

RodzinaSesji RodzinaSesjiNWS();
void ZarejestrujRodzineNWS(const KontekstSesji *kontekst = nullptr);
