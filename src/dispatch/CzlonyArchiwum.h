#pragma once
// The layout of the export archives: the base name, the archive names, the
// member files of each archive mode and the columns of each member, with the
// database columns (or expressions) that fill them; and the member a file of
// an archive is, for the reader. The members of the types' rows, their names
// and places are what the types declare (OpisTypuSprawozdania::czlonyArchiwum,
// archiwum), so the writer and the reader name them alike. docs/archiwa.md
// describes the same layout for the readers of the archives.
#include "platform/db/DbfTable.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace wysylka {

// Archive modes: basic reports ("R"), Rb-50 and Rb-27ZZ ("M"), financial
// statements ("B").
enum class TrybArchiwum { Podstawowe = 0, Rb50Rbzz = 1, Bilansowe = 4 };

// The period and the installation an archive is made for (the session's).
struct OkresArchiwum {
    QString rok;        // two digits
    QString kod;        // period code of the session: "1".."4" or "A".."L"
    QString okres;      // quarter digit of the period tables
    int okres2 = 0;     // 0, -200, -100, -50
    QDate koniec;       // the period's last day
    QString wk, pk, gk, gt, zwk;
    QString typJst;     // PARAMS.TYPJST
    int idJst = 0;
    // The partial-report lock of the session (a report of a type held back by
    // it, OpisTypuSprawozdania::wstrzymanyCzastkowy, whose plan row marks it
    // partial is not sent while it holds). The periods the members serve are
    // the types' declarations', by `koniec`.
    bool blokadaRb34 = false;
};

// The base name of every file of an archive: the year's last digit, the
// period code, the province character, the JST part ("G": PK + GK, "M" and
// "P": PK + "00", "W": "0000", "Z": "Z" + characters 2..4 of ZWK), "JB", and
// for one chosen unit its REGON + REGON_2.
QString NazwaBazowa(const OkresArchiwum &okres, const QString &regonJednostki = {});
// "R", "M" or "B".
QString LiteraArchiwum(TrybArchiwum tryb);
// Letter + base name + ".ZIP", upper case.
QString NazwaArchiwum(TrybArchiwum tryb, const QString &bazowa);
// The event type of a dispatch in the mode ("Eksp", "ExZZ", "ExBJ").
QString TypZdarzenia(TrybArchiwum tryb);
// The report types the mode writes: those declared as sent in its archive.
QStringList TypySprawozdanTrybu(TrybArchiwum tryb);
// The report types the debt-by-title archive writes.
QStringList TypySprawozdanPRB();

// One column of a member file and what fills it.
struct KolumnaCzlonu {
    db::DbfFieldDef pole;
    QString wyrazenie;     // SQL of the source select; empty: filled by the writer
    bool logiczna = false; // a "T"/"N" flag of the database written as a dBase logical
};

// What a member holds.
enum class RodzajCzlonu {
    Wiersze,        // report rows: ID_JB, then the source from REGON on
    Uwagi,          // remarks rows (IDU 0)
    Naglowki,       // report headers "X"
    Podpisy,        // signatories "0"
    CalaTabela,     // all columns of the source in its order
    Pusta,          // "F": a table without rows
};

struct CzlonArchiwum {
    QString litera;        // empty: a plain member under the work table's name
    QString plikRoboczy;   // the work table's file name ("JBD2.dbf")
    QString tabela;        // the source table
    QString kod;           // report type or row code whose rows it takes (Wiersze)
    RodzajCzlonu rodzaj = RodzajCzlonu::CalaTabela;
    QString warunek;       // further condition of the source select
    QList<KolumnaCzlonu> kolumny;

    // The member's file name in the archive ("D9456101JB.DBF", "conf.dbf").
    QString nazwaPliku(const QString &bazowa) const;
    bool maMemo() const;
    QVector<db::DbfFieldDef> polaDbf() const;
    // "SELECT <expressions> FROM <table>" (without the condition).
    QString zapytanie() const;
};

// The members of an archive of the mode for the period, in the archive's order:
// "conf.dbf", the members the types sent in it declare for the period (the
// Rb-50 and Rb-27ZZ archive also the reports' archive's, but those only that
// one carries) by their places, then the headers, signatories, plan rows,
// units, unit data, findings and the reports' parameters.
// Throws EDatabaseError when the schema lacks a column the layout names.
QList<CzlonArchiwum> CzlonyArchiwum(TrybArchiwum tryb, const OkresArchiwum &okres);

// The members of the debt-by-title archive (prefixes "PRBZE".."PRB_Y").
QList<CzlonArchiwum> CzlonyArchiwumPRB();

// The code of the member a dBase file of a dispatch archive is (the code its
// type declares the member under, OpisTypuSprawozdania::CzlonArchiwum::kod),
// from the letters its name begins with and, where a field tells the members
// under the same letters apart, from the fields of the file in `folder`
// (opened when it exists; a failure to open it reaches the caller). The
// statements' remarks, a member of several types, are read alone as "BILB".
// Empty when not recognised. The import reads the writer's names by it.
QString TypZNazwyPliku(const QString &nazwaPliku, const QString &folder);

// The dBase name of a database column: the fixed translations
// (DATAWYSLANIA → DATAWYSLAN, ID_S_BILPOZ → ID_S_BILPO, WOJEWODZTWO →
// WOJEWODZTW), else its first ten characters.
QString NazwaPolaDbf(const QString &kolumna);

} // namespace wysylka
