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
// The text repeated until the result has at least n characters (empty for
// n ≤ 0 or an empty text).
QString PowielTekst(const QString &tekst, int n);
// The text cut to its first `szerokosc` characters, then the fill text put in
// front again and again until the length reaches the width (an empty fill
// text adds nothing).
QString UzupelnijZLewej(const QString &tekst, int szerokosc, const QString &wypelnienie);
// Two-digit year minus one ("10" → "09"); "01" and "00" come back unchanged.
// Throws EConvertError when the text is not a number.
QString PoprzedniRok(const QString &rok);
bool JestRokPrzestepny(int rok);
// The same day a year earlier; the last day of February maps to the last day
// of February (29 → 28, 28 → 29 when the earlier year is a leap year).
QDate TaSamaDataRokWczesniej(const QDate &data);
// The file name without folder, cut before its last "." and stripped of
// trailing "." characters.
QString NazwaPlikuBezRozszerzenia(const QString &sciezka);
// The number written with "." as the decimal point; 0 when it is not one.
double TekstNaLiczbe(const QString &tekst);
// The non-empty lines of a memo joined with the separator.
QString TekstMemo(const QString &memo, const QString &separator);
QString BoolNaTN(bool b);            // "T" / "N"
bool TNNaBool(const QString &tekst); // trimmed and upper-cased, "T"

// ---- values -------------------------------------------------------------------------------
bool VarJestNull(const QVariant &v);     // invalid or null
bool VarJestPusty(const QVariant &v);    // also a single blank and an empty text
bool PustyLub100(const QVariant &v);     // VarJestPusty, or the text "100"
inline QVariant IIfVar(bool warunek, const QVariant &a, const QVariant &b) { return warunek ? a : b; }
// A three-state value (0 no, 1 yes, 255 not set) is yes.
inline bool JestTak(int wartosc) { return wartosc == 1; }

// ---- command line ------------------------------------------------------------------------
// The text without one leading "/" or "-".
QString UsunZnakPrzelacznika(const QString &tekst);
// The program's switch `nazwa` (leading "/" or "-" ignored on both sides,
// letter case ignored): true for "/name", the text after the first ":" for
// "/name:value" (possibly empty), a null QVariant when absent. The first
// match wins. The program's own path (argument 0) is not looked at.
QVariant ParametrWywolania(const QString &nazwa);
QVariant ParametrWywolania(const QString &nazwa, const QStringList &argumenty);

// ---- datasets ------------------------------------------------------------------------------
// Freezes the dataset's controls once unless they are frozen already; 1 or 0.
int WylaczKontrolkiRaz(db::DataSet *ds);
// Unfreezes until the controls are free; the number of levels removed.
int WlaczKontrolkiWszystkie(db::DataSet *ds);
void WylaczKontrolki(db::DataSet *ds, int ile);
void WlaczKontrolki(db::DataSet *ds, int ile);
// TYP_JB of the unit: from the current row when its ID_JB matches, else from
// the row found by ID_JB; empty when none. The dataset keeps its row.
QString PodajTypJB(int idJB, db::DataSet *jednostki);
// The current row covers the period: DPOCZ empty or not after `poczatek`, and
// DKON empty or not before `koniec`.
bool WOkresieWaznosci(const db::DataSet *ds, const QDate &poczatek, const QDate &koniec);
// Moves to the first row of the unit (ID_JB, ID_JST) valid for the whole
// period; false when there is none.
bool ZnajdzJednostkeWOkresie(db::DataSet *ds, int idJB, int idJST, const QDate &poczatek, const QDate &koniec);

// ---- report versions ----------------------------------------------------------------------
// WERSJA of the current version of a report (JBSPRAWAKT on "DBi_JB"): −1 when
// there is none, −2 after an error (reported).
int PodajNrWerSprDla(int idJST, int idJB, const QString &rok, const QString &okres, int okres2,
                     const QString &typSpr, int podtyp);
// The same for the session's unit, JST, year, period and OKRES2.
int PodajNrWerSpr(const QString &typSpr, int podtyp);

} // namespace ZDutils
