#pragma once
// The report stamp: a short control code written into the report header
// (JBSPRAWOZD.STAMP) when a report is approved, printed in the report's
// footer and read back by the control of dispatched archives into the
// report's year, period, type, version and unit.
//
// Form (one line, no separators):
//   five decimal digits   the "leading number" L (0..99999), drawn from the
//                         rounded sum of the report's amounts and a random
//                         number, so two stamps of one report differ;
//   a capital letter      the year,
//   a decimal digit       the period,
//   a hexadecimal digit   the report-type number,
//   a capital letter      the version,
//   a decimal number      the unit id together with the parts of the year,
//                         period and version that one character cannot hold.
//
// Arithmetic (d1..d4 are the first four digits of L):
//   year    y = the two-digit year (0..99):            letter 'A' + (y % 26 + d1) % 26
//   period  p = position of the code in "0123456789ABCDEFGHIJKL" (0..21):
//                                                      digit (p % 10 + d2) % 10
//   type    t = NumerTypu (0..15):                     hex digit (t + d3) % 16
//   version v = WERSJA + 1 (0..207; WERSJA -1..206):   letter 'A' + (v % 26 + d4) % 26
//   number  N = (ID_JB * 96 + y / 26 + 4 * (p / 10) + 12 * (v / 26)) + L
// Decoding takes each digit back off and splits N - L again (floor division,
// so negative unit ids come back too). GenerujZnacznik and OdczytajZnacznik
// are exact inverses for every input in these ranges; the stamp fits the 20
// characters of the column for unit ids of up to nine digits.
#include <QHash>
#include <QString>

#include <optional>

namespace StampCod {

// The stamp numbers of the report types (1..15), as the report families
// declare them above core (OpisTypuSprawozdania::numerZnacznika: "D" 1,
// "W" 2, "F" 3, "Z" 4, "P" 5, "U" 6, "N" 7, "RB30" 8, "RB31" 9, "RB32" 10,
// "RB33" 11, "RB34" 12, "PRBZ" 13, "RB50" 14, "RBZZ" 15):
// TypySprawozdan::Zadeklaruj writes them here, into the services object.
struct NumeryTypow {
    QHash<QString, int> numery;
};
// The largest stamp number: the type goes into one hexadecimal digit.
inline constexpr int kMaxNumerTypu = 15;

// The stamp number of a report type; 0 for a type that declares none (PRBN)
// and for a code no family declared.
int NumerTypu(const QString &typ);
// The type of a stamp number; empty for 0 and numbers no type declares.
QString TypZNumeru(int numer);

// The stamp of a report: two-digit year ROK, period code OKRES, type TYPSPR,
// the sum of its amounts, its unit and version. Throws EConvertError when the
// year is not a two-digit number, the period code is not one of "0".."9",
// "A".."L", or the version lies outside -1..206.
QString GenerujZnacznik(const QString &rok, const QString &okres, const QString &typSpr, double sumaKwot,
                        int idJb, int wersja);

// What a stamp carries: the two-digit year, the period code, the report
// type's stamp number (and its type, empty for a number no type declares),
// the version and the unit.
struct DaneZnacznika {
    QString rok;
    QString okres;
    int numerTypu = 0;
    QString typSpr;
    int wersja = 0;
    int idJb = 0;
};

// A stamp read back without a word to the user: nullopt for a text that is
// not a stamp of this form (another system's code, a working-version mark).
std::optional<DaneZnacznika> Odczytaj(const QString &znacznik);

// Reads a stamp back. A text that is not a stamp (too short, letters where
// digits belong...) is refused with the error dialog "Błąd - nieprawidłowy kod "
// followed by the text; the results are then left untouched and the answer is
// false. A stamp of a type outside the list gives an empty type.
bool OdczytajZnacznik(const QString &znacznik, QString &rok, QString &okres, QString &typSpr, int &wersja,
                      int &idJb);

} // namespace StampCod
