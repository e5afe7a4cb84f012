#pragma once
// The report types the framework's tests work with, declared as the program's
// families declare them (their tables, the verification's sources, names and
// the family each belongs to), without the families' forms and layouts that
// the framework's tests do not have. Each type's copy is its family's
// (DodajTyp in ZadeklarujPrzyklady<Family>() beside the family's tests,
// kopie_typow in tests/reports/przyklady-typow/KopieTypow.h);
// app_typy_sprawozdan_test holds them to the families' declarations both
// ways and names a type missing there and where to add it.
#include "reports/framework/OpisTypuSprawozdania.h"
#include "../przyklady-typow/PrzykladyWszystkichTypow.h"
#include "platform/base/Uslugi.h"

#include <QDate>
#include <QHash>
#include <QSet>

// The copies in their places (the balance sheets the import reads,
// BilanseTestowe(), with them).
inline void ZadeklarujTypyTestowe()
{
    ZadeklarujPrzykladyTypowRaz();
    for (const kopie_typow::Kopia<kopie_typow::Typ> &k : kopie_typow::Kopie<kopie_typow::Typ>())
        TypySprawozdan::Zadeklaruj(k.wartosc.opis);
}

// Gives the declarations in force, every period's, the kinds the test
// declarations above give their codes (the plan a report is kept under and
// what that plan names, the earlier report by its plan, the classification's
// dictionaries, the unit's and the group's type, the tab in the statements'
// verification summary), with a bare declaration of a code of some kind that has
// none: for the
// tests that declare their types for other reasons (the openers) and still
// classify them.
inline void ZadeklarujRodzajeTypow()
{
    auto &opisy = uslugi().daj<RejestrTypowSprawozdan>().opisy;
    const QVector<OpisTypuSprawozdania> wczesniejsze = opisy;
    opisy.clear();
    ZadeklarujTypyTestowe();
    QHash<QString, OpisTypuSprawozdania> rodzaje;
    for (const OpisTypuSprawozdania &o : opisy)
        rodzaje.insert(o.kod, o);
    opisy.clear();
    auto zRodzajem = [&](OpisTypuSprawozdania o) {
        const OpisTypuSprawozdania &r = rodzaje.value(o.kod);
        o.plan = r.plan;
        o.rodzajWPlanie = r.rodzajWPlanie;
        o.poprzedniWgPlanu = r.poprzedniWgPlanu;
        o.slownikiKlasyfikacji = r.slownikiKlasyfikacji;
        o.typJednostki = r.typJednostki;
        o.typGrupy = r.typGrupy;
        o.zestawienieWeryfikacji = r.zestawienieWeryfikacji;
        return o;
    };
    QSet<QString> zadeklarowane;
    for (const OpisTypuSprawozdania &o : wczesniejsze) {
        TypySprawozdan::Zadeklaruj(zRodzajem(o));
        zadeklarowane.insert(o.kod);
    }
    for (const OpisTypuSprawozdania &o : std::as_const(rodzaje))
        if (!zadeklarowane.contains(o.kod)
            && (o.plan != OpisTypuSprawozdania::Plan::Brak || o.poprzedniWgPlanu || o.slownikiKlasyfikacji
                || !o.typGrupy.isEmpty() || o.zestawienieWeryfikacji.kolejnosc != 0))
            TypySprawozdan::Zadeklaruj(zRodzajem({.kod = o.kod}));
}
