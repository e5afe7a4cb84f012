#pragma once
// The list of reporting units of a group's annual liabilities report as a
// two-level tree in one table: a heading row per member unit (PARENT 0) and
// under it, by PARENT = the heading's NUMER, the rows of that member. LP is
// the printed number, k on a heading and k.m below it; the table is shown in
// the order of the sort key made from LP.
#include <QString>

namespace db {
class DataSet;
} // namespace db

namespace ListaJednostekZ {

// The sort key of a printed number: its first three dot-separated parts as
// numbers (0 when empty or not a number) in "%.3d.%.3d.%.3d", cut to 8
// characters: "12.3" -> "012.003.", "2.10" -> "002.010.".
QString KluczSortowania(const QString &lp);

// Numbers every heading k = 1, 2, ... in the order of (PARENT, NUMER), and
// the rows below each heading k.1, k.2, ... in NUMER order. Rows whose
// PARENT names no heading keep their LP. The table's position is kept.
void Numeruj(db::DataSet &lista);

// A row the user added (its LP never set): with `zdarzenia` off (a reload or
// a save) it takes its NUMER as LP; otherwise it gets the smallest NUMER not
// below the number of rows that no row carries, and that number as LP. The
// table stands on the row afterwards. Nothing for a row whose LP is set
// (the empty text counts as set).
void NumerujDodany(db::DataSet &lista, bool zdarzenia);

} // namespace ListaJednostekZ
