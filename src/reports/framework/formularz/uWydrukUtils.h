#pragma once
// The key filters and field formats of the report input, on widgets and
// datasets: the grid filter of the report grids, the filter of the edit
// fields named "Ed_...", the display and edit formats of a report's fields,
// and placing an edit over a grid cell. The decisions are FiltrKlawiszy's.
#include "reports/framework/formularz/FiltrKlawiszy.h"

#include <QVariant>
#include <functional>

class TdtmSprawJB;

class QTableView;
class QWidget;
class QObject;

namespace db {
class DataGrid;
class DataSet;
class Field;
} // namespace db

namespace uWydrukUtils {

// The decimal flag: the argument, or the session period ends on or after 2006-06-01.
bool Dziesietne(bool argument);

// The filter context of a grid column of the report module `modul`: approval
// of its header and its open four-digit paragraph dictionaries (none: neither).
KontekstFiltra KontekstSprawozdania(TdtmSprawJB *modul, bool dziesietne);
// The same of the current report module.
KontekstFiltra KontekstBiezacegoSprawozdania(bool dziesietne);

// Key filter of a report grid (key-press). `klawisz` becomes 0 when dropped or
// replaced by the decimal separator; Enter is dropped and the cursor moves to
// the next column, or from the last column to the first of the next row.
// The context is the report module `modul`'s (the form's).
void SiatkaKeyPress(db::DataGrid *siatka, QChar &klawisz, bool dziesietne, TdtmSprawJB *modul);
// The same in the current report module.
void SiatkaKeyPress(db::DataGrid *siatka, QChar &klawisz, bool dziesietne);

// Key filter of the edit fields whose names begin with "Ed_" (the form's
// focused control).
void EdytaKeyPress(QWidget *formularz, QChar &klawisz, bool dziesietne);

// Formats of a dataset's fields. zakres 1 sets the range of the float fields,
// -1 clears it, anything else leaves it. `walidacja` (the input support's
// check of amounts) becomes the float fields' validation when given and the
// decimals are on.
using WalidacjaKwoty = std::function<void(db::Field &, const QVariant &)>;
void UstawFormatyPol(db::DataSet &dane, bool dziesietne, int zakres, const WalidacjaKwoty &walidacja = {});

// Places an edit control exactly over a grid cell (coordinates of the grid's parent).
void UstawNaKomorce(QTableView &siatka, QWidget &edycja, int kolumna, int wiersz);

} // namespace uWydrukUtils
