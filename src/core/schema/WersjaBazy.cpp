/*
 * Finds the layout version by walking the whole catalogue and the version-bound seed rows, with
 * nowsza keeping the newest version met so far. WersjaBazy does this once for the program's own
 * catalogue, and DataWersjiBazy looks the result up in the date table kept here. A new newest
 * version therefore needs a line in that table before its date can be asked for.
 */
#include "core/schema/WersjaBazy.h"

#include "core/schema/SchemaCatalogue.h"
#include "platform/base/Errors.h"
#include "platform/base/WersjaProgramu.h"

namespace {

// The day each layout version was issued, as the version record keeps it
// with the version. A new layout version adds its line here.
struct DataWersji {
    const char *wersja;
    int rok, miesiac, dzien;
};
constexpr DataWersji datyWersji[] = {
    {"4.0.91", 2019, 2, 20},
};

void nowsza(QString &najnowsza, const QString &wersja)
{
    // Items without a version leave the result alone. Plain text order wouldn't do, as it puts
    // "4.0.100" before "4.0.91".
    if (!wersja.isEmpty() && (najnowsza.isEmpty() || PorownajWersje(wersja, najnowsza) > 0))
        najnowsza = wersja;
}

} // namespace

QString WersjaUkladu(const db::schema::Catalogue &katalog, const QList<SeedRowsSince> &wierszeOdWersji)
{
    QString w;
    for (const db::schema::TableDef &t : katalog.tables()) {
        nowsza(w, t.since);
        // A version that only removes something changes the layout too, so `until` counts like
        // `since`.
        nowsza(w, t.until);
        for (const db::schema::ColumnDef &c : t.columns) {
            nowsza(w, c.since);
            nowsza(w, c.until);
        }
        for (const db::schema::IndexDef &i : t.indexes) {
            nowsza(w, i.since);
            nowsza(w, i.until);
        }
    }
    for (const db::schema::ViewDef &v : katalog.views()) {
        nowsza(w, v.since);
        nowsza(w, v.until);
    }
    for (const db::schema::TriggerDef &t : katalog.triggers()) {
        nowsza(w, t.since);
        nowsza(w, t.until);
    }
    for (const SeedRowsSince &r : wierszeOdWersji)
        nowsza(w, r.since);
    return w;
}

QString WersjaBazy()
{
    static const QString wersja = WersjaUkladu(SchemaCatalogue(), SchemaSeedRowsSince());
    return wersja;
}

QDate DataWersjiBazy()
{
    const QString wersja = WersjaBazy();
    for (const DataWersji &d : datyWersji)
        if (wersja == QLatin1String(d.wersja))
            return QDate(d.rok, d.miesiac, d.dzien);
    throw EConvertError(QStringLiteral("Wersja układu bazy %1 (najnowsza wersja w katalogu bazy) nie ma daty wydania: "
                                       "dopisz ją w src/core/schema/WersjaBazy.cpp.")
                            .arg(wersja));
}
