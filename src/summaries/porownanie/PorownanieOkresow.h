#pragma once
// The two-period comparison of the revenue ("D") or expenditure ("W")
// reports, without widgets: the layout variant of the two years, the current
// reports of the unit in both periods, the classification lines of both
// reports side by side, and the sums of the partial reports of every unit by
// partial report, section, chapter, paragraph and unit.
#include "platform/print/ZbiorDanych.h"

#include <QDate>
#include <QHash>
#include <QString>

namespace db {
class Database;
}

namespace PorownanieOkresow {

// One side's period as the grids show it: the two-digit year and the
// period code of the report tables ("1".."4", "A".."L"); both empty for the
// starting point "początkowy".
struct Okres {
    QString ROK, OKRES;
    QString tekst;   // "IV kwartał 2019"
    bool pusty() const { return ROK.isEmpty() && OKRES.isEmpty(); }
};

// The same period on both sides (compared by year and period code, so that a
// month chosen by its quarter and by its own code is one period).
bool TenSamOkres(const Okres &lewy, const Okres &prawy);

// 3 for expenditure; for revenue 0 when both years are before 2004, 2 when
// both are from 2004, 1 when one is on each side. Variants 2 and 3 match the
// fourth digit of the paragraph; 1 sums each report over it.
int Wariant(const QString &typ, const QString &rokL, const QString &rokP);

// The current report (CZAST 0) of a unit in a period: its id and AutoSum
// mark; -1 and "T" when there is none or its version is below 0.
struct Sprawozdanie {
    int IDSPRAW = -1;
    QString AutoSum = QStringLiteral("T");
};
Sprawozdanie Biezace(db::Database &baza, int idJst, int idJb, const Okres &o, const QString &typ);

// The lines of both reports: "fdsParagrafy" (DZIAL, ROZDZIAL, PAR, PAR4 and
// each side's R1, R4, R9 as L_R1.. P_R9; a line of one report only has the
// other side empty) and "fdsRozdzialy" (the chapters of those lines with
// each side's STATUS '1' row: L_R1.. P_R9, NAZWA_ROZDZ); the amounts to the cent.
QHash<QString, druk::ZbiorDanych> Linie(db::Database &baza, const QString &typ, int wariant, int idL, int idP);

// What the partial-report comparison prints.
struct OpcjeCzastkowe {
    bool paragrafy = false, rozdzialy = false, dzialy = false, jednostki = true;
    bool ukryjZerowe = false;
    int czast = -1;   // one partial report, -1 every one
};
// The four pages ticked: 1..4; the last one ticked ("stronazrazem"), -1 for none.
int OstatniaStrona(const OpcjeCzastkowe &o);

// The data sets of the partial-report printout: "fdsCzastki" (CZAST, NAZWA,
// L_R1, L_R4, P_R1, P_R4) and, by the levels ticked, "fdsParagrafy",
// "fdsRozdzialy", "fdsDzialy" with their units "fdsJednostkiP", "fdsJednostkiR",
// "fdsJednostkiD" and the units of each partial report "fdsJednostki". A unit's
// URZAD is that of its newest version (empty without one).
QHash<QString, druk::ZbiorDanych> DaneCzastkowe(db::Database &baza, const QString &typ, const Okres &lewy, const Okres &prawy,
                                                const OpcjeCzastkowe &o);

// The partial reports valid at some time in either period (dictionary rows
// ordered by name): CZAST, NAZWA, ID_RACHUNKU, NUMER_RACHUNKU.
druk::ZbiorDanych CzastkiOkresow(db::Database &baza, const QDate &dpoczL, const QDate &dkonL, const QDate &dpoczP,
                                 const QDate &dkonP);

} // namespace PorownanieOkresow
