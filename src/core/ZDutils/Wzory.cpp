/*
 * Decides from a year code and a period code whether the 2010 layout of a form applies; an empty
 * code is replaced by the session's first, and types other than "W" are judged by the period's
 * last day.
 */
#include "core/ZDutils/Wzory.h"

#include "core/StanSesji.h"
#include "core/uOkresy.h"

#include <QDate>

namespace ZDutils {

namespace {

QString rokLubSesji(const QString &rok) { return rok.isEmpty() ? StanSesji().okres.ROK : rok; }
QString okresLubSesji(const QString &okres) { return okres.isEmpty() ? StanSesji().okres.OKRES : okres; }

// Last day of the period; an unknown period counts as earlier than any boundary.
bool konczySieOd(const QString &rok, const QString &okres, const QDate &granica)
{
    const QDate k = uOkresy::KoniecOkresu(rokLubSesji(rok), okresLubSesji(okres));
    return k.isValid() && k >= granica;
}

} // namespace

bool JestWzor2010(const QString &typ, const QString &rok, const QString &okres)
{
    if (typ == QLatin1String("W")) {
        const QString o = okresLubSesji(okres);
        bool ok = false;
        const int r = rokLubSesji(rok).toInt(&ok);
        // Year "10" with code "4" passes as 10 > 9; a year that is not a number gives false.
        return (o == QLatin1String("4") || o == QLatin1String("L")) && ok && r > 9;
    }
    return konczySieOd(rok, okres, QDate(2010, 1, 1));
}

} // namespace ZDutils
