#pragma once
// The amount fields PREV and CURR of a tree report's memory table.
#include <QString>

namespace db {
class MemTable;
} // namespace db

namespace drzewo {

// PREV labelled "poprzedniego", CURR `etykietaCurr`; the money format of the
// exact rows with `formatEdycji` for typing, whole numbers in a rounded copy;
// a cleared amount becomes 0; on the exact rows a typed amount goes through
// the input support's check.
void PrzygotujKwoty(db::MemTable &t, bool zaokraglona, const QString &etykietaCurr, const QString &formatEdycji);

} // namespace drzewo
