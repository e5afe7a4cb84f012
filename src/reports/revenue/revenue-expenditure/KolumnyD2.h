#pragma once
// The columns of the revenue report's grid (Rb-27S) as the regulations of the
// session period and the installation's switches make them: which are shown
// and which may be keyed into, without widgets. The form applies them to its
// grid (read-only columns are skipped and painted blank) and to its sum
// edits (an edit is shown exactly when its column may be keyed into).
#include "reports/framework/formularz/klasyfikacja/KolumnaKlasyfikacji.h"

#include <QString>
#include <QVector>

struct KontekstSesji;

struct PrzelacznikiD2 {
    bool czwartaCyfra = true;       // the paragraph's fourth digit (from 2004)
    bool podzial2006 = true;        // the tax-decision columns split (the period ends on or after 2006-06-01)
    bool wzor2005 = true;           // the single tax-decision column editable (ends on or after 2005-09-30)
    bool blokadaMiesieczna = true;  // INI "Par D", "BlokMies": anything but "nie"
    bool kwartalny = true;          // the session period is a quarter ("1" to "4"), not a month
    bool gminaLubMiasto = false;    // the session's JST kind is "G" or "M"

    // The switches of the session (the INI entry read, and written as "tak"
    // when it is missing).
    static PrzelacznikiD2 Sesji(const KontekstSesji &k);
};

// A column of the revenue or expenditure grid.
using KolumnaDW = KolumnaKlasyfikacji;
using KolumnaD2 = KolumnaDW;

// The grid's columns in order: DZIAL, ROZDZIAL, PAR, PAR4, R1, R2, R3, R4,
// R9, R10, R5, R6, R7, R8, R11, R11Z, R11R, JESTU.
QVector<KolumnaD2> KolumnyD2(const PrzelacznikiD2 &p);

// An INI switch of column locks (section "Par D" or "Par W"): true (blocked)
// unless it reads "nie"; a missing or empty entry is written as "tak".
bool BlokadaKolumn(const QString &sekcja, const QString &klucz);
// "Par D" / "BlokMies".
bool BlokadaMiesiecznaD();
