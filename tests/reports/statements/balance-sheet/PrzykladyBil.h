/*
 * Registers the sample rows and the declaration copies of two linked types, BILJ and BILL, through
 * one function that a test calls. Both types read their rows from JBBILJ and name each other as
 * unit type and group type, so a change to that table or to either code has to be carried through
 * the whole function. Only BILJ gets sample rows and a group sum here.
 */
#pragma once
// The unit's balance sheet (BILJ) in the tests that go over every type
// (support/PrzykladyTypow.h): its rows in the group sums (of the positions
// 7001 to 7003 of the period the tests add).
// Then the tests' copies of their declarations, of which the engines' tests
// build their tables (przyklady-typow/KopieTypow.h).
#include "../../../support/PrzykladyTypow.h"
#include "../../przyklady-typow/KopieTypow.h"

// Inline, so several test sources can include the header without a duplicate definition. Each
// block below keeps its using-directives to itself, which stops the short helper names of one
// namespace from meeting those of the next.
inline void ZadeklarujPrzykladyBil()
{
    using namespace przyklady_typow;
    // The three positions cover the combinations of amounts: 7003 has both, 7001 only SKON, 7002
    // only SPOCZ. The printout expects 7001 alone.
    Zadeklaruj({.kod = QStringLiteral("BILJ"),
                .wierszeCzlonkow = {{"JBBILJ", {{"ID_BILPOZ", 7003}, {"SPOCZ", "K"}, {"SKON", "K"}}},
                                    {"JBBILJ", {{"ID_BILPOZ", 7001}, {"SKON", "K"}}},
                                    {"JBBILJ", {{"ID_BILPOZ", 7002}, {"SPOCZ", "K"}}}},
                .wierszeWydruku = {{"JBBILJ", {{"ID_BILPOZ", 7001}, {"SKON", "K"}}}}});
    // The tests' copies of the family's declarations (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::okno;
        using namespace kopie_typow::sumy;
        // __FILE__ and __func__ expand where they are written, so they name this header and this
        // function; moved into a helper they would name the helper.
        const Towarzysz t = TowarzyszRodziny("Bil", __FILE__, __func__);
        DodajOkno(t, 22, typ("BILJ", "bttnInpBilJ", J::BezGrup));
        DodajOkno(t, 23, typ("BILL", "bttnInpBilL", J::TylkoGrupy));
        // The join matches year and period besides the position id, OKRES on one side against
        // KWARTAL on the other. On the id alone, an id present in several periods would repeat the
        // amount rows. The key, the description and the order all use the alias p.
        DodajSumeGrupowa(t, "BILJ", S{.krok = S::Krok::Wiersze, .kolejnosc = 12,
                                      .strony = {{.tabela = s("JBBILJ"), .klucze = {{s("TYP"), 1, s("p.TYP")}, {s("ID_BILPOZ")}},
                                                  .kwoty = kwoty({"SPOCZ", "SKON"}), .zOpisem = true, .opis = s("p.NAZWA"),
                                                  .zlaczenie = s("JOIN JBBILPOZ p ON p.ID_BILPOZ = db.ID_BILPOZ AND p.ROK = db.ROK AND p.OKRES = db.KWARTAL"),
                                                  .porzadek = s("p.TYP, p.KOLEJ")}},
                                      .tylkoTegoTypu = true});
    }
    // Their archive members (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::archiwum;
        const Towarzysz t = TowarzyszRodziny("Bil", __FILE__, __func__);
        // One list for both types, so their archive members can't drift apart; the two calls
        // differ only in the type and in the E value with its number.
        const QVector<C> bilans{c("JBBILJ", "BILJ", "O", 1), c("JBBILPOZ", "BILPOZ", "M", 2, "ID_BILPOZ"), uwagi()};
        DodajCzlony(t, 27, "BILJ", {{}, {}, bilans, L{.pozycjeBilansu = true}, E::PoPozycjach, 1, A::Bilansowe});
        DodajCzlony(t, 28, "BILL", {{}, {}, bilans, L{.pozycjeBilansu = true}, E::Brak, 0, A::Bilansowe});
    }
    // Their declarations as the engines' tests declare them (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::typy;
        const Towarzysz t = TowarzyszRodziny("Bil", __FILE__, __func__);
        // 27 and 28 are the numbers the archive block gives the same types; the window block uses
        // 22 and 23.
        DodajTyp(t, 27, {.kod = s("BILJ"), .rodzina = s("Bil"), .tabelaGlowna = s("MemBILJ"), .tabeleWierszy = {s("JBBILJ")},
             .weryfikacjaCalosci = true, .nazwyPozycjiRegul = {.slownik = s("S_BILANSPOZ"), .pole = s("ID_S_BILPOZ"), .kolumny = {s("NAZWA"), s("TYP"), s("PARENT")}}, .symbol = s("Bilans"), .symbolNaWydruk = s("BILJ"), .tytul = s("Bilans jednostki"),
             .edytowalnyWZamknietejJednostce = true, .bezPustegoRekordu = true, .typJednostki = s("BILJ"),
             .typGrupy = s("BILL"),
             .dlaZakladow = true,
             .zestawienieWeryfikacji = {1, s(" &Bilanse "), s("Bilanse jednostkowe")}, .bilanse = BilanseTestowe()});
        // Has its own main table, MemBILL, but shares the row table with BILJ.
        DodajTyp(t, 28, {.kod = s("BILL"), .rodzina = s("Bil"), .tabelaGlowna = s("MemBILL"), .tabeleWierszy = {s("JBBILJ")},
             .symbol = s("Bilans"), .symbolNaWydruk = s("BILL"), .tytul = s("Bilans łączny"),
             .edytowalnyWZamknietejJednostce = true, .bezPustegoRekordu = true, .typJednostki = s("BILJ"),
             .typGrupy = s("BILL")});
    }
}
