#pragma once
// What a typed text becomes in a cell, the way a spreadsheet reads what is
// typed into it, and the spreadsheet's own text of a value.
//
// - An empty text empties the cell's value (its format stays).
// - In a cell formatted as text ("@") everything stays text.
// - A leading apostrophe makes the rest text.
// - "=" followed by anything is a formula (A1 notation).
// - TRUE/FALSE and PRAWDA/FAŁSZ, in any letter case, are logical values.
// - A number may have blanks around it, a sign, blanks (also non-breaking)
//   between groups of three digits, "," or "." as the decimal separator and an
//   exponent; when both separators occur, the last one is the decimal
//   separator and the other groups thousands; one separator repeated between
//   groups of three digits groups thousands.
// - A date is written year first (2024-03-31, 2024.03.31) or day first
//   (31.03.2024, 31-03-2024, 31/03/2024), with a four-digit year; it becomes
//   the day's serial number in a date format.
// - Anything else is text, kept as typed.
#include <QDate>
#include <QString>
#include <optional>

namespace excel {

struct Wpis {
    enum class Rodzaj { Pusty, Liczba, Data, Tekst, Logiczna, Formula };
    Rodzaj rodzaj = Rodzaj::Pusty;
    double liczba = 0;   // Liczba, Data (the serial number), Logiczna (0 or 1)
    QString tekst;       // Tekst; Formula: the formula without "="
};

Wpis czytajWpis(const QString &tekst, bool komorkaTekstowa, bool system1904 = false);

// A number written as typed above, or nullopt.
std::optional<double> czytajLiczbe(const QString &tekst);

// Day serial numbers of the 1900 date system (1 is 1900-01-01; the
// spreadsheet's phantom 1900-02-29 is counted) and of the 1904 system.
double numerDnia(const QDate &data, bool system1904 = false);
QDate dataZNumeru(double numer, bool system1904 = false);

// The spreadsheet's text of a number in the general format: up to fifteen
// significant digits, "," as the decimal separator, no thousands groups.
QString tekstLiczby(double v);

} // namespace excel
