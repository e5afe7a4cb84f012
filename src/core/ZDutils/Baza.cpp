#include "core/ZDutils/Baza.h"

#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace ZDutils {

namespace {
bool g_serwer = false;
}

bool JestInterBase()
{
    return g_serwer;
}

void UstawJestInterBase(bool serwer)
{
    g_serwer = serwer;
}

db::Database *BazaSesji(bool druga)
{
    const QString nazwa = druga ? QStringLiteral("DBi_JB") : QStringLiteral("DB_JB");
    db::Database *d = db::Database::byName(nazwa);
    if (!d)
        throw EDatabaseError(QStringLiteral("Brak bazy danych %1").arg(nazwa));
    return d;
}

db::Database *BazaZbioru(const db::DataSet *ds)
{
    if (auto q = qobject_cast<const db::Query *>(ds))
        return q->database();
    if (auto t = qobject_cast<const db::Table *>(ds))
        return t->database();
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
