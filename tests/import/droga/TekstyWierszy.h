#pragma once
// The rows of two installations compared as texts: each value as it must
// arrive (amounts to the cent, dates as days, moments to the second, texts
// trimmed, an empty one as none), each column named.
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <cmath>

namespace droga {

inline QString norm(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("∅");
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double x = std::round(v.toDouble() * 100) / 100;
        return QString::number(x == 0.0 ? 0.0 : x, 'f', 2);
    }
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        // A moment of midnight is a day (a date column the storage gives as a moment).
        const QDateTime t = v.toDateTime();
        return t.time() == QTime(0, 0) ? t.date().toString(Qt::ISODate) : t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray()).trimmed();
    default: {
        const QString s = v.toString().trimmed();
        return s.isEmpty() ? QStringLiteral("∅") : s;
    }
    }
}

// Rows of a select as texts, in order, with the named columns left out.
inline QStringList teksty(db::Database &b, const QString &s, const QVariantList &w, const QSet<QString> &bez = {})
{
    QStringList wynik;
    for (const QVariantMap &r : db::selectMaps(b, s, w)) {
        QStringList p;
        for (auto it = r.cbegin(); it != r.cend(); ++it)
            if (!bez.contains(it.key().toUpper()))
                p << it.key().toUpper() + QLatin1Char('=') + norm(it.value());
        wynik << p.join(QStringLiteral("; "));
    }
    return wynik;
}

} // namespace droga
