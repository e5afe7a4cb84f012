#pragma once
// Rb-28NWS in the tests that go over every type (support/PrzykladyTypow.h):
// its rows in the group sums and the codes of a new row of its grid.
// Then the tests' copies of their declarations, of which the engines' tests
// build their tables (przyklady-typow/KopieTypow.h).
#include "../../../support/PrzykladyTypow.h"
#include "../../przyklady-typow/KopieTypow.h"

inline void ZadeklarujPrzykladyNWS()
{
    using namespace przyklady_typow;
    const QVariantMap k{{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "083"}, {"PAR4", "0"}};
    Zadeklaruj({.kod = QStringLiteral("NWS"),
                .wierszeCzlonkow = {{"JBNWS", zPolami(k, {{"PAR", "605"}, {"R1", "K"}, {"R4", "K"}})},
                                    {"JBNWS", zPolami(k, {{"PAR", "606"}, {"R1", "K"}})},
                                    {"JBNWS", zPolami(k, {{"ROZDZIAL", "80104"}, {"R4", "K"}})}},
                .wierszeWydruku = {{"JBNWS", {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "605"}, {"PAR4", "0"}, {"R1", "K"}}}},
                .kodyNowegoWiersza = {{"GridD", "801\t80101\t", "401\t0\t"}},
                .kodyKolumn = {{"GridD", "DZIAL", "801"}, {"GridD", "ROZDZIAL", "80101"}, {"GridD", "PAR", "401"},
                               {"GridD", "PAR4", "0"}}});
    // The tests' copies of the family's declarations (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::okno;
        using namespace kopie_typow::sumy;
        const Towarzysz t = TowarzyszRodziny("NWS", __FILE__, __func__);
        DodajOkno(t, 11, typ("NWS", "btnInpnws"));
        DodajSumeGrupowa(t, "NWS", S{.krok = S::Krok::Wiersze, .kolejnosc = 11,
                                     .strony = {{.tabela = s("JBNWS"), .klucze = klasyfikacja(), .kwoty = kwoty({"R1", "R4"}), .zOpisem = true,
                                                 .porzadek = s("db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4")}}});
    }
    // Their packages (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::paczki;
        const Towarzysz t = TowarzyszRodziny("NWS", __FILE__, __func__);
        DodajPaczke(t, 16, "NWS", p("", {}, "",
                                    {.element = s("Rb-28nws"),
                                     .wiersze = O::Wiersze::Lista,
                                     .sekcje = {S{.element = s("Pozycje"), .tabela = s("JBNWS"),
                                                  .kolumny = l({"Dzial", "DZIAL", "Rozdzial", "ROZDZIAL", "Paragraf", "PAR", "P4", "Par4",
                                                                "P", "R1", "W", "R4", "Uwagi", "UWAGI"})}}}));
    }
    // Their archive members (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::archiwum;
        const Towarzysz t = TowarzyszRodziny("NWS", __FILE__, __func__);
        DodajCzlony(t, 8, "NWS", {{}, {}, {c("JBNWS", "NWS", "JBNWS.dbf", 7)}, L{}, E::Sprawozdania, 5, A::Sprawozdan});
    }
    // Their declarations as the engines' tests declare them (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::typy;
        const Towarzysz t = TowarzyszRodziny("NWS", __FILE__, __func__);
        DodajTyp(t, 13, {.kod = s("NWS"), .rodzina = s("NWS"), .tabelaGlowna = s("MemNWS"), .tabeleWierszy = {s("JBNWS")},
             .symbol = s("Rb28 - NWS"), .tytul = s("Rb28 - NWS"), .slownikiKlasyfikacji = true, .tabeleKopii = {{s("JBNWS")}}});
    }
}
