/*
 * Gives the two amount fields their labels, formats and handlers. The handlers stay on the fields
 * and run at later changes, long after this call returns.
 */
#include "reports/framework/drzewo/KwotyDrzewa.h"

#include "reports/framework/sesja/dmInpJB.h"
#include "platform/db/MemTable.h"

namespace drzewo {

void PrzygotujKwoty(db::MemTable &t, bool zaokraglona, const QString &etykietaCurr, const QString &formatEdycji)
{
    for (const char *n : {"PREV", "CURR"}) {
        db::Field &f = t.fieldByName(QString::fromLatin1(n));
        f.setDisplayLabel(qstrcmp(n, "CURR") == 0 ? etykietaCurr : QStringLiteral("poprzedniego"));
        f.setDisplayFormat(zaokraglona ? QStringLiteral("### ### ### ### ### ##0")
                                       : QStringLiteral("### ### ### ### ### ##0.00###"));
        f.setEditFormat(zaokraglona ? QStringLiteral("#0") : formatEdycji);
        // A cleared amount is 0, never empty.
        f.onChange = [](db::Field &pole) {
            // Writing 0 can call this handler again; the null test ends it there.
            if (pole.isNull())
                pole.setAsFloat(0);
        };
        if (!zaokraglona)
            f.onValidate = [](db::Field &pole, const QVariant &wartosc) {
                // Looked up at each check instead of captured, because the input module may be
                // absent by then.
                if (TdtmInpJB *inp = dtmInpJB())
                    inp->ValidateFloatField(pole, wartosc);
            };
    }
}

} // namespace drzewo
