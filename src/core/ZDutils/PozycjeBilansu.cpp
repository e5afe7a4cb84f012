/*
 * Finds the counterpart of a balance position in another year by a chain of locate calls on one
 * dataset. Each locate moves the current row, so whatever a later step needs is read into a local
 * variable before the next search.
 */
#include "core/ZDutils/PozycjeBilansu.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/BusyCursor.h"

namespace ZDutils {

int ZnajdzPozycjeBilansu(db::DataSet *pozycje, int idBilPoz, const QVariant &rok, bool doRodzica)
{
    if (!pozycje)
        return 0;
    ui::BusyCursor klepsydra;
    try {
        const QString idPoz = QStringLiteral("ID_BILPOZ");
        const QString idSlownika = QStringLiteral("ID_S_BILPOZ");
        if (!pozycje->locate(idPoz, idBilPoz))
            return 0;
        const int idS = pozycje->fieldByName(idSlownika).asInteger();
        // Dictionary positions share ID_S_BILPOZ across years, so one search settles them and
        // doRodzica plays no part.
        if (idS <= 9999) {
            if (!pozycje->locate(QStringLiteral("ID_S_BILPOZ;ROK"), QVariantList{idS, rok}))
                return 0;
            return pozycje->fieldByName(idPoz).asInteger();
        }
        // A position of the unit's own: found through its parent.
        const int rodzic = pozycje->fieldByName(QStringLiteral("PARENT")).asInteger();
        // The name must be taken now, while the row is still the original position; the next
        // locate leaves it.
        const QString nazwa = pozycje->fieldByName(QStringLiteral("NAZWA")).asString().toUpper();
        if (!pozycje->locate(idPoz, rodzic))
            return 0;
        const int idSRodzica = pozycje->fieldByName(idSlownika).asInteger();
        // Example: a position with PARENT 40, whose parent has ID_S_BILPOZ 120, leads to the row
        // (120, rok); if that row's ID_BILPOZ is 77, the last search looks for the name under
        // PARENT 77.
        if (!pozycje->locate(QStringLiteral("ID_S_BILPOZ;ROK"), QVariantList{idSRodzica, rok}))
            return 0;
        const int nowyRodzic = pozycje->fieldByName(idPoz).asInteger();
        if (doRodzica)
            return nowyRodzic;
        if (!pozycje->locate(QStringLiteral("PARENT;NAZWA"), QVariantList{nowyRodzic, nazwa}, db::loCaseInsensitive))
            return 0;
        return pozycje->fieldByName(idPoz).asInteger();
    } catch (...) {
        return 0;
    }
}

} // namespace ZDutils
