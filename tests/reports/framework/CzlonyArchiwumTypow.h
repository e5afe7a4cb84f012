#pragma once
// The dBase members of a dispatch archive that the families declare for their
// types (OpisTypuSprawozdania::czlonyArchiwum, with their file names and
// places), the archive each type is sent in and the archive control's line of
// it. The dispatch and import tests run without the families: they add these
// to the declarations in force (the test's own, the framework's short list,
// or a bare one of the code). Each declaration's copy is its family's
// (DodajCzlony in ZadeklarujPrzyklady<Family>() beside the family's tests,
// kopie_typow in tests/reports/przyklady-typow/KopieTypow.h);
// tests/app/TypySprawozdanTest.cpp holds the program's declarations to them,
// so that they cannot drift from what the families declare, and names a
// declaration missing there with the row to add and where.
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/TypyTestowe.h"
#include "../przyklady-typow/PrzykladyWszystkichTypow.h"

#include <QDate>
#include <QVector>

// A type's members as its family's companion holds them (kopie_typow::Czlony),
// with the code they are declared under.
struct CzlonyArchiwumTypu : kopie_typow::Czlony {
    const char *kod;
};

// The copies in their places.
inline QVector<CzlonyArchiwumTypu> CzlonyArchiwumTypow()
{
    ZadeklarujPrzykladyTypowRaz();
    QVector<CzlonyArchiwumTypu> t;
    for (const kopie_typow::Kopia<kopie_typow::Czlony> &k : kopie_typow::Kopie<kopie_typow::Czlony>()) {
        t << CzlonyArchiwumTypu{k.wartosc, kopie_typow::KodTabeli(k.kod)};
    }
    return t;
}

// Adds the members to the declarations in force (a bare declaration of the
// code and periods where there is none).
inline void ZadeklarujCzlonyArchiwum()
{
    for (const CzlonyArchiwumTypu &t : CzlonyArchiwumTypow()) {
        const QString kod = QString::fromLatin1(t.kod);
        const OpisTypuSprawozdania *obecny = TypySprawozdan::Opis(kod, t.od.isValid() ? t.od : t.do_);
        OpisTypuSprawozdania o = obecny ? *obecny : OpisTypuSprawozdania{.kod = kod, .od = t.od, .do_ = t.do_};
        o.czlonyArchiwum = t.czlony;
        o.wczytywanie = t.wczytywanie;
        o.etapArchiwum = t.etap;
        o.kolejnoscArchiwum = t.kolejnosc;
        o.archiwum = t.archiwum;
        o.wstrzymanyCzastkowy = t.wstrzymanyCzastkowy;
        o.opisKontroli = QString::fromUtf8(t.opisKontroli);
        // The balance sheets the members are read as (the statements' remarks
        // member read alone), which the unit's balance sheet declares.
        if (kod == QLatin1String("BILJ") && o.bilanse.isEmpty())
            o.bilanse = BilanseTestowe();
        o.zalacznikiTylkoZTypem = t.zalacznikiTylkoZTypem;
        TypySprawozdan::Zadeklaruj(o);
    }
}
