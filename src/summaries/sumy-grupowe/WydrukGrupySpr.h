#pragma once
// The printout and the workbook of the group sums (no widgets).
//
// The printout is the template "sumyjed" + type code + ".frf" over the data
// sets frDataSet and frDBDataSet1 (summary and unit rows of page 1), frSprS1,
// frSprJed1 (page 2) and frSprS2, frSprJed2 (page 3); the variables
// grupa_sumy, rok_sumy and okres_sumy head it. A unit set holds the unit
// rows the template prints, whatever the window's filter shows: those of the
// summary rows marked ROZWIN when the template prints them only under such
// rows (as the shipped templates do), else every unit row of the page.
//
// A sheet of the workbook: "Rok", "Okres", "Sprawozdanie" and "Grupa
// jednostek" with their values, an empty row, the titles ("ID JB", "NAZWA",
// then the summary table's columns from its third on), then for every
// summary row a row "SUMA" with its values, its unit rows by unit name (each
// value under its own column's title) and an empty row. Integers as
// integers, amounts in the money format, the rest as text; the sheet
// declares the range it fills.
#include "platform/print/PrzygotowanyWydruk.h"
#include "reports/framework/formularz/uXlsx.h"

#include <QString>
#include <functional>
#include <optional>

class TRaportJB;
class TSumyGrupSpr;
namespace db {
class MemTable;
} // namespace db
namespace druk {
class SilnikWydruku;
class Szablon;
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

// The steps of a printout its progress tells of: the unit rows read, the
// pages laid out.
enum class Etap { Wiersze, Strony };
// How far a printout got: the step, so much done of about so much; false
// stops the printout.
using Postep = std::function<bool(Etap etap, qint64 zrobione, qint64 wszystkie)>;

// The template prints the unit set `jednostki` only under the rows of the
// summary set `sumy` marked ROZWIN: its only band is a detail band of
// `sumy` on IDPOZ with the condition `sumy`.ROZWIN, nothing else names the
// set and that band sums none of it.
bool TylkoRozwiniete(const druk::Szablon &szablon, const QString &sumy, const QString &jednostki);

// The data sets and variables of the printout of the sums (the unit rows
// read where they are not yet); false when `postep` stopped the reading.
// Raises on a database error.
bool UstawDane(druk::SilnikWydruku &silnik, TSumyGrupSpr &sumy, const Naglowek &n, const Postep &postep = {});

// The printout over the sums: the data sets given, the pages laid out and
// the data sets let go; none when `postep` stopped it.
std::optional<druk::PrzygotowanyWydruk> Uloz(druk::SilnikWydruku &silnik, TSumyGrupSpr &sumy, const Naglowek &n,
                                             const Postep &postep = {});

// Loads the type's template into `raport`, which its preview lays out over
// the sums (Uloz, no progress told); a missing template: the message "Brak
// pliku definiującego wydruk \r" with the path it was looked for at, and
// false.
bool Przygotuj(TRaportJB &raport, TSumyGrupSpr &sumy, const Naglowek &n);

// One sheet of the summary table and its unit table.
void EksportujArkusz(TEksportXlsx &xlsx, const QString &nazwa, const Naglowek &n, db::MemTable &sumy,
                     db::MemTable &jednostki);

// The workbook's working name: folderProgramu/"GrupySpr" + type + year +
// period (the target proposed is its file name + ".xlsx").
QString NazwaSkoroszytu(const Naglowek &n, const QString &rok, const QString &okres, const QString &folderProgramu);

// The workbook of the last computation: the sheet of the type's first page,
// for "Z" also "ZB", for "N" also "NB" (their second pages). `plik` empty:
// the target is asked for (TEksportXlsx::Finish), else written there. The
// written file, empty when the question was cancelled or `postep` stopped the
// work (nothing is left of the workbook then).
QString Skoroszyt(const TSumyGrupSpr &sumy, const Naglowek &n, const QString &rok, const QString &okres,
                  const QString &folderProgramu, const QString &plik = {}, const TEksportXlsx::Postep &postep = {});

} // namespace WydrukGrupySpr
