/*
 * Checks pairs of dates in one row against a list of rules and returns the first breach, with the
 * column and message of its rule.
 */
#include "reports/debt/formularz/KontrolaDat.h"

#include "platform/db/DataSet.h"

namespace KontrolaDat {

std::optional<NaruszenieDat> Sprawdz(const db::DataSet &wiersz, const QVector<RegulaDat> &reguly)
{
    for (const RegulaDat &r : reguly) {
        const db::Field &a = wiersz.fieldByName(r.wczesniejsza);
        const db::Field &b = wiersz.fieldByName(r.pozniejsza);
        // An empty date breaks no rule, and equal dates pass: only an earlier date standing after
        // the later one counts.
        if (a.isNull() || b.isNull())
            continue;
        const QDate da = a.asDate(), db_ = b.asDate();
        if (da.isValid() && db_.isValid() && da > db_)
            return NaruszenieDat{r.kolumna, r.komunikat};
    }
    return std::nullopt;
}

} // namespace KontrolaDat
