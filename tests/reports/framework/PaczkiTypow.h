#pragma once
// The types in the dispatch's XML, as the families declare them: those an
// XML report package carries (OpisTypuSprawozdania::paczka: the code the
// package writes a type under, its element and its tables in the package's
// order), and those signed in parts (czesciPodpisu). The dispatch and import
// tests run without the families: ZadeklarujPaczkiTypow adds these to the
// declarations in force (a bare one of the code where there is none).
// tests/app/TypySprawozdanTest.cpp holds the program's declarations to this
// table, so that it cannot drift from what the families declare.
#include "reports/framework/OpisTypuSprawozdania.h"

#include <QVector>

struct PaczkaTypu {
    const char *kod;   // the declared type
    OpisTypuSprawozdania::Paczka paczka;
};

inline QVector<PaczkaTypu> PaczkiTypow()
{
    auto p = [](const char *kod, const char *element, std::initializer_list<const char *> tabele, const char *kodPaczki = "") {
        PaczkaTypu t{kod, {.element = QString::fromLatin1(element), .kod = QString::fromLatin1(kodPaczki)}};
        for (const char *n : tabele)
            t.paczka.tabele << QString::fromLatin1(n);
        return t;
    };
    return {
        p("W", "Rb-28s", {"JBW2"}),
        p("D", "Rb-27s", {"JBD2"}),
        p("N", "Rb-N", {"JBN21", "JBN21B", "JBN2"}),
        p("Z", "Rb-Z", {"JBZ2", "JBZ2KZ", "JBZ2ZB", "JBZ2KP", "JBZ2PW"}),
        p("ZN", "Rb-ZN", {"JBZN2"}),
        p("RB30", "Rb-30", {"JBRB30"}),
        p("FJ", "F-Zzf", {"JBFJ"}),
        p("F", "Rb-NDS", {"JBF2"}),
        p("WS", "Rb-WS", {"JBWS"}),
        p("UZ", "Rb-UZ", {"JBUZ"}),
        p("UN", "Rb-UN", {"JBUN"}),
        p("P", "Rb-PDP", {"JBP2"}),
        p("RBZZ", "Rb-27ZZ", {"JBRBZZ", "JBRBZZDU"}),
        p("ST", "Rb-ST", {"JBRBST"}),
        p("ZS", "F-Rzs", {"JBZS"}, "RZ"),
    };
}

struct CzesciPodpisuTypu {
    const char *kod;
    QStringList czesci;
};

inline QVector<CzesciPodpisuTypu> CzesciPodpisuTypow()
{
    return {{"RB50", {QStringLiteral("D"), QStringLiteral("W")}}};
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
                TypySprawozdan::Zadeklaruj(o);
                jest = true;
            }
        if (!jest)
            TypySprawozdan::Zadeklaruj({.kod = kod, .paczka = t.paczka});
    }
}
