#pragma once
// Rb-Z in the tests that go over every type (support/PrzykladyTypow.h): its
// rows in the group sums and the code of a new row of its grid.
#include "../../../support/PrzykladyTypow.h"
#include "../../przyklady-typow/KopieTypow.h"

inline void ZadeklarujPrzykladyZN()
{
    using namespace przyklady_typow;
    Zadeklaruj({.kod = QStringLiteral("Z"),
                .wierszeCzlonkow = {{"JBZ2", {{"E", "K"}, {"E11", "K"}, {"F2", "K"}, {"F8R", "K"}, {"F7", "K"}}},
                                    {"JBZ2KP", {{"KPB", "K"}, {"KP_C1", "K"}}},
                                    {"JBZ2", {{"E42ZF", "K"}, {"F12I", "K"}}}},
                .wierszeWydruku = {{"JBZ2", {{"E", "K"}, {"F2", "K"}}}, {"JBZ2KP", {{"KPB", "K"}}}},
                .kodyKolumn = {{"ExRxDBGrid1", "NUMER", "4"}}});
    // The tests' copies of the family's declarations (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::okno;
        using namespace kopie_typow::sumy;
        const Towarzysz t = TowarzyszRodziny("ZN", __FILE__, __func__);
        DodajOkno(t, 3, pole(typ("Z", "BtnInpZ"), "chbZobowiazan", "zobowiązania", 3));
        DodajSumeGrupowa(t, "Z", dwaArkusze(tytuly(krok(S::Krok::BlokiKolumn, 15),
                                                   {"Zobowiązania wg tytułów dłużnych", "Poręczenia i gwarancje", "Kredyty i pożyczki"})));
    }
    // Their packages (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::paczki;
        const Towarzysz t = TowarzyszRodziny("ZN", __FILE__, __func__);
        DodajPaczke(t, 4, "Z", p("Rb-Z", {"JBZ2", "JBZ2KZ", "JBZ2ZB", "JBZ2KP", "JBZ2PW"}, "",
                                 {.wiersze = O::Wiersze::Zobowiazania, .staryUklad = true, .informacje = O::Informacje::UwagaRaportu}));
    }
}
