/*
 * Tells the test registries about PRBN and PRBZ in one call: a sample row code first, then three
 * blocks of declarations for the window, the archive and the type itself. The blocks pass no data
 * to each other and agree only through the codes and table names they repeat, so a renamed table
 * has to change in the archive block and the type block alike. Each block opens its own
 * namespaces, which limits the short helper names to that block.
 */
#pragma once
// Rb-Z by debt title (PRBZ) in the tests that go over every type
// (support/PrzykladyTypow.h): the code of a new row of its grid.
// Then the tests' copies of their declarations, of which the engines' tests
// build their tables (przyklady-typow/KopieTypow.h).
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
        // __FILE__ and __func__ are taken at this spot, so the companion carries this header and
        // this function; written inside a helper they would name the helper's place instead.
        const Towarzysz t = TowarzyszRodziny("PRB", __FILE__, __func__);
        DodajOkno(t, 20, wykaz(pole(typ("PRBN", "BtnInpPRBN", J::BezGrup), "ChkPRBN", "należności (DDP)", 13)));
        DodajOkno(t, 21, wykaz(pole(typ("PRBZ", "BtnInpPRBZ", J::BezGrup), "ChkPRBZ", "zobowiązania (DDP)", 14)));
    }
    // Their archive members (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::archiwum;
        const Towarzysz t = TowarzyszRodziny("PRB", __FILE__, __func__);
        DodajCzlony(t, 16, "PRBN", {{}, {}, {c("JBPRBN", "PRBN", "PRBN", 5)}, L{}, E::PrzedPozycjami, 1, A::Prb, false,
                                    "  Sprawozdanie o stanie należności (BP) JB "});
        // Four members against one for PRBN, numbered 1 to 4 in the order E, F, K, P; PRBN's
        // single member has 5, so the numbers of the two types don't collide.
        DodajCzlony(t, 17, "PRBZ", {{}, {}, {c("JBPRBZE", "PRBZ", "PRBZE", 1), c("JBPRBZF", "PRBZF", "PRBZF", 2),
                                             c("JBPRBZK", "PRBZK", "PRBZK", 3), c("JBPRBZP", "PRBZP", "PRBZP", 4)},
                                    L{.zalacznikiWymagane = true}, E::PrzedPozycjami, 2, A::Prb, false,
                                    "  Sprawozdanie o stanie zobowiązań wg tytułów dłużnych, gwarancji i poręczeń (BP) JB ",
                                    {"PRBZF", "PRBZK", "PRBZP"}});
    }
    // Their declarations as the engines' tests declare them (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::typy;
        const Towarzysz t = TowarzyszRodziny("PRB", __FILE__, __func__);
        const auto kluczGrupy = kluczPola("PT");
        // Designated initializers must follow the order in which the struct declares its fields,
        // so an added field goes in at its declared place or the code won't compile.
        DodajTyp(t, 10, {.kod = s("PRBN"), .rodzina = s("PRB"), .tabelaGlowna = s("MemPRBN"), .tabeleWierszy = {s("JBPRBN")},
             .zrodlaWeryfikacji = zrodla({{"PRBN", "MemPRBN"}}), .zrodloWierszy = s("PRBN"),
             .zrodlaZapisanych = {{.zrodla = {s("PRBN")}, .tabela = s("JBPRBN")}}, .weryfikacjaZapisanej = true,
             .rokWierszyPelny = true, .symbol = s("Należności (BP)"),
             .tytul = s("Sprawozdanie o stanie należności (BP)"),
             .tabeleKopii = {{s("JBPRBN"), true}}, .kluczPlanu = kluczGrupy, .plan = OpisTypuSprawozdania::Plan::Tytul});
        // JBPRBZF is joined to JBPRBZE as one source, which lets a rule on PRBZ read E and F1 side
        // by side. Of the extra tables only MEmPRBZF is listed for an empty record: it is a
        // one-row grid, while the lists K and P may hold no rows.
        DodajTyp(t, 11, {.kod = s("PRBZ"), .rodzina = s("PRB"), .tabelaGlowna = s("MemPRBZE"),
             .tabeleWierszy = {s("JBPRBZE"), s("JBPRBZF"), s("JBPRBZK"), s("JBPRBZP")},
             .kodyWierszy = {kod("PRBZE", "JBPRBZE"), kod("PRBZF", "JBPRBZF"), kod("PRBZK", "JBPRBZK"), kod("PRBZP", "JBPRBZP")},
             .tabeleDodatkowe = {s("MEmPRBZF"), s("MEmPRBZK"), s("MemPRBZP")},
             .zrodlaWeryfikacji = zrodla({{"PRBN", "MemPRBN"}}), .zrodloWierszy = s("PRBZ"),
             .zrodlaZapisanych = {{.zrodla = {s("PRBZ"), s("PRBZF")}, .tabela = s("JBPRBZE"), .dolaczona = s("JBPRBZF")}},
             .weryfikacjaZapisanej = true, .rokWierszyPelny = true, .symbol = s("Zobowiązania (BP)"),
             .tytul = s("Sprawozdanie o stanie zobowiązań wg tytułów dłużnych, gwarancji i poręczeń (BP)"),
             .pusteRekordyDodatkowe = {s("MEmPRBZF")},
             .tabeleKopii = {{s("JBPRBZE"), true}, {s("JBPRBZF"), true}, {s("JBPRBZK")}, {s("JBPRBZP")}}, .kluczPlanu = kluczGrupy,
             .zrodlaBuforaZlaczone = {.zrodla = {s("PRBZ"), s("PRBZF")}, .tabela = s("JBPRBZE"), .dolaczona = s("JBPRBZF")}, .plan = OpisTypuSprawozdania::Plan::Tytul, .numerZnacznika = 13});
    }
}
