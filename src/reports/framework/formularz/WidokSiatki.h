#pragma once
// A data grid driven by a SterownikSiatki: arrow keys, Tab and Enter move
// through the controller (read-only columns passed over, a refused cell exit
// keeps the cursor), a click on another cell is asked of the controller too,
// and the characters typed into the grid or its cell editor go through the
// grid key filter of the current report.
#include "reports/framework/formularz/SterownikSiatki.h"

#include <QObject>
#include <QPointer>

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

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    void zmianaKomorki(const QModelIndex &nowa, const QModelIndex &stara);
    bool znak(QObject *obiekt, class QKeyEvent *k);

    QPointer<db::DataGrid> m_siatka;
    SterownikSiatki &m_sterownik;
    bool m_synchronizacja = false;
};
