#pragma once
// Field values of the dispatch's queries as the two storages return them:
// server memos come as UTF-8 bytes, fixed-width texts padded with blanks,
// dates as dates, date-times or (from the embedded storage) ISO texts.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace wartosciPol {

// The text without its trailing padding.
inline QString tekst(const QVariant &v)
{
    QString s = v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// The date; NULL reads as an invalid date.
inline QDate data(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString)
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

} // namespace wartosciPol
