#pragma once
// The report session's side of the version operations that need the user:
// it asks through the dialog service and then has the report module do the
// work (the module itself asks nothing).
#include "core/OkresSprawozdawczy.h"

#include <QString>

class TdtmSprawJB;

namespace ObslugaWersji {

// Undoes the approval of version IDSPRAW after asking "Czy cofnąc
// zatwierdzenie sprawozdania?" and, for a version signed electronically,
// "Cofnięcie zatwierdzenia spowoduje usniecie podpisów elektronicznych" (its
// signatures and stored XML go with the approval). False when the user says
// no or the module fails (the reason in its OstatniBlad()).
bool CofnijZatwierdzenie(TdtmSprawJB &modul, int IDSPRAW);

// A new version (TdtmSprawJB::UtworzWersje, UtworzKorekte); when the family
// aligned its rows with new positions the user is told "Pozycje
// sprawozdania zmieniły się, należy sprawdzic wprowadzone dane". The new
// IDSPRAW, 0 when none was made.
int UtworzWersje(TdtmSprawJB &modul, int IDSPRAW, const KluczSprawozdania &klucz);
int UtworzKorekte(TdtmSprawJB &modul, const QString &TYPSPR);

} // namespace ObslugaWersji
