#pragma once
// One sheet of the liabilities report from 2008 in a workbook: the metadata
// rows, then sections A (liabilities by debt title), B (guarantees and
// sureties), C1 (credits and loans), C2 (additional data), D (the two sums
// of liabilities from contracts) and E (interest), whatever the period; the
// contracts list and the list of reporting units are not written. The values
// are those of the data module's memory tables.
#include "reports/framework/formularz/komorki/ArkuszKomorek.h"

#include <QString>

class TdtmSprawJB_ZN;

namespace ArkuszZ {

// Writes the metadata rows of a sheet (the form's); their number.
using Metryka = ArkuszKomorek::Metryka;

// Declared size 19 rows by 5 columns; column widths 80, then 16 times 16; an
// empty name becomes "sheet" and the number of sheets written so far plus one.
void Zapisz(TEksportXlsx &xlsx, const QString &nazwa, const Metryka &metryka, const TdtmSprawJB_ZN &modul);

} // namespace ArkuszZ
