#pragma once
// Column arithmetic of data grids, on the grid's layout: visible columns,
// the first column after the fixed ones, a column's place among the visible
// ones, the column of a field, the column keys of the report grids, and the
// values of the selected rows as one text.
#include "reports/framework/formularz/UkladSiatki.h"

#include "platform/db/DataSet.h"

#include <QList>
#include <Qt>
#include <optional>

class QObject;
class QKeyEvent;

namespace ZDutils {

int IloscWidocznychKolumn(const UkladSiatki &siatka);
// The first visible column at or after the fixed ones; -1 when none.
int PierwszaKolumnaPoStalych(const UkladSiatki &siatka);
// How many visible columns come before the column; -1 when it is hidden or absent.
int NumerWidocznejKolumny(const UkladSiatki &siatka, int kolumna);
// The first column bound to the field (any letter case); -1 when none.
int GetFieldCol(const UkladSiatki &siatka, const QString &pole);

// Where the column keys move the current column: Ctrl+Home and Ctrl+Left to
// the first column after the fixed ones, Ctrl+End and Ctrl+Right as far right
// as the grid can scroll, Left and Right one column within that room. `miesci`
// is how many columns the grid shows at once. nullopt: not a column key (the
// grid handles it); otherwise the key is taken and the answer is the column.
std::optional<int> NawigacjaKolumn(const UkladSiatki &siatka, int klawisz, Qt::KeyboardModifiers modyfikatory,
                                   int miesci);

// Quoting of Multiselect2string: Nigdy (-1), Zawsze (1), any other value
// quotes text fields only.
enum TrybCudzyslowu { Nigdy = -1, TylkoTekst = 0, Zawsze = 1 };
// The field's values of the selected rows (in selection order) joined by
// ", "; without a selection and with `tylkoZaznaczone` off, the current
// row's value. The dataset's position is kept. A failure gives an empty text
// and is reported to the user.
QString Multiselect2string(db::DataSet &dane, const QList<db::Bookmark> &zaznaczone, const QString &pole,
                           bool tylkoZaznaczone, int tryb);

} // namespace ZDutils
