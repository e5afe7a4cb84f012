#pragma once
// What a data grid shows, as a value: its dataset and its columns in grid
// order (field, title, pixel width, visible) and the number of fixed columns.
// The clipboard copy, the xlsx writer and the column helpers work on it, so
// that they run without widgets; `zSiatki` takes it from a data grid.
#include <QString>
#include <QVector>

namespace db {
class DataGrid;
class DataSet;
class Field;
} // namespace db

struct KolumnaSiatki {
    QString pole;
    QString tytul;
    int szerokosc = 64;
    bool widoczna = true;
};

struct UkladSiatki {
    db::DataSet *dane = nullptr;
    QVector<KolumnaSiatki> kolumny;
    int stale = 0;              // fixed columns at the left
    int biezacaKolumna = -1;   // the grid's current column index
    bool wybieranieWierszy = false;   // the grid selects whole rows

    // The field of column i; nullptr when the dataset has no such field.
    db::Field *pole(int i) const;

    static UkladSiatki zSiatki(const db::DataGrid &siatka);
};
