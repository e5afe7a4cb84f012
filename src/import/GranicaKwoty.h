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
// ("68.20" has two). A number written with an exponent is judged by its
// digits, as exactly as one without: "6.8201E1" has three ("68.201"),
// "1.5e-1" two, "12.5E2" none.
inline bool KwotaWMiejscach(const QString &tekst, double x, int miejsca)
{
    Q_UNUSED(x);
    QString t = tekst.trimmed();
    qsizetype wykladnik = 0;
    const qsizetype e = t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e >= 0) {
        bool ok = false;
        wykladnik = t.mid(e + 1).toInt(&ok);
        if (!ok)
            return false;
        t.truncate(e);
    }
    qsizetype p = t.indexOf(QLatin1Char('.'));
    if (p < 0)
        p = t.indexOf(QLatin1Char(','));
    // The digits as a whole number and the places the point stands left of their end.
    qsizetype miejscaPo = (p >= 0 ? t.size() - p - 1 : 0) - wykladnik;
    qsizetype koniec = t.size();
    while (miejscaPo > 0 && koniec > 0 && (t.at(koniec - 1) == QLatin1Char('0') || koniec - 1 == p)) {
        if (koniec - 1 != p)
            --miejscaPo;
        --koniec;
    }
    return miejscaPo <= miejsca;
}

} // namespace import
