#pragma once
// The types in the dispatch's XML, as the families declare them: those an
// XML report package carries (OpisTypuSprawozdania::paczka: the code the
// package writes a type under, its element and its tables in the package's
// order) and how the package readers read them (odczytPaczki, also of a type
// packages are only read with), and those signed in parts (czesciPodpisu). The dispatch and import
// tests run without the families: ZadeklarujPaczkiTypow adds these to the
// declarations in force (a bare one of the code where there is none).
// Each type's copy is its family's (DodajPaczke, DodajCzesciPodpisu in
// ZadeklarujPrzyklady<Family>() beside the family's tests, kopie_typow in
// tests/reports/przyklady-typow/KopieTypow.h); tests/app/TypySprawozdanTest.cpp
// holds the program's declarations to them, so that they cannot drift from
// what the families declare, and names a type missing there with the row to
// add and where.
#include "reports/framework/OpisTypuSprawozdania.h"
#include "../przyklady-typow/PrzykladyWszystkichTypow.h"

#include <QVector>

struct PaczkaTypu {
    const char *kod;   // the declared type
    OpisTypuSprawozdania::Paczka paczka;
    OpisTypuSprawozdania::OdczytPaczki odczyt{};
};

// The copies in their places.
inline QVector<PaczkaTypu> PaczkiTypow()
{
    ZadeklarujPrzykladyTypowRaz();
    QVector<PaczkaTypu> t;
    for (const kopie_typow::Kopia<kopie_typow::Paczka> &k : kopie_typow::Kopie<kopie_typow::Paczka>())
        t << PaczkaTypu{kopie_typow::KodTabeli(k.kod), k.wartosc.paczka, k.wartosc.odczyt};
    return t;
}

struct CzesciPodpisuTypu {
    const char *kod;
    QStringList czesci;
};

inline QVector<CzesciPodpisuTypu> CzesciPodpisuTypow()
{
    ZadeklarujPrzykladyTypowRaz();
    QVector<CzesciPodpisuTypu> t;
    for (const kopie_typow::Kopia<kopie_typow::CzesciPodpisu> &k : kopie_typow::Kopie<kopie_typow::CzesciPodpisu>())
        t << CzesciPodpisuTypu{kopie_typow::KodTabeli(k.kod), k.wartosc.czesci};
    return t;
}

// Adds the package layouts and the signed parts to the declarations in
// force, every period's.
inline void ZadeklarujPaczkiTypow()
{
    for (const CzesciPodpisuTypu &t : CzesciPodpisuTypow()) {
        const QString kod = QString::fromLatin1(t.kod);
        const OpisTypuSprawozdania *obecny = TypySprawozdan::Opis(kod);
        OpisTypuSprawozdania o = obecny ? *obecny : OpisTypuSprawozdania{.kod = kod};
        o.czesciPodpisu = t.czesci;
        TypySprawozdan::Zadeklaruj(o);
    }
    for (const PaczkaTypu &t : PaczkiTypow()) {
        const QString kod = QString::fromLatin1(t.kod);
        bool jest = false;
        const QVector<OpisTypuSprawozdania> opisy = TypySprawozdan::Wszystkie();
        for (OpisTypuSprawozdania o : opisy)
            if (o.kod == kod) {
                o.paczka = t.paczka;
                o.odczytPaczki = t.odczyt;
                TypySprawozdan::Zadeklaruj(o);
                jest = true;
            }
        if (!jest)
            TypySprawozdan::Zadeklaruj({.kod = kod, .paczka = t.paczka, .odczytPaczki = t.odczyt});
    }
}
