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

} // namespace import
