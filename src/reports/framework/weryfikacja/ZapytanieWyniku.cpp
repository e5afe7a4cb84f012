#include "reports/framework/weryfikacja/ZapytanieWyniku.h"

#include <QRegularExpression>

namespace ZapytanieWyniku {

QString DoOdczytu(const QString &sql, bool zWith)
{
    // Comments out, quoted texts kept; a ";" outside quotes ends the statement.
    QString bez;
    bez.reserve(sql.size());
    QChar cudzyslow;
    bool koniec = false;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!cudzyslow.isNull()) {
            bez.append(c);
            if (c == cudzyslow)
                cudzyslow = QChar();
            continue;
        }
        if (koniec) {
            if (!c.isSpace())
                return QString();   // something after the first statement
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            cudzyslow = c;
            bez.append(c);
        } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < sql.size() && sql.at(i) != QLatin1Char('\n'))
                ++i;
            bez.append(QLatin1Char(' '));
        } else if (c == QLatin1Char('/') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('*')) {
            const int k = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (k < 0)
                return QString();
            i = k + 1;
            bez.append(QLatin1Char(' '));
        } else if (c == QLatin1Char(';')) {
            koniec = true;
        } else {
            bez.append(c);
        }
    }
    if (!cudzyslow.isNull())
        return QString();
    bez = bez.trimmed();
    static const QRegularExpression select(QStringLiteral("^select[\\s(]"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression with(QStringLiteral("^with\\s"), QRegularExpression::CaseInsensitiveOption);
    if (!select.match(bez).hasMatch() && !(zWith && with.match(bez).hasMatch()))
        return QString();
    return bez;
}

} // namespace ZapytanieWyniku
