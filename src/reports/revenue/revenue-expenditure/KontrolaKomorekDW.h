#pragma once
// The cell and row checks of the revenue report ("D") and the expenditure
// report ("W"): the classification checks of the framework on the type's
// rows of the module (MemD2, MemW2) and its paragraphs; the expenditure
// report always uses the fourth digit.
#include "reports/framework/formularz/klasyfikacja/KontrolaPodzialek.h"

class TdtmSprawJB_DW;

class KontrolaKomorekDW : public KontrolaPodzialek {
public:
    // `typ` "D" or "W".
    KontrolaKomorekDW(TdtmSprawJB_DW &modul, const QString &typ, int &stanNegatywny, bool czwartaCyfra);
};
