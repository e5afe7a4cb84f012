#pragma once
// The budget part chooser: the parts of the dictionary S_CZESCIB (CZB_ID,
// CZESCBUDZET, NAZWA) in a grid, OK and Cancel.
#include <QDialog>

namespace db {
class Database;
class DataGrid;
class Query;
} // namespace db

class TfmWyborCz : public QDialog {
    Q_OBJECT
public:
    TfmWyborCz(db::Database &slowniki, QWidget *wlasciciel = nullptr);

    db::Query *Czesci = nullptr;
    db::DataGrid *Siatka = nullptr;
};

namespace fmWyborCzesc {

// Shows the chooser on the part `id`; on OK gives the chosen part's id and
// code and answers true; cancelled, both stay as they were.
bool WybierzCzescBudzetu(db::Database &slowniki, int &id, QString &kod);

} // namespace fmWyborCzesc
