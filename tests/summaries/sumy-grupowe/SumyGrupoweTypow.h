#pragma once
// How the group sums add up each type, as the families declare it
// (OpisTypuSprawozdania::sumaGrupowa: the step, the window's code, item and
// order, the rows' status, part and plan, the pages and their statements,
// the reports of the type alone).
// The engine's tests run without the families: ZadeklarujSumyGrupoweTypow
// adds these to the declarations in force (the latest period's of the code).
// Each type's copy is its family's (DodajSumeGrupowa in
// ZadeklarujPrzyklady<Family>() beside the family's tests, kopie_typow in
// tests/reports/przyklady-typow/KopieTypow.h); tests/app/TypySprawozdanTest.cpp
// holds the program's declarations to them, so that they cannot drift from
// what the families declare.
#include "reports/framework/OpisTypuSprawozdania.h"
#include "../../reports/przyklady-typow/PrzykladyWszystkichTypow.h"

#include <QVector>

struct SumaGrupowaTypu {
    QByteArray kod;   // the declared type
    OpisTypuSprawozdania::SumaGrupowa suma;
};

// The copies in the sums' order.
inline QVector<SumaGrupowaTypu> SumyGrupoweTypow()
{
    ZadeklarujPrzykladyTypowRaz();
    QVector<SumaGrupowaTypu> t;
    for (const kopie_typow::Kopia<kopie_typow::SumaGrupowa> &k : kopie_typow::Kopie<kopie_typow::SumaGrupowa>())
        t << SumaGrupowaTypu{k.kod.toLatin1(), k.wartosc.suma};
    return t;
}

// Adds the group sums to the declarations in force (the latest period's of
// each code; a bare one of the code where there is none).
inline void ZadeklarujSumyGrupoweTypow()
{
    for (const SumaGrupowaTypu &t : SumyGrupoweTypow()) {
        const QString kod = QString::fromLatin1(t.kod);
        const OpisTypuSprawozdania *obecny = TypySprawozdan::Opis(kod);
        OpisTypuSprawozdania o = obecny ? *obecny : OpisTypuSprawozdania{.kod = kod};
        o.sumaGrupowa = t.suma;
        TypySprawozdan::Zadeklaruj(o);
    }
}
