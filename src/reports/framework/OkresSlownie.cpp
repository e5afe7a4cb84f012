/*
 * Words a period from its code's first character, putting "20" before the given year.
 */
#include "reports/framework/OkresSlownie.h"

namespace uRTUtilsJB {

QString OkresSlownie(const QString &okres, const QString &rok)
{
    if (okres.isEmpty())
        return {};
    const QChar c = okres.front().toUpper();
    if (c >= QLatin1Char('1') && c <= QLatin1Char('4'))
        return QString(c) + QStringLiteral(" kwartał 20") + rok + QStringLiteral(" roku");
    // Letters number from A as 1, so "c", upper-cased above, gives 3.
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        return QString::number(c.unicode() - 'A' + 1) + QStringLiteral(" 20") + rok + QStringLiteral(" roku");
    return {};
}

} // namespace uRTUtilsJB
