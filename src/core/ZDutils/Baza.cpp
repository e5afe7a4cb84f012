/*
 * Tells which database the session works on and which one a dataset belongs to. The session state
 * supplies the server flag and the two database slots, while a dataset is resolved by its class;
 * the server test and the database name both build on that resolution.
 */
#include "core/ZDutils/Baza.h"

#include "core/StanSesji.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace ZDutils {

bool JestInterBase()
{
    return StanSesji().serwer;
}

db::Database *BazaSesji(bool druga)
{
    const TStanSesji &s = StanSesji();
    db::Database *d = druga ? s.DBi_JB : s.DB_JB;
    if (!d)
        throw EDatabaseError(QStringLiteral("Brak bazy danych %1").arg(druga ? QStringLiteral("DBi_JB") : QStringLiteral("DB_JB")));
    return d;
}

db::Database *BazaZbioru(const db::DataSet *ds)
{
    if (auto q = qobject_cast<const db::Query *>(ds))
        return q->database();
    if (auto t = qobject_cast<const db::Table *>(ds))
        return t->database();
    // A null dataset also ends here, as qobject_cast of null gives null, so NaSerwerze answers
    // false and NazwaBazy an empty name.
    return nullptr;
}

bool NaSerwerze(const db::DataSet *ds)
{
    const db::Database *d = BazaZbioru(ds);
    return d ? d->isServer() : false;
}

QString NazwaBazy(const db::DataSet *ds)
{
    const db::Database *d = BazaZbioru(ds);
    return d ? d->name() : QString();
}

QString NazwaWlasciciela(const db::DataSet *ds)
{
    return ds && ds->parent() ? ds->parent()->objectName() : QString();
}

} // namespace ZDutils
