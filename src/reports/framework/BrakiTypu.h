#pragma once
// What a report type needs besides its declaration, checked where it is
// declared: the pieces whose absence no other check of the program tells,
// or tells far from the type (a launcher that stays disabled, every type's
// archive failing its read-back, a table existing databases never get).
#include "reports/framework/OpisTypuSprawozdania.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace db::schema {
class Catalogue;
}
struct SeedRowsSince;

namespace TypySprawozdan {

// The thresholds of the steps of both upgrade ladders
// (src/dbupgrade/ProgiAktualizacji.cpp), a library above this one: the
// program's services fill it (app/uslugi).
struct UslugiBrakowTypu {
    std::function<QStringList()> ProgiAktualizacji;
};

// Where the check looks: the schema catalogue (nullptr: the program's), the
// folder of the shipped data files, each "<TABLE>.csv" (empty: those
// compiled into the program), the declarations the type is checked
// against (nullptr: those declared), the seed rows that upgrade steps write
// (nullptr: wiersze_od_wersji.csv of the program) and the thresholds of the
// ladders' steps (nullptr: UslugiBrakowTypu's).
struct ZrodlaBrakowTypu {
    const db::schema::Catalogue *katalog = nullptr;
    QString folderDanych{};
    const QVector<OpisTypuSprawozdania> *deklaracje = nullptr;
    const QList<SeedRowsSince> *wierszeOdWersji = nullptr;
    const QStringList *progiAktualizacji = nullptr;
};

// The pieces the type of declaration `o` lacks, each a message naming the
// type and the piece (none: the type has them all):
//  - a layout written for the columns of other types (UkladyTypow);
//  - a table it declares (its rows, their buffer copies, the archive's
//    members, the import's copies) missing from the catalogue, or without
//    the version of the upgrade step that creates it (`since`) and not a
//    table of the oldest layout, or with a `since` that no step of the
//    ladders has as its threshold (no existing database gets the table;
//    the layout version, WersjaBazy(), is the newest `since` itself);
//  - for a type that came after the oldest layout (every table of its rows
//    has a `since`): its shipped rows in JBS_TYPOKR, RIGHPAT ("Sprawozdania")
//    and S_TYPSPR that wiersze_od_wersji.csv does not list with the version
//    of the step that writes them, or lists with a version no step of the
//    ladders has (an existing database would never get them; the upgrade
//    against the pre-built database comparison checks every listed row);
//  - an archive member with a table but no file, which no archive writes;
//    a member whose code is another type's or another member's;
//    whose file an archive of overlapping periods already writes under the
//    same name (one file would be written over the other); or whose letters
//    the reading cannot tell from another member's, no field (`pole`)
//    telling them apart (it would take one member's file for the other's);
//  - for a type with a launcher: its periods (JBS_TYPOKR) and the right to
//    its reports (RIGHPAT, "Sprawozdania") among the shipped rows.
QStringList BrakiTypu(const OpisTypuSprawozdania &o, const ZrodlaBrakowTypu &z = {});

} // namespace TypySprawozdan
