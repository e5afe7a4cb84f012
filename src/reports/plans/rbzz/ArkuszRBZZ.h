#pragma once
// The xlsx sheet of one Rb-27ZZ report: the metadata block, "Dane" with the
// field names of the main grid's visible columns and its data rows (amounts
// as plain numbers), then "Dane uzupełniające A" and "... B" with their field
// names and data rows (amounts in the money format). Every part is taken
// from the form's own tables, so the sheet shows one state of the report.
#include <QString>

class TEksportXlsx;
class TabeleRBZZ;
class TdtmInpRBZZJB;
struct MetrykaSprawozdania;

namespace ArkuszRBZZ {
void Zapisz(TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &m, TabeleRBZZ &tabele,
            TdtmInpRBZZJB &du, bool zCzwartaCyfra);
} // namespace ArkuszRBZZ
