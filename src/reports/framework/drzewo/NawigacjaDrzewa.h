#pragma once
// Moving through the rows of a tree form: the cursor never rests on a sum row
// (its amount is computed, not typed), so the keys that move between rows
// pass over them. Without widgets: the form calls these on its grid's data
// set with the form's sums.
#include "reports/framework/drzewo/SumyDrzewa.h"

namespace db {
class DataSet;
} // namespace db

namespace drzewo::NawigacjaDrzewa {

// To the nearest row that is not a sum row in the direction (+1 down, -1 up),
// starting from the next one; false, the cursor staying, when only sum rows
// lie that way.
bool DoEdytowalnego(db::DataSet &dane, const SumyDrzewa &sumy, int kierunek);
// Off a sum row: first in the direction, else the other way; nothing on a
// row that may be typed into.
void OminSumy(db::DataSet &dane, const SumyDrzewa &sumy, bool wPrzod);
// To the first (or last) row, then off a sum row inwards.
void DoPierwszego(db::DataSet &dane, const SumyDrzewa &sumy);
void DoOstatniego(db::DataSet &dane, const SumyDrzewa &sumy);

} // namespace drzewo::NawigacjaDrzewa
