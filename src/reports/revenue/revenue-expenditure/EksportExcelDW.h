#pragma once
// The revenue and expenditure report "to Excel": the report's classification
// rows written into a copy of the template workbook ("jb_D2.xls", sheet
// "Dochody"; "jb_W2.xls", sheet "Wydatki") by the template report of the
// workbook layer, and the result shown with the desktop's program. The
// descriptive export adds the names of the section, chapter, paragraph and
// fourth digit valid in the period to the codes.
//
// The template's placeholder cells hold numbers: in the report header 1 (the
// day and month of the period's end) and 2 (the year); in the body 1 (dział),
// 2 (rozdział), 3 (paragraf with its fourth digit) and any other number n the
// n-th field of the report's row, counted from 0, as a number with two
// decimals.
#include <QString>

class QWidget;
class TdtmSprawJB_DW;

namespace EksportExcelDW {

struct Opcje {
    QString typ;                 // "D" or "W"
    bool opisowy = false;        // codes with their names
    bool czwartaCyfra = true;    // the paragraph's fourth digit is used
    QString szablon;             // the template workbook's name in the template folders
    QString arkusz;              // its sheet
};

// The text of a placeholder cell: `sekcja` 1 (the report header) or 6 (the
// body, for the current row); `tekst` the cell's text. False when the cell is
// no placeholder (kept as the template has it).
bool WartoscKomorki(TdtmSprawJB_DW &modul, const Opcje &o, quint32 sekcja, const QString &tekst, QString &wynik);

// The export: the user chooses the result file (a cancelled choice ends it
// quietly), the rows are written with a progress window, the result is shown.
// The result file; empty when cancelled or failed (the failure was told).
QString Eksportuj(TdtmSprawJB_DW &modul, const Opcje &o, QWidget *rodzic = nullptr);

} // namespace EksportExcelDW
