#pragma once
// Rb-ST in the tests that go over every type (support/PrzykladyTypow.h):
// its rows in the group sums.
// Then the tests' copies of their declarations, of which the engines' tests
// build their tables (przyklady-typow/KopieTypow.h).
#include "../../../support/PrzykladyTypow.h"
#include "../../przyklady-typow/KopieTypow.h"

inline void ZadeklarujPrzykladyRbST()
{
    using namespace przyklady_typow;
    Zadeklaruj({.kod = QStringLiteral("ST"),
                .wierszeCzlonkow = {{"JBRBST", {{"RJST", "K"}, {"RN", "K"}, {"RFP", "K"}}}, {"JBRBST", {{"RD", "K"}, {"RN", "K"}}}},
                .wierszeWydruku = {{"JBRBST", {{"RJST", "K"}}}}});
    // The tests' copies of the family's declarations (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::okno;
        using namespace kopie_typow::sumy;
        const Towarzysz t = TowarzyszRodziny("RbST", __FILE__, __func__);
        DodajOkno(t, 8, typ("ST", "BtnInpRbST"));
        S salda = krok(S::Krok::Salda, 9);
        salda.kodSumy = s("RBST");
        DodajSumeGrupowa(t, "ST", salda);
    }
    // Their packages (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::paczki;
        const Towarzysz t = TowarzyszRodziny("RbST", __FILE__, __func__);
        DodajPaczke(t, 14, "ST", p("Rb-ST", {"JBRBST"}, "",
                                   {.wiersze = O::Wiersze::WierszSekcji, .informacje = O::Informacje::UwagaRaportu}));
    }
    // Their archive members (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::archiwum;
        const Towarzysz t = TowarzyszRodziny("RbST", __FILE__, __func__);
        C st = c("JBRBST", "ST", "T", 6, "RR");
        st.plikDawny = QStringLiteral("1");
        DodajCzlony(t, 6, "ST", {{}, {}, {st}, L{}, E::Sprawozdania, 8, A::Sprawozdan});
    }
    // Their declarations as the engines' tests declare them (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::typy;
        const Towarzysz t = TowarzyszRodziny("RbST", __FILE__, __func__);
        // The import's check for two rows of one report: also over the whole buffer.
        const auto podwojneZBuforem = OpisTypuSprawozdania::PodwojneWiersze::ZBuforem;
        DodajTyp(t, 5, {.kod = s("ST"), .rodzina = s("RbST"), .tabelaGlowna = s("MemST"), .tabeleWierszy = {s("JBRBST")},
             .zrodlaWeryfikacji = zrodla({{"ST", "MemST"}}), .zrodloWierszy = s("ST"), .symbol = s("Rb-ST"),
             .tytul = s("Sprawozdanie Rb-ST"), .edytowalnyWZamknietejJednostce = true, .poczatekFormularzy2008 = QDate(2007, 12, 31),
             .podwojneWiersze = podwojneZBuforem, .tabeleKopii = {{s("JBRBST"), true}}});
    }
}
