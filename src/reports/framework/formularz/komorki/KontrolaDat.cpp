/*
 * Compares pairs of date fields in a dataset's current record against the caller's rules and
 * separately shows a refusal text; the check only reads and returns its finding, so the caller
 * decides when the box opens.
 */
#include "reports/framework/formularz/komorki/KontrolaDat.h"

#include "platform/db/DataSet.h"
#include "platform/ui/DialogService.h"

namespace KontrolaDat {

std::optional<NaruszenieDat> Sprawdz(const db::DataSet &wiersz, const QVector<RegulaDat> &reguly)
{
    for (const RegulaDat &r : reguly) {
        const db::Field &a = wiersz.fieldByName(r.wczesniejsza);
        const db::Field &b = wiersz.fieldByName(r.pozniejsza);
        if (a.isNull() || b.isNull())
            continue;
        const QDate da = a.asDate(), db_ = b.asDate();
        // The comparison is strict: 2024-03-02 against 2024-03-01 breaks the rule. A date that is
        // set but invalid passes.
        if (da.isValid() && db_.isValid() && da > db_)
            return NaruszenieDat{r.kolumna, r.komunikat};
    }
    return std::nullopt;
}

void PokazKomunikat(const QString &tekst)
{
    ui::MessageRequest r;
    r.caption = TytulKomunikatu();
    r.text = tekst;
    r.icon = ui::Icon::Warning;
    r.buttons = {ui::Button::Ok};
    ui::dialogs().messageBox(r);
}

} // namespace KontrolaDat
