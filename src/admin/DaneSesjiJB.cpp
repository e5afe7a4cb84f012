/*
 * Reads fields of the in-memory session record; the period's first day and the JST codes are built
 * from those fields, so each call sees the record as it is then. The codes come from PARAMS when
 * the record's ID_JST is not positive.
 */
#include "admin/DaneSesjiJB.h"

#include "core/dmMainJB.h"
#include "core/uOkresy.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

namespace DaneSesjiJB {

QVariant PoleSesji(const char *pole)
{
    TdtmMainJB *s = dmMainJB::dtmMainJB();
    if (!s || !s->MemMain->active() || s->MemMain->isEmpty())
        return {};
    const db::Field *f = s->MemMain->findField(QLatin1String(pole));
    return f && !f->isNull() ? f->value() : QVariant();
}

QDate PoczatekOkresuSesji()
{
    return uOkresy::PoczatekOkresu(PoleSesji("ROK").toString(), PoleSesji("OKRES").toString());
}

QVariantMap JstZKodami(db::Database &baza)
{
    static const char *const pola[] = {"ID_JST", "WK", "PK", "GK", "GT", "PT"};
    QVariantMap w;
    if (PoleSesji("ID_JST").toInt() > 0) {
        for (const char *p : pola)
            w.insert(QLatin1String(p), PoleSesji(p));
        return w;
    }
    // Columns are selected in the order of pola, which pairs them by index; without a row only
    // ID_JST, as 0, is returned.
    const auto r = db::selectRows(baza, QStringLiteral("SELECT IDJST, WK, PK, GK, GT, PT FROM PARAMS"));
    if (r.isEmpty())
        return {{QStringLiteral("ID_JST"), 0}};
    for (int i = 0; i < 6; ++i)
        w.insert(QLatin1String(pola[i]), r.first().value(i));
    return w;
}

} // namespace DaneSesjiJB
