#include "import/bufor/KluczJednostki.h"

namespace import {

QString Regon2(const QVariant &wartosc)
{
    // Never a null text: a null one would be bound as NULL and match nothing.
    if (!wartosc.isValid() || wartosc.isNull())
        return QStringLiteral("");
    const QString r = wartosc.toString().trimmed();
    return r.isEmpty() ? QStringLiteral("") : r;
}

QVariant Regon2DoZapisu(const QVariant &wartosc)
{
    const QString r = Regon2(wartosc);
    return r.isEmpty() ? QVariant() : QVariant(r);
}

QString WarunekRegon2(const QString &kolumna)
{
    return QStringLiteral("COALESCE(TRIM(%1), '')=COALESCE(CAST(? AS VARCHAR(20)), '')").arg(kolumna);
}

} // namespace import
