#pragma once
// Period codes: a two-digit year "YY" (calendar year 2000 + YY) and a
// one-character period code: "1".."4" the quarters, "A".."L" the months
// January..December. Where a month is stored as its quarter, the month
// selector OKRES2 tells which month: 0 the quarter itself, -200, -100, -50
// its first, second, third month.
//
// Only the first character of a code is looked at. A date that cannot be
// formed (a year that is not a number, a code outside the table) is an
// invalid QDate.
#include <QDate>
#include <QString>

namespace uOkresy {

// "I kwartał" .. "IV kwartał", "Styczeń" .. "Grudzień"; empty for other codes.
QString NazwaOkresu(const QString &kod);
// First and last day of the period in year 2000 + YY.
QDate PoczatekOkresu(const QString &rok, const QString &kod);
QDate KoniecOkresu(const QString &rok, const QString &kod);
// The day after the last day (invalid when the last day is).
QDate DzienPoKoncuOkresu(const QString &rok, const QString &kod);
// The month of a quarter chosen by the selector ("1", -200 → "A"; "4", -50 → "L");
// any other code or selector gives the code unchanged.
QString MiesiacZKwartalu(const QString &kod, int okres2);
// The quarter of a month and its selector ("H" → "3", -100); a quarter code
// comes back unchanged with 0. False (outputs untouched) for an empty code.
bool KwartalZMiesiaca(const QString &kod, QString &kwartal, int &okres2);
// OKRES2 of a period stored by its own code: always 0.
int PodajOkres2(const QString &kod, int okres2);

// Month (1..12) of the period's last day, 0 for codes outside the table.
int MiesiacKoncaOkresu(const QString &kod);

} // namespace uOkresy
