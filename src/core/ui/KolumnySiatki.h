#pragma once
// Column order of a data grid by field names (the grid shows the fields in
// their dataset order); kept whenever the grid's columns are rebuilt.
#include <QStringList>

namespace db {
class DataGrid;
}

void UstawKolejnoscKolumn(db::DataGrid *siatka, const QStringList &pola);
