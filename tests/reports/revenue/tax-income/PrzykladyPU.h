#pragma once
// Rb-PDP and the lost-income request in the tests that go over every type:
// the tests' copies of their declarations.
#include "../../../support/PrzykladyTypow.h"
#include "../../przyklady-typow/KopieTypow.h"

inline void ZadeklarujPrzykladyPU()
{
    // The tests' copies of the family's declarations (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::okno;
        using namespace kopie_typow::sumy;
        const Towarzysz t = TowarzyszRodziny("PU", __FILE__, __func__);
        DodajOkno(t, 5, pole(typ("P", "BtnInpP"), "chbDochPodat", "dochody podatkowe", 5, false));
        DodajOkno(t, 6, typ("U", "BtnInpU", J::BezGrup));
    }
    // Their packages (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::paczki;
        const Towarzysz t = TowarzyszRodziny("PU", __FILE__, __func__);
        DodajPaczke(t, 12, "P", p("Rb-PDP", {"JBP2"}, "", {.wiersze = O::Wiersze::WierszEtykiet, .staryUklad = true}));
    }
    // Their archive members (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::archiwum;
        const Towarzysz t = TowarzyszRodziny("PU", __FILE__, __func__);
        DodajCzlony(t, 4, "P", {{}, {}, {c("JBP2", "P", "P", 18)}, L{}, E::Sprawozdania, 6, A::Sprawozdan, false,
                                "  Sprawozdanie: o wykonaniu dochodów podatkowych JB "});
        DodajCzlony(t, 5, "U", {{}, {}, {c("JBU2", "U", "U", 19)}, L{}, E::Sprawozdania, 7, A::Sprawozdan, false,
                                "  Sprawozdanie: wniosek o subwencję JB "});
    }
}
