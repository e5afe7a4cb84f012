#pragma once
// The profit and loss account ("ZS") and the fund statement ("FJ") in the
// report session: their types and their part of the session (the counted
// module, the rows of a new report).
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"

void ZadeklarujTypyZS();
void ZadeklarujTypyFJ();
RodzinaSesji RodzinaSesjiZS();
RodzinaSesji RodzinaSesjiFJ();
// Both families: the types, the session's part and the form openers.
void ZarejestrujZSFJ();
