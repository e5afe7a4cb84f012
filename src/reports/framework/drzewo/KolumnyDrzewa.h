#pragma once
// The columns a tree report's grid shows: the named ones only, in the given
// order, each with its width; the others hidden.
#include <QList>
#include <QString>

namespace db {
class DataGrid;
} // namespace db

namespace drzewo {

struct KolumnaSiatki {
    QString pole;
    int szerokosc = 0; // pixels; 0: stretched over what is left
};

void PokazKolumny(db::DataGrid *siatka, const QList<KolumnaSiatki> &kolumny);

} // namespace drzewo
