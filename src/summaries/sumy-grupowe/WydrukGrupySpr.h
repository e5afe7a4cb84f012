#pragma once
// The printout and the workbook of the group sums (no widgets).
//
// The printout is the template "sumyjed" + type code + ".frf" over the data
// sets frDataSet and frDBDataSet1 (summary and unit rows of page 1), frSprS1,
// frSprJed1 (page 2) and frSprS2, frSprJed2 (page 3), every unit row of a
// page whatever the window's filter shows; the variables grupa_sumy,
// rok_sumy and okres_sumy head it.
//
// A sheet of the workbook: "Rok", "Okres", "Sprawozdanie" and "Grupa
// jednostek" with their values, an empty row, the titles ("ID JB", "NAZWA",
// then the summary table's columns from its third on), then for every
// summary row a row "SUMA" with its values, its unit rows by unit name (each
// value under its own column's title) and an empty row. Integers as
// integers, amounts in the money format, the rest as text; the sheet
// declares the range it fills.
#include <QString>

class TEksportXlsx;
class TRaportJB;
class TSumyGrupSpr;
namespace db {
class MemTable;
} // namespace db
namespace druk {
class SilnikWydruku;
} // namespace druk

namespace WydrukGrupySpr {

// What heads the printout and the sheets.
struct Naglowek {
    QString rok;          // "2019"
    QString okresNazwa;   // the period's name
    QString typ;          // the type code of the computation
    QString grupa;        // the group's name
};

// "sumyjed" + type + ".frf".
QString Szablon(const QString &typ);

// The data sets and variables of the printout of the sums.
void UstawDane(druk::SilnikWydruku &silnik, const TSumyGrupSpr &sumy, const Naglowek &n);

// Loads the type's template into `raport` and gives it the data; a missing
// template: the message "Brak pliku definiującego wydruk \r" with the path
// it was looked for at, and false.
bool Przygotuj(TRaportJB &raport, const TSumyGrupSpr &sumy, const Naglowek &n);

// One sheet of the summary table and its unit table.
void EksportujArkusz(TEksportXlsx &xlsx, const QString &nazwa, const Naglowek &n, db::MemTable &sumy,
                     db::MemTable &jednostki);

// The workbook of the last computation: the sheet of the type's first page,
// for "Z" also "ZB", for "N" also "NB" (their second pages). Built in
// folderProgramu/"GrupySpr" + type + year + period; `plik` empty: the target
// is asked for (TEksportXlsx::Finish), else written there. The written file,
// empty when the question was cancelled.
QString Skoroszyt(const TSumyGrupSpr &sumy, const Naglowek &n, const QString &rok, const QString &okres,
                  const QString &folderProgramu, const QString &plik = {});

} // namespace WydrukGrupySpr
