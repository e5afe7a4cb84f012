#pragma once
// One sheet of a debt-by-title report in a workbook, from the data module's
// memory tables: the metadata rows, then for the receivables (PRBN) the grid
// of receivables by titles; for the liabilities (PRBZ) the grid of
// liabilities by debt titles, the guarantees and sureties, and the two lists
// (securities, foreign credits) with the titles of their grids' columns.
#include "reports/framework/formularz/komorki/ArkuszKomorek.h"

#include <QString>

class TdtmSprawJB_PRB;

namespace ArkuszPRB {

void ZapiszN(TEksportXlsx &xlsx, const QString &nazwa, const ArkuszKomorek::Metryka &metryka, const TdtmSprawJB_PRB &modul);
void ZapiszZ(TEksportXlsx &xlsx, const QString &nazwa, const ArkuszKomorek::Metryka &metryka, const TdtmSprawJB_PRB &modul);

} // namespace ArkuszPRB
