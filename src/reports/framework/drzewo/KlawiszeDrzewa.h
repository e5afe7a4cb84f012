#pragma once
// The keys of a tree form's grid: rows are neither inserted (Insert) nor
// deleted (Ctrl+Delete); Down, Enter (and Right, where the grid has one
// amount column) post the row and go to the next row that is not a sum, Up
// (and Left) to the previous one, staying put when only sum rows lie that
// way; Ctrl+Home and Ctrl+End go to the first and last row that may be typed
// into. With EnterKolumnami, Enter goes to the next column instead, and from
// the last column posts the row and goes to the first column that may be
// typed into of the next row that is not a sum. Tab and Shift+Tab pass over
// the sum rows. A character typed on a sum row is dropped; elsewhere it goes through
// the grid key filter of the report (the decimal separator, no letters in
// amounts). It filters the grid and its cell editors, owned by the grid.
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "reports/framework/formularz/FiltrKlawiszy.h"

#include <QObject>
#include <QPointer>

class QKeyEvent;
namespace db {
class DataGrid;
class DataSet;
} // namespace db

namespace drzewo {

class KlawiszeDrzewa : public QObject {
    Q_OBJECT
public:
    KlawiszeDrzewa(db::DataGrid *siatka, const SumyDrzewa &sumy, bool poziomoJakPionowo);

    // The filter context of a typed key; by default the current report module's.
    std::function<KontekstFiltra()> kontekst;
    // Enter moves along the row's columns (grids with several amount columns).
    bool EnterKolumnami = false;

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    bool klawisz(QObject *obiekt, QKeyEvent *k);
    // Writes the cell editor and posts the row; false when it was refused.
    bool zapisz();
    void idz(int kierunek);
    void enterKolumnami();
    db::DataSet *dane() const;

    QPointer<db::DataGrid> m_siatka;
    const SumyDrzewa &m_sumy;
    bool m_poziomo;
};

} // namespace drzewo
