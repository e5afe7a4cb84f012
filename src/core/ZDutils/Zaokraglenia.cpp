/*
 * Rounds amounts and computes percentages with explicit rules for halves. RoundXPL scales by a
 * power of ten and hands over to RoundPL, while RoundX scales and uses the ties-to-even helper;
 * both then divide by the same factor. The percentage routines work in double and return a
 * currency scaled by 10000.
 */
#include "core/ZDutils/Zaokraglenia.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace ZDutils {

namespace {

// Upper limit checked before a cast to qint64, because casting a larger floating value is
// undefined in C++.
constexpr long double granicaInt64 = 9223372036854775807.0L;

// 10^miejsc as a 32-bit factor; 10 or more decimals do not fit.
int czynnik(int miejsc, const char *kontekst)
{
    if (miejsc <= 0)
        return 1;
    if (miejsc <= 9) {
        int f = 1;
        // Nine factors give 1000000000, which fits a 32-bit int; a tenth would overflow it.
        for (int i = 0; i < miejsc; ++i)
            f *= 10;
        return f;
    }
    try {
        // Thrown and caught at once so that the logging call runs while an exception is being
        // handled.
        throw EConvertError(QStringLiteral("'1%1' nie jest poprawną liczbą całkowitą").arg(QString(miejsc, QLatin1Char('0'))));
    } catch (...) {
        ObsluzBladLog(QStringLiteral("blad w trakcie generowania czynnika mnozenia dla zaokraglenia"), QString(),
                      QLatin1String(kontekst), false);
    }
    throw EAbort();
}

void sprawdzLiczbe(long double x)
{
    if (std::isnan(x) || std::isinf(x))
        throw EConvertError(QStringLiteral("Nieprawidłowa operacja zmiennoprzecinkowa"));
}

// Nearest whole number, ties to even (the processor's rounding).
long double doParzystej(long double x)
{
    sprawdzLiczbe(x);
    // The caller's rounding mode is saved and put back, so this call does not alter other
    // arithmetic of the thread.
    const int tryb = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double r = std::nearbyintl(x);
    std::fesetround(tryb);
    return r;
}

} // namespace

double RoundPL(double x)
{
    sprawdzLiczbe(x);
    // 2.5 becomes 3.0 and is cut to 3; -2.5 becomes -3.0 and is cut to -3.
    const long double suma = x >= 0 ? static_cast<long double>(x) + 0.5L : static_cast<long double>(x) - 0.5L;
    const long double obciete = std::truncl(suma);
    if (std::fabs(obciete) <= granicaInt64)
        return static_cast<double>(static_cast<qint64>(obciete));
    // Beyond 64 bits the value has no fraction left to round.
    return static_cast<double>(doParzystej(x));
}

double RoundX(int miejsc, double x)
{
    const int f = czynnik(miejsc, "ZDutils.RoundX");
    const long double iloczyn = static_cast<long double>(x) * f;
    const long double r = doParzystej(iloczyn);
    if (std::fabs(r) > granicaInt64)
        throw EConvertError(QStringLiteral("Liczba %1 jest zbyt duża do zaokrąglenia").arg(x));
    return static_cast<double>(static_cast<long double>(static_cast<qint64>(r)) / f);
}

double RoundXPL(int miejsc, double x)
{
    const int f = czynnik(miejsc, "ZDutils.RoundXPL");
    // With two decimals 2.125 gives 212.5, then 213 and 2.13; RoundX takes the even 212 and
    // returns 2.12.
    const double iloczyn = x * f;   // stored as a double before rounding
    return static_cast<double>(static_cast<long double>(RoundPL(iloczyn)) / f);
}

db::Currency R4vsR1(bool oblicz, db::Currency R1, db::Currency R4)
{
    if (!oblicz || R1.scaled() == 0)
        return {};
    const double r1 = R1.toDouble();
    const double r4 = R4.toDouble();
    const double p = r4 * 100.0 / r1;
    // 100000.01 of 100000.00 is 100.00001 percent, which rounds to 100.00 although the amounts
    // differ; the scaled 1000100 returns 100.01.
    if (RoundX(2, p) == 100.0 && RoundX(2, r4) != RoundX(2, r1))
        return db::Currency::fromScaled(R4 > R1 ? 1000100 : 999900);
    return db::Currency::fromScaled(static_cast<qint64>(doParzystej(static_cast<long double>(p) * 10000.0L)));
}

db::Currency R4vsR1Var(const QVariant &R1, const QVariant &R4)
{
    auto naWalute = [](const QVariant &v, db::Currency &wynik) {
        if (!v.isValid() || v.isNull())
            return false;
        // A currency value is taken as it is, without a detour through double.
        if (v.canConvert<db::Currency>() && v.metaType() == QMetaType::fromType<db::Currency>()) {
            wynik = v.value<db::Currency>();
            return true;
        }
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return false;
        bool ok = false;
        const double d = v.toDouble(&ok);
        // Four decimals in 64 bits reach 922337203685477.5807, so a larger value would overflow
        // the scaled integer.
        if (!ok || std::isnan(d) || std::isinf(d) || std::fabs(d) > 922337203685477.0)
            return false;
        wynik = db::Currency::fromScaled(static_cast<qint64>(doParzystej(static_cast<long double>(d) * 10000.0L)));
        return true;
    };
    db::Currency r1, r4;
    if (!naWalute(R1, r1) || !naWalute(R4, r4))
        return {};
    try {
        return R4vsR1(true, r1, r4);
    } catch (...) {
        return {};
    }
}

} // namespace ZDutils
