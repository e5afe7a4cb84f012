#pragma once
// The export archive writer: selects the approved reports of a dispatch,
// writes the member tables into the workstation's work folder, zips them,
// checks the archive, puts an unencrypted copy into the archive folder and
// only then records the dispatch (event, its reports, the dispatch dates) in
// one transaction. The debt-by-title archive ("PRB__") is written by the same
// writer with its own members and name.
//
// The work folder is emptied before each export and is the writer's alone:
// two workstations (or two exports) with their own work folders never see
// each other's files, and no file of an earlier export reaches an archive.
// Every failure raises Exception with a Polish message saying what failed;
// then nothing is recorded in the database and no archive is left behind.
#include "dispatch/CzlonyArchiwum.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Database;
}

namespace wysylka {

// Export kinds: a repeat of an earlier dispatch, all reports, the reports of
// one chosen unit, the reports not sent yet.
enum class RodzajWysylki { Powtorka = 0, Calosc = 1, JednaJB = 2, NieWyslane = 3 };

struct UstawieniaArchiwum {
    OkresArchiwum okres;
    QString folderRoboczy;    // the workstation's work folder of the export (emptied first)
    QString folderArchiwum;   // the unencrypted copy goes here; empty: no copy
    // Progress of the member tables: (done, total) reports; optional.
    std::function<void(int, int)> postep;
};

// One report chosen for a dispatch.
struct SprawozdanieWysylki {
    int idSprawozdania = 0;
    int idJb = 0;
    int idJst = 0;
    QString typ;
    int podtyp = 0;
    bool wyslane = false;   // has a dispatch date already
};

struct WyborSprawozdan {
    QList<SprawozdanieWysylki> sprawozdania;   // approved, in the order of the archive
    int niezatwierdzone = 0;                   // passed every other test but not approved
};

struct WynikArchiwum {
    QString nazwa;             // "R9456101JB.ZIP"
    QString archiwum;          // the archive in the work folder (with its password)
    QString kopia;             // the copy without a password in the archive folder (empty: none)
    QString haslo;             // the archive's password (empty: none)
    QStringList pliki;         // the member files in the work folder, in the archive's order
    int wyslane = 0;
    int niezatwierdzone = 0;
    int idZdarzenia = 0;       // the recorded event; 0 for a repeat
    QDateTime moment;          // the moment of the export
    bool regonPoprawny = true; // debt-by-title: the base name begins with the REGON
};

class ArchiwumEksportu {
public:
    ArchiwumEksportu(db::Database &baza, UstawieniaArchiwum ustawienia);

    // The reports a dispatch of the kind and mode would write. `idJb` is the
    // chosen unit (JednaJB), `idZdarzenia` the repeated event (Powtorka).
    WyborSprawozdan Wybierz(RodzajWysylki rodzaj, TrybArchiwum tryb, int idJb = 0, int idZdarzenia = 0) const;

    // Writes the archive of the mode and, for every kind but the repeat,
    // records the dispatch.
    WynikArchiwum Eksportuj(RodzajWysylki rodzaj, TrybArchiwum tryb, int idJb = 0, int idZdarzenia = 0);

    // The debt-by-title dispatch (PRBN and PRBZ reports). `regonJst` is the
    // REGON of the JST's own data, `regon2Wybranej` the REGON_2 of the unit
    // selected in the unit list. Group 2 gives the zip (the files stay in the
    // work folder too), group 3 the loose report-row tables (their ten paths
    // in `pliki`) beside the same zip.
    // The reports the debt-by-title dispatch of the kind would write.
    WyborSprawozdan WybierzPRB(RodzajWysylki rodzaj, int idJb = 0, int idZdarzenia = 0) const;
    WynikArchiwum EksportujPRB(RodzajWysylki rodzaj, int grupa, const QString &regonJst, const QString &regon2Wybranej,
                               int idJb = 0, int idZdarzenia = 0);

private:
    struct Profil;
    WyborSprawozdan wybierz(const Profil &p, RodzajWysylki rodzaj, int idJb, int idZdarzenia) const;
    WynikArchiwum eksportuj(const Profil &p, RodzajWysylki rodzaj, int idJb, int idZdarzenia);

    db::Database &m_baza;
    UstawieniaArchiwum m_u;
};

// Copies the files into the folder under their own names (an existing file
// is replaced; the folder is made when missing). A failure raises Exception
// with "Kopiowanie pliku do katalogu:\r<folder>\rnie powiodło się!" and the
// cause; the files copied before it stay.
void KopiujPliki(const QStringList &pliki, const QString &folder);

// The debt-by-title base name: the REGON (the chosen unit's, else the JST's;
// "GU" + WK + PK + GK + GT when it is not 9 characters long), "_", the period
// code, "_", the year, "JB", the REGON_2 of the selected unit, and for one
// chosen unit its REGON_2.
QString NazwaBazowaPRB(const OkresArchiwum &okres, const QString &regon, const QString &regon2Wybranej,
                       const QString &regon2Jednostki, bool *regonPoprawny = nullptr);
// "PRB__" + base name + ".ZIP", upper case.
QString NazwaArchiwumPRB(const QString &bazowa);

} // namespace wysylka
