#pragma once
// Small shared routines: text and date arithmetic on the program's two-digit
// years, value tests, the command-line switch reader, dataset helpers (control
// freezing, a unit's kind, validity of a unit row in a period) and the lookup
// of a report's current version.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db { class DataSet; }

namespace ZDutils {

// ---- texts and dates -----------------------------------------------------------------
// Two-digit year minus one ("10" → "09"); "01" and "00" come back unchanged.
// Throws EConvertError when the text is not a number.
QString PoprzedniRok(const QString &rok);
bool JestRokPrzestepny(int rok);
// The same day a year earlier; the last day of February maps to the last day
// of February (29 → 28, 28 → 29 when the earlier year is a leap year).
QDate TaSamaDataRokWczesniej(const QDate &data);
// The number written with "." as the decimal point; 0 when it is not one.
double TekstNaLiczbe(const QString &tekst);
// The non-empty lines of a memo joined with the separator.
QString TekstMemo(const QString &memo, const QString &separator);
bool TNNaBool(const QString &tekst); // trimmed and upper-cased, "T"

// ---- values -------------------------------------------------------------------------------
bool VarJestNull(const QVariant &v);     // invalid or null
bool VarJestPusty(const QVariant &v);    // also a single blank and an empty text
bool PustyLub100(const QVariant &v);     // VarJestPusty, or the text "100"

// ---- command line ------------------------------------------------------------------------
// The text without one leading "/" or "-".
QString UsunZnakPrzelacznika(const QString &tekst);
// The program's switch `nazwa` (leading "/" or "-" ignored on both sides,
// letter case ignored): true for "/name", the text after the first ":" for
// "/name:value" (possibly empty), a null QVariant when absent. The first
// match wins. The program's own path (argument 0) is not looked at.
QVariant ParametrWywolania(const QString &nazwa);
QVariant ParametrWywolania(const QString &nazwa, const QStringList &argumenty);

// ---- report versions ----------------------------------------------------------------------
// WERSJA of the current version of a report (JBSPRAWAKT on "DBi_JB"): −1 when
// there is none, −2 after an error (reported).
int PodajNrWerSprDla(int idJST, int idJB, const QString &rok, const QString &okres, int okres2,
                     const QString &typSpr, int podtyp);
// The same for the session's unit, JST, year, period and OKRES2.
int PodajNrWerSpr(const QString &typSpr, int podtyp);

} // namespace ZDutils
