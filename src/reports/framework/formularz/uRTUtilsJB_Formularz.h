#pragma once
// The grid side of the classification checks and a few form helpers of the
// report input forms: the checks are KontrolaKlasyfikacji's; here they meet
// the grids, the lookup list and the focused controls.
#include <QString>

class QPlainTextEdit;
class QWidget;
class KontrolaKlasyfikacji;
class ListaKlasyfikacji;
class BledneKomorki;

namespace db {
class DataGrid;
class DataSet;
} // namespace db

namespace uRTUtilsJB {

// On leaving or keying into a classification column: the list is laid over
// the cell when the check asks for it; true when it was shown.
bool UstawKlasyfikacjeKolumny(KontrolaKlasyfikacji &kontrola, db::DataGrid *siatka, ListaKlasyfikacji *lista,
                              bool wymus, const QString &rodzaj);
// Before a row is posted (the rows' before-post): raises the silent abort
// when the row may not be posted, the grid moved to its first column when
// the check asks for it.
void SprawdzParagrafWiersza(KontrolaKlasyfikacji &kontrola, db::DataSet &wiersze, bool wydatki, db::DataGrid *siatka);
// The error description of a data-bound edit's field in the memo.
void PokazOpisKlasyfikacji(const BledneKomorki &bledy, const db::DataSet &wiersze, const QString &pole,
                           QPlainTextEdit *memo);
// A typed paragraph written into the row of a code (nothing when the rows
// are read-only or the text is no whole number).
void WpiszParagrafDlaKodu(db::DataSet &wiersze, const QString &tekst, const QString &kod);
// Enter in an edit field named "Ed_...": the next field, or "To już ostatnie
// pole sprawozdania." at the last one. `klawisz` becomes 0 when taken.
void EnterNaNastepnePole(QWidget *formularz, QWidget *ostatniePole, int &klawisz);
// The form's grid named like the rows' table with "Tbl" replaced by "Grid".
db::DataGrid *SiatkaDlaTabeli(QWidget *formularz, const db::DataSet &wiersze);

} // namespace uRTUtilsJB
