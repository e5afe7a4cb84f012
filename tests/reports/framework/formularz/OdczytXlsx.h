#pragma once
// Reads a written workbook back: its parts as text (libzip) and its cells as
// a spreadsheet reader sees them (openpyxl of the system's python3).
#include <QJsonObject>
#include <QString>

namespace odczyt_xlsx {

// The text of one part of the package; empty when it is missing.
QString czesc(const QString &plik, const QString &nazwa);
// The package's entry names in their order.
QStringList nazwy(const QString &plik);
// {"arkusze": [names], "komorki": {sheet: {"A1": value...}}, "formaty": {sheet: {"A1": format}}},
// or {"blad": text} when the reader refused the file.
QJsonObject komorki(const QString &plik);
// The template shipped with the program, from the source tree.
QString szablon();

} // namespace odczyt_xlsx
