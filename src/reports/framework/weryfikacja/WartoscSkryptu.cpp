/*
 * Carries values between the program and the rule scripts, with the conversions of the script's
 * language. ZProcesu() narrows what arrives to undefined, null, boolean, double or text, and
 * toBool(), toNumber() and toString() choose by that stored type; toInt() builds on toNumber().
 * PoleDlaSkryptu() goes the other way, for field values.
 */
#include "reports/framework/weryfikacja/WartoscSkryptu.h"

#include <QDateTime>

#include <charconv>
#include <cmath>
#include <cstdint>

WartoscSkryptu WartoscSkryptu::ZProcesu(const QVariant &v)
{
    WartoscSkryptu w;
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
        break;
    case QMetaType::Nullptr:
        w.m_v = QVariant::fromValue(nullptr);
        break;
    case QMetaType::Bool:
        w.m_v = v.toBool();
        break;
    case QMetaType::Double:
        w.m_v = v.toDouble();
        break;
    // Numbers must arrive as doubles: an int 5 would end here as the text "5".
    default:
        w.m_v = v.toString();
        break;
    }
    return w;
}

bool WartoscSkryptu::toBool() const
{
    switch (m_v.metaType().id()) {
    case QMetaType::Bool:
        return m_v.toBool();
    case QMetaType::Double: {
        const double d = m_v.toDouble();
        return d != 0 && !std::isnan(d);
    }
    case QMetaType::QString:
        // Any text but the empty one is true, "0" and "false" included.
        return !m_v.toString().isEmpty();
    default:
        return false;
    }
}

double WartoscSkryptu::toNumber() const
{
    switch (m_v.metaType().id()) {
    case QMetaType::Bool:
        return m_v.toBool() ? 1 : 0;
    case QMetaType::Double:
        return m_v.toDouble();
    case QMetaType::Nullptr:
        return 0;
    case QMetaType::QString: {
        // Blank text counts as 0; " 12.5 " gives 12.5, while "12,5" is no number and gives NaN.
        const QString t = m_v.toString().trimmed();
        if (t.isEmpty())
            return 0;
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok ? d : std::nan("");
    }
    default:
        return std::nan("");
    }
}

int WartoscSkryptu::toInt() const
{
    const double d = toNumber();
    if (!std::isfinite(d))
        return 0;
    // Wraps modulo 2^32 before narrowing, as converting a double outside the integer's range is
    // undefined. fmod keeps the sign, so -1 becomes 4294967295 and then -1 again; 2147483648 comes
    // out as -2147483648.
    const double m = std::fmod(std::trunc(d), 4294967296.0);
    return int(std::int32_t(std::uint32_t(std::int64_t(m < 0 ? m + 4294967296.0 : m))));
}

QString WartoscSkryptu::toString() const
{
    switch (m_v.metaType().id()) {
    case QMetaType::UnknownType:
        return QStringLiteral("undefined");
    case QMetaType::Nullptr:
        return QStringLiteral("null");
    case QMetaType::Bool:
        return m_v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
        return LiczbaJakoTekstSkryptu(m_v.toDouble());
    default:
        return m_v.toString();
    }
}

QString LiczbaJakoTekstSkryptu(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    // Also catches -0, which compares equal to 0.
    if (d == 0)
        return QStringLiteral("0");
    // The shortest digits in exponent form: "d.ddde±x".
    char bufor[64];
    const auto wynik = std::to_chars(bufor, bufor + sizeof bufor, std::fabs(d), std::chars_format::scientific);
    const std::string_view s(bufor, wynik.ptr);
    const size_t e = s.find('e');
    std::string cyfry(s.substr(0, e));
    if (cyfry.size() > 1)
        cyfry.erase(1, 1);   // the point
    const int k = int(cyfry.size());
    // For 1500 the text "1.5e+03" gives the digits "15", k = 2 and n = 4, so two zeros are
    // appended. For 12.5 n is 2 and the point falls inside "125".
    const int n = std::stoi(std::string(s.substr(e + 1))) + 1;   // the point after n digits
    std::string t;
    if (k <= n && n <= 21) {
        t = cyfry + std::string(size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        t = cyfry.substr(0, size_t(n)) + '.' + cyfry.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        // 0.00015 has the digits "15" and n = -3: three zeros go after the point.
        t = "0." + std::string(size_t(-n), '0') + cyfry;
    } else {
        t = cyfry.substr(0, 1);
        if (k > 1)
            t += '.' + cyfry.substr(1);
        t += 'e';
        t += n - 1 < 0 ? '-' : '+';
        t += std::to_string(std::abs(n - 1));
    }
    if (d < 0)
        t.insert(t.begin(), '-');
    return QString::fromLatin1(t.data(), qsizetype(t.size()));
}

QVariant PoleDlaSkryptu(const QVariant &v)
{
    // Tested before the type, because a NULL of a numeric type would otherwise read as 0.
    if (v.isNull() || !v.isValid())
        return QVariant();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toDouble();
    case QMetaType::Bool:
    case QMetaType::QString:
        return v;
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate);
    default:
        return v.toString();
    }
}
