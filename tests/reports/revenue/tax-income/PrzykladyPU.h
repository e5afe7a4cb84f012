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
    // Their declarations as the engines' tests declare them (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::typy;
        const Towarzysz t = TowarzyszRodziny("PU", __FILE__, __func__);
        const Z pu = zrodla({{"P2", "MemP2"}, {"U2", "MemU2"}});
        // The import's check for two rows of one report: also over the whole buffer.
        const auto podwojneZBuforem = OpisTypuSprawozdania::PodwojneWiersze::ZBuforem;
        DodajTyp(t, 3, {.kod = s("P"), .rodzina = s("PU"), .tabelaGlowna = s("MemP2"), .tabeleWierszy = {s("JBP2")},
             .zrodlaWeryfikacji = pu, .zrodloWierszy = s("P2"), .symbol = s("Rb-PDP"), .symbolNaWydruk = s("Rb-PDP"),
             .tytul = s("Sprawozdanie z wykonania podstawowych dochodów podatkowych"),
             .podwojneWiersze = podwojneZBuforem, .prefiksBleduImportu = s("BŁĄD! Spr. o doch. podatk."),
             .tabeleKopii = {{s("JBP2"), true}}, .numerZnacznika = 5});
        DodajTyp(t, 4, {.kod = s("U"), .rodzina = s("PU"), .tabelaGlowna = s("MemU2"), .tabeleWierszy = {s("JBU2")},
             .zrodlaWeryfikacji = pu, .zrodloWierszy = s("U2"), .symbol = s("Dochody utracone"),
             .tytul = s("Wnioski o przyznanie części subwencji rekompensującej utracone dochody"), .podwojneWiersze = podwojneZBuforem,
             .prefiksBleduImportu = s("BŁĄD! Spr. o doch. utr."), .tabeleKopii = {{s("JBU2"), true}}, .numerZnacznika = 6});
    }
}
