#pragma once
// What an import file holds, told by its name (and, for an XML package, by
// its first 500 bytes): its kind, year and period, the JST's codes or the
// budget unit's REGON, whether that unit and period are in this database, and
// a description in words for the wizard. The names follow the dispatch
// archives and their dBase members, the debt-by-title archives and the XML
// report packages.
//
// Recognition reports no error of its own: a name that fits no rule, a file
// that cannot be read or a failed lookup leaves its fields empty, and the
// description shows the missing parts and its warnings.
#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace import {

class JednostkiImportu;

// File kinds.
enum RodzajPlikuImportu {
    PlikNierozpoznany = 0,
    PlikDanychKontrolnych = 1,
    PlikListyJst = 2,
    PlikSprawozdan = 3,
    PlikSprawozdanPRB = 4,
    PlikBilansow = 5,
    PlikXml = 6,
};

// One recognised file. Texts are empty and flags false until set.
struct TWczytywanyPlik {
    QString NazwaPliku;        // without folder; upper-cased by the recognition
    bool DoRozpakowania = false;
    bool Rozpoznany = false;
    int Rodzaj = PlikNierozpoznany;
    QString ROK;               // two digits
    QString OKRES;             // "1".."4" a quarter, "A".."L" a month
    QString OpisPliku;
    int ID_JST = 0;
    bool ZWykonawca = false;   // an executor's code in place of the JST's codes
    bool RB50iRBZZ = false;
    bool Zwiazek = false;      // the codes name an association of JSTs
    bool Spis = false;         // the header member of an archive
    QString REGON;
    QString KodWykonawcy;
    QString WK, PK, GK, GT;
    QString ZWK;
    bool JB = false;           // reports of budget units
    int ID_JB = 0;
    QString REGON_2;
    bool OkresIstnieje = false;
    QString Katalog;           // the file's folder, set by the caller
    QString NazwaNaDysku;      // the name as the folder spells it (names differing only in case are one file)
    bool StaryFormat = false;  // an XML package with a two-digit year
    QString TypPaczki;
};

// Recognises the file of the record's NazwaPliku in its Katalog: every other
// field is cleared and set anew. `jednostki` answers the lookups (none: they
// are skipped); `rokRoboczy` is the working period's two-digit year. True when
// the file is recognised or holds budget units' reports. A name on disk that
// is no regular file (a pipe, a device, a folder) is not read: kind 0, and
// OpisPliku says why.
bool RozpoznajPlik(TWczytywanyPlik &plik, JednostkiImportu *jednostki, const QString &rokRoboczy);

// The steps of the recognition, each on a record already upper-cased.
int RodzajPliku(TWczytywanyPlik &plik);
void CzytajNaglowekXml(TWczytywanyPlik &plik);
bool CzytajKodyZNazwy(TWczytywanyPlik &plik, JednostkiImportu *jednostki, const QString &rokRoboczy);
// The two-digit year of a file name's one year digit: the year ending in that
// digit among the eight years before the working year ("24"), the working
// year and the next one ("5" in 2024 is 2025, "6" is 2016); "00" is "10" (the
// program keeps no year 2000). Without a working year, the current year's.
QString RokZCyfry(QChar cyfra, const QString &rokRoboczy);
void CzytajJednostkeZNazwy(TWczytywanyPlik &plik, JednostkiImportu *jednostki);
void SprawdzOkresPliku(TWczytywanyPlik &plik, JednostkiImportu *jednostki);
void OpiszPlik(TWczytywanyPlik &plik, JednostkiImportu *jednostki);

// The report named by a file name's letter (" o dochodach budżetowych" for
// "D"); empty for a character that names none.
QString OpisLitery(QChar litera);

// The plan row of a buffered plan report.
struct PlanSprawozdania {
    QString VAL1, DZIAL, ROZDZIAL;
};

// The report-type column of the buffered-report list: the type's short name
// with the plan's symbol, section and chapter (a plan report whose PODTYP
// names a buffered plan row), else with the partial report's name (empty
// when partial reports are off or the part is unknown).
QString Typ1(const QString &typSpr, const QString &nazwaTypu, int podtyp, const std::optional<PlanSprawozdania> &plan,
             const QString &nazwaCzesci);
// The same read from the databases: the type's NAZWAS (S_TYPSPR), the
// workstation's buffered plan row of PODTYP, the partial report's NAZWA
// (S_SPRCZAST) when `czastkowe`.
QString Typ1(db::Database &baza, db::Database &bufor, int bufId, const QString &typSpr, int podtyp, int czast,
             bool czastkowe);

// The buffered-report list's filter: with `tylkoDopasowane` only the reports
// of matched units (ID_JB above 0) are shown.
inline bool NaglowekWidoczny(int idJb, bool tylkoDopasowane)
{
    return !tylkoDopasowane || idJb > 0;
}

} // namespace import
