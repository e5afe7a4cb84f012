/*
 * Judges a script's text by its statement count and first word: "SELECT 1;" comes back as "SELECT
 * 1", while "SELECT 1; DELETE FROM T" gives an empty text.
 */
#include "reports/framework/weryfikacja/ZapytanieWyniku.h"

namespace ZapytanieWyniku {

QString DoOdczytu(const QString &sql, bool zWith, db::sql::Dialect dialekt)
{
    if (db::sql::secondStatement(sql, dialekt))
        return QString();
    const QString pierwsze = sql.left(db::sql::firstStatementEnd(sql, dialekt));
    const QString slowo = db::sql::firstWord(pierwsze, dialekt);
    if (slowo != QLatin1String("SELECT") && !(zWith && slowo == QLatin1String("WITH")))
        return QString();
    return pierwsze.trimmed();
}

} // namespace ZapytanieWyniku
