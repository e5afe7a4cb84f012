#pragma once
// The largest amount an imported file may give, the same for archives of
// dBase members and for XML packages: a sum of a whole budget stays far below
// it, and beyond it a double no longer holds every cent.
#include <QString>
#include <cmath>

namespace import {

constexpr double NajwiekszaKwotaImportu = 999'999'999'999.99;

inline bool KwotaWGranicach(double x)
{
    return std::isfinite(x) && std::fabs(x) <= NajwiekszaKwotaImportu;
}

// The end of the message about an amount out of range, after the value.
inline QString PozaZakresemKwot()
{
    return QStringLiteral("jest poza zakresem kwot (do 999 999 999 999,99 co do wartości bezwzględnej)");
}

// The decimals an amount column keeps: the grosz, two (the program writes
// and shows every amount so), or the scale a NUMERIC column declares.
constexpr int MiejscaKwoty = 2;

// Whether an amount written as `tekst` (either decimal separator), read as
// `x`, has no more decimals than `miejsca`: trailing zeros do not count
// ("68.20" has two); a number written with an exponent is judged by its value.
inline bool KwotaWMiejscach(const QString &tekst, double x, int miejsca)
{
    const QString t = tekst.trimmed();
    if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        const double skala = std::pow(10.0, miejsca);
        const double y = x * skala;
        // A few units of the last place of a double: what the reading of the text adds.
        return std::fabs(y - std::round(y)) <= std::fabs(y) * 4e-15 + 1e-9;
    }
    qsizetype p = t.indexOf(QLatin1Char('.'));
    if (p < 0)
        p = t.indexOf(QLatin1Char(','));
    if (p < 0)
        return true;
    qsizetype koniec = t.size();
    while (koniec > p + 1 && t.at(koniec - 1) == QLatin1Char('0'))
        --koniec;
    return koniec - p - 1 <= miejsca;
}

} // namespace import
