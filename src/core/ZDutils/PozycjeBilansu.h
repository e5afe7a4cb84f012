#pragma once
// Balance positions of one year mapped to another: the positions dataset holds
// the positions of several years (ID_BILPOZ, ID_S_BILPOZ, PARENT, NAZWA, ROK).
#include <QVariant>

namespace db {
class DataSet;
} // namespace db

namespace ZDutils {

// The ID_BILPOZ of the position in `rok` that corresponds to the position
// `idBilPoz`: a dictionary position (ID_S_BILPOZ up to 9999) by its
// ID_S_BILPOZ; a position the unit added itself (above 9999) by its parent's
// counterpart, and then, unless `doRodzica`, by its name (case-insensitive)
// under that parent. 0 when any step finds nothing or fails. The dataset's
// current row moves.
int ZnajdzPozycjeBilansu(db::DataSet *pozycje, int idBilPoz, const QVariant &rok, bool doRodzica);

} // namespace ZDutils
