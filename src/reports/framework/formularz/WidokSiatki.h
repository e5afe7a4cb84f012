#pragma once
// A data grid driven by a SterownikSiatki: arrow keys, Tab and Enter move
// through the controller (read-only columns passed over, a refused cell exit
// keeps the cursor), a click on another cell is asked of the controller too,
// and the characters typed into the grid or its cell editor go through the
// grid key filter of the current report. A cell takes typing where the
// controller lets the cursor stand.
#include "reports/framework/formularz/SterownikSiatki.h"

#include <QObject>
#include <QPointer>

class QKeyEvent;

namespace db {
class DataGrid;
} // namespace db

class WidokSiatki : public QObject {
    Q_OBJECT
public:
    // Owned by the grid. The controller must outlive the view.
    WidokSiatki(db::DataGrid *siatka, SterownikSiatki &sterownik);

    // The filter context of a typed key; by default the current report module's.
    std::function<KontekstFiltra()> kontekst;
    // Down and Enter on the last row append a row.
    bool dopisywanie = true;

    // Puts the grid's cursor where the controller stands.
    void Synchronizuj();

    // What the grid key filter decided for a key typed into a grid or its
    // cell editor: dropped (true), passed as typed (false), or replaced by
    // its character (inserted into the editor, or sent again; true).
    static bool ZastosujFiltr(QObject *obiekt, const QKeyEvent &k, const WynikKlawisza &w);
    // A grid's cell editors (children of its viewport) get `filtr` as their
    // event filter when they are made; true for that event.
    static bool FiltrujEdytory(const db::DataGrid &siatka, QObject *filtr, QObject *obiekt, QEvent *zdarzenie);

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    void zmianaKomorki(const QModelIndex &nowa, const QModelIndex &stara);
    void ruchWidoku();
    int kolumnaSiatki(int kolumna) const;
    int kolumnaUkladu(int kolumnaSiatki) const;
    bool znak(QObject *obiekt, class QKeyEvent *k);

    QPointer<db::DataGrid> m_siatka;
    SterownikSiatki &m_sterownik;
    bool m_synchronizacja = false;
    bool m_ruchCzeka = false;   // a move of the view waits for the controller
};
