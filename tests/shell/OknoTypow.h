#pragma once
// The main window's part of the report types' declarations as the families
// declare it: the launcher, the units a report is made for, the periods the
// launcher opens it in, the planned-report list it makes available and its
// box of the error recount. The shell's tests, which run without the
// families, declare their types with it. Each type's copy is its family's
// (DodajOkno in ZadeklarujPrzyklady<Family>() beside the family's tests,
// kopie_typow in tests/reports/przyklady-typow/KopieTypow.h);
// app_typy_sprawozdan_test holds them equal to the families' declarations
// and names a type missing there with the row to add and where.
#include "reports/framework/OpisTypuSprawozdania.h"
#include "../reports/przyklady-typow/PrzykladyWszystkichTypow.h"

#include <QVector>

// Each type once (a type declared per period gives the same in each), with
// its code and the main window's members alone, in the copies' places.
inline QVector<OpisTypuSprawozdania> OknoTypow()
{
    ZadeklarujPrzykladyTypowRaz();
    QVector<OpisTypuSprawozdania> t;
    for (const kopie_typow::Kopia<kopie_typow::Okno> &k : kopie_typow::Kopie<kopie_typow::Okno>())
        t << k.wartosc.opis;
    return t;
}

// Gives a declaration the main window's members of its type (none for a type
// the table does not hold).
inline void UzupelnijOknoTypu(OpisTypuSprawozdania &o)
{
    for (const OpisTypuSprawozdania &t : OknoTypow())
        if (t.kod == o.kod) {
            o.przycisk = t.przycisk;
            o.jednostki = t.jednostki;
            o.przyciskOd = t.przyciskOd;
            o.przyciskDo = t.przyciskDo;
            o.otwieraWykazPlanow = t.otwieraWykazPlanow;
            o.przeliczanieBledow = t.przeliczanieBledow;
        }
}

// Declares the launchers' types with the main window's members alone.
inline void ZadeklarujOknoTypow()
{
    for (const OpisTypuSprawozdania &o : OknoTypow())
        TypySprawozdan::Zadeklaruj(o);
}
