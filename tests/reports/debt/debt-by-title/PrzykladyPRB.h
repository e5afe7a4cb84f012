#pragma once
// Rb-Z by debt title (PRBZ) in the tests that go over every type
// (support/PrzykladyTypow.h): the code of a new row of its grid.
#include "../../../support/PrzykladyTypow.h"
#include "../../przyklady-typow/KopieTypow.h"

inline void ZadeklarujPrzykladyPRB()
{
    using namespace przyklady_typow;
    Zadeklaruj({.kod = QStringLiteral("PRBZ"), .kodyNowegoWiersza = {{"GridPW", "z\t", ""}}});
    // The tests' copies of the family's declarations (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::okno;
        using namespace kopie_typow::sumy;
        const Towarzysz t = TowarzyszRodziny("PRB", __FILE__, __func__);
        DodajOkno(t, 20, wykaz(pole(typ("PRBN", "BtnInpPRBN", J::BezGrup), "ChkPRBN", "należności (DDP)", 13)));
        DodajOkno(t, 21, wykaz(pole(typ("PRBZ", "BtnInpPRBZ", J::BezGrup), "ChkPRBZ", "zobowiązania (DDP)", 14)));
    }
}
