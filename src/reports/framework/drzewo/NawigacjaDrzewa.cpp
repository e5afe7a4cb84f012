/*
 * Moves a data set's cursor to rows that are not sums. The other functions rest on DoEdytowalnego,
 * which looks ahead without moving and sets the cursor only once a row is found.
 */
#include "reports/framework/drzewo/NawigacjaDrzewa.h"

#include "platform/db/DataSet.h"

namespace drzewo::NawigacjaDrzewa {

bool DoEdytowalnego(db::DataSet &dane, const SumyDrzewa &sumy, int kierunek)
{
    if (!dane.active() || dane.isEmpty())
        return false;
    // From row 4 going up, with 3 and 2 sums, w stops at 1 and record 2 is set.
    for (int w = dane.currentRow() + kierunek; w >= 0 && w < dane.recordCount(); w += kierunek)
        if (!sumy.JestSumaWiersza(dane, w)) {
            dane.setRecNo(w + 1);
            return true;
        }
    return false;
}

void OminSumy(db::DataSet &dane, const SumyDrzewa &sumy, bool wPrzod)
{
    if (!sumy.JestSumaBiezacego(dane))
        return;
    const int kierunek = wPrzod ? 1 : -1;
    // If every row is a sum, both searches fail and the cursor stays.
    if (!DoEdytowalnego(dane, sumy, kierunek))
        DoEdytowalnego(dane, sumy, -kierunek);
}

void DoPierwszego(db::DataSet &dane, const SumyDrzewa &sumy)
{
    if (!dane.active())
        return;
    dane.first();
    OminSumy(dane, sumy, true);
}

void DoOstatniego(db::DataSet &dane, const SumyDrzewa &sumy)
{
    if (!dane.active())
        return;
    dane.last();
    OminSumy(dane, sumy, false);
}

} // namespace drzewo::NawigacjaDrzewa
