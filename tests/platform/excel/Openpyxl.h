#pragma once
// Workbooks made and read by an independent spreadsheet library: openpyxl of
// the system's python3.
#include <QJsonObject>
#include <QString>

namespace openpyxl {

// Runs the python code with `openpyxl` imported and the file's path in
// `plik`; fails the test when python fails.
void utworz(const QString &plik, const QString &kod);

// What openpyxl reads of the workbook:
//   {"arkusze": [names], "aktywny": name,
//    "nazwy": {name: reference} (a sheet's print titles as "sheet!_xlnm.Print_Titles"),
//    "arkusz": {sheet: {"komorki": {"A1": value}, "formaty": {"A1": number format},
//                       "pogrubione": ["A1"...], "scalone": ["A1:C1"...],
//                       "szerokosci": {"A": width}, "wysokosci": {"1": height}}}}
// Formulas read as "=..." texts, dates as ISO texts; {"blad": text} when
// openpyxl refused the file.
QJsonObject czytaj(const QString &plik);

// One sheet of czytaj's answer, and one cell's value of a sheet (undefined when empty).
QJsonObject arkusz(const QJsonObject &odczyt, const QString &nazwa);
QJsonValue komorka(const QJsonObject &arkusz, const QString &adres);

} // namespace openpyxl
