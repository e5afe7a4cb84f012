#pragma once
// The lookup list of a classification cell: a combo box laid over the cell,
// listing the dictionary's codes with their names; a choice writes the code
// into the row's field. Moving in the list (arrows, typing the start of a
// code) only stands on an entry: Enter, or a click in the dropped-down list,
// chooses it (`activated`); Esc, or the dropped-down list closed without a
// choice, leaves it (`porzucono`). Laid over a cell, the list is as wide as
// its entries within its window; dropped down, as wide as its entries within
// the screen.
#include "reports/framework/formularz/KontrolaKlasyfikacji.h"

#include <QComboBox>
#include <QPointer>

class QTableView;

namespace db {
class DataGrid;
class DataSet;
} // namespace db

class ListaKlasyfikacji : public QComboBox {
    Q_OBJECT
public:
    explicit ListaKlasyfikacji(QWidget *rodzic = nullptr);

    // Fills the list from the choice and stands on the row's code. The
    // grid's column 1 or 2 clears the former bindings first.
    void Pokaz(const WyborKlasyfikacji &wybor, db::DataSet *wiersze);
    // Drops the bindings and hides the list.
    void Wyczysc();
    const QString &pole() const { return m_pole; }
    // Chooses the entry the list stands on (as Enter does).
    void Wybierz();
    // Lays the list over the grid's current cell (of `okno`, the window it
    // belongs to): the cell's width at least, its entries' at most, within
    // the window.
    void PolozNaKomorce(const QTableView &siatka, const QWidget &okno);

    void showPopup() override;
    void hidePopup() override;

signals:
    // Left without a choice.
    void porzucono();

protected:
    void keyPressEvent(QKeyEvent *zdarzenie) override;
    void wheelEvent(QWheelEvent *zdarzenie) override;

private:
    void wybrano(int indeks);

    QString m_pole;
    QPointer<db::DataSet> m_wiersze;
    bool m_wybrano = false;   // a choice came since the list dropped down
};
