#pragma once
// Report type codes and the file utilities shared by the report, dispatch and
// import modules: the classification of types,
// period texts, list and path
// helpers, running an external program, the province character and the
// archive password; and running one statement of a report's save inside a
// transaction.
//
// Type codes are compared exactly, letter case included.
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace db {
class Database;
class Query;
} // namespace db

namespace uTypySpr {

// ---- shared texts -------------------------------------------------------------------
// Shown by the open and release routines of shared modules when they fail.
inline const QString TekstBladDostepuDoModulu = QStringLiteral("Niepowodzenie przy dostępie do modułu!");
// VAL2 of a planned report (JBSPRAWPLAN) that is a collective statement.
inline const QString TekstZbiorcze = QStringLiteral("Zbiorcze");
inline const QString TekstPusty;

// ---- classification -------------------------------------------------------------------------
// The types a unit of the establishments' kind is given in a new period's
// list, as the families declare them (OpisTypuSprawozdania::dlaZakladow),
// written here by TypySprawozdan::Zadeklaruj as TypyZPlanu below.
struct TypyZakladow {
    QSet<QString> kody;
};
bool JestDlaZakladow(const QString &typ);
// The types whose reports are kept under a plan row (JBSPRAWPLAN), as the
// report families declare them (OpisTypuSprawozdania::plan, above core):
// TypySprawozdan::Zadeklaruj writes the codes here, into the services object,
// so that they go with the declarations.
struct TypyZPlanu {
    QSet<QString> kody;
};
// A report of the type is kept under a plan row; false for a code no family
// declared.
bool JestZPlanu(const QString &typ);
// The first day a period of a type's form of 2005 and of its form of 2008
// ends on, where the type's differs from the common one (dmMainJB::
// JestOkresWzoru2005, JestOkresNowychFormularzy), as the families declare
// it (OpisTypuSprawozdania::poczatekWzoru2005, poczatekFormularzy2008);
// TypySprawozdan::Zadeklaruj writes them here like TypyZPlanu.
struct PoczatkiWzorow {
    QHash<QString, QDate> wzor2005, formularze2008;
};

// "Edycja" for "M", "Import" for "D", "Imp. z JST" for "Z", empty otherwise.
QString NazwaZrodlaDanych(const QString &kod);
// The province character of WK: (WK − 2) / 2 as "0".."9", then "A" onwards;
// empty when WK is not a number or below "02".
QString ZnakWojewodztwa(const QString &wk);

// ---- period texts -----------------------------------------------------------------------------
// "1 kwartał" .. "4 kwartał", month names as NazwaOkresu; empty for others.
QString NazwaOkresuCyfrowo(const QString &kod);
// "I Kwartał" .. "IV Kwartał", month names as NazwaOkresu; empty for others.
QString NazwaOkresuDuza(const QString &kod);
// "31 marca", "28 lutego" / "29 lutego" (leap test on 2000 + YY) ...; empty for
// other codes. Throws EConvertError when the year is not a number.
QString DzienKoncaOkresu(const QString &rok, const QString &kod);
// "20" followed by the year text.
QString PelnyRok(const QString &rok);

// ---- texts, lists, files --------------------------------------------------------------------------
// The folder with a trailing separator; empty stays empty, a text already
// ending in "/" (or "\" of a folder written on Windows) is unchanged.
QString DodajSlash(const QString &folder);
// Deletes every file in the folder (hidden ones too; sub-folders stay);
// failures are ignored.
void UsunPliki(const QString &folder);
// The items of a ";"-separated text, trimmed; two neighbouring separators give
// an empty item, a trailing ";" adds none. The list is cleared first.
void RozbijListe(QStringList &lista, const QString &tekst);
// Runs a command line in the working folder and waits for it, keeping the
// windows painted but taking no user input meanwhile. The process's exit
// code; -1 when it could not be started or did not end normally. `trybOkna`
// (the window show mode of the caller) has no meaning on this platform.
int UruchomICzekaj(const QString &linia, const QString &folder, int trybOkna = 1);
// The password of an export archive from its file name (folder removed,
// upper-cased): empty for names of 6 characters or fewer and for names
// beginning with "M" or "PRB_"; otherwise "n" followed by a number mixed from
// the name. The export writer and the import reader both call this routine.
QString HasloArchiwum(const QString &nazwaPliku);

// ---- transactions -------------------------------------------------------------------------------
// Executes the query's statement (one without result rows).
// Without wTransakcji it only executes it. With wTransakcji:
//  - when `baza` is already in a transaction, the statement only runs in it:
//    the owner of that transaction commits or rolls it back;
//  - otherwise a transaction is started on `baza`, committed after the
//    statement, or rolled back when the statement or the commit fails.
// A failure always reaches the caller (after the rollback).
void WykonajWTransakcji(db::Database *baza, db::Query *zapytanie, bool wTransakcji);

} // namespace uTypySpr
