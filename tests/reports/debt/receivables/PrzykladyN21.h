/*
 * Registers the sample data of Rb-N with the shared test tables, all from one function. It first
 * declares rows for the group sums, then goes through four blocks: the window and the group sum,
 * the packages, the archive members and the type declarations. Each block opens its own nested
 * namespace and builds its own companion for the family "N21", which is passed to every entry
 * added there. The table names and the codes N, NA and NB recur across the blocks, so a change to
 * one of them has to be carried through the others.
 */
#pragma once
// Rb-N in the tests that go over every type (support/PrzykladyTypow.h): its
// rows in the group sums.
// Then the tests' copies of their declarations, of which the engines' tests
// build their tables (przyklady-typow/KopieTypow.h).
#include "../../../support/PrzykladyTypow.h"
#include "../../przyklady-typow/KopieTypow.h"

// The function is inline because it is defined in a header; several test sources can include it
// without a duplicate definition at link time.
inline void ZadeklarujPrzykladyN21()
{
    using namespace przyklady_typow;
    // Position 7 stands only among the members' rows: it has ZF but no K_0, and no printed row
    // answers it. The printed rows of 5 and 6 keep K_0 and drop KD and Z.
    Zadeklaruj({.kod = QStringLiteral("N"),
                .wierszeCzlonkow = {{"JBN21", {{"ID_S_SPRPO", 5}, {"NAZWA", "Należności"}, {"K_0", "K"}, {"KD", "K"}, {"KOLEJ", 1}}},
                                    {"JBN21B", {{"ID_S_SPRPO", 6}, {"NAZWA", "Poręczenia"}, {"K_0", "K"}, {"Z", "K"}, {"KOLEJ", 1}}},
                                    {"JBN21", {{"ID_S_SPRPO", 7}, {"NAZWA", "Inne"}, {"ZF", "K"}, {"KOLEJ", 2}}}},
                .wierszeWydruku = {{"JBN21", {{"ID_S_SPRPO", 5}, {"NAZWA", "Należności"}, {"K_0", "K"}, {"KOLEJ", 1}}},
                                   {"JBN21B", {{"ID_S_SPRPO", 6}, {"NAZWA", "Poręczenia"}, {"K_0", "K"}, {"KOLEJ", 1}}}}});
    // The tests' copies of the family's declarations (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::okno;
        using namespace kopie_typow::sumy;
        // The macros expand here, so the companion carries the path of this header and the name of
        // this function, not those of the helper.
        const Towarzysz t = TowarzyszRodziny("N21", __FILE__, __func__);
        DodajOkno(t, 4, pole(typ("N", "BtnInpN"), "chbNaleznosci", "należności", 4));
        // The two sides are separate because the tables differ in their amounts: JBN21 takes the
        // shared list kwotyN(), JBN21B names its seven columns itself. Those seven also stand in
        // the column list of the JBN21B section of the package below.
        DodajSumeGrupowa(t, "N", S{.krok = S::Krok::Wiersze, .kolejnosc = 16,
                                   .strony = {S::Pozycje(s("JBN21"), kwotyN(), s("A. Należności oraz wybrane aktywa finansowe")),
                                              S::Pozycje(s("JBN21B"), kwoty({"K_0", "F", "R", "P", "S", "U", "Z"}),
                                                         s("B. Należności z tytułu udzielonych poręczeń i gwarancji"))},
                                   .arkusze = 2});
    }
    // Their packages (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::paczki;
        const Towarzysz t = TowarzyszRodziny("N21", __FILE__, __func__);
        // S is a section here but a group sum in the block above, which is why the namespaces are
        // opened per block. Three tables are listed, yet only JBN21 and JBN21B have sections;
        // their dictionaries NA and NB are the codes declared as types in the last block.
        DodajPaczke(t, 3, "N", p("Rb-N", {"JBN21", "JBN21B", "JBN2"}, "",
                                 {.wiersze = O::Wiersze::Lista,
                                  .staryUklad = true,
                                  .sekcje = {S{.element = s("Naleznosci"), .tabela = s("JBN21"), .kolumny = l({"N", "K_0"}) + tytuly(),
                                               .slownik = s("NA")},
                                             S{.element = s("PoreczeniaGwarancje"), .tabela = s("JBN21B"),
                                               .kolumny = l({"O", "K_0", "FP", "F", "G1", "R", "G2", "P", "G3", "S", "G4", "U", "PP", "Z",
                                                             "Uwagi", "UWAGI"}),
                                               .slownik = s("NB")}},
                                  .uzupelnij = true,
                                  .informacje = O::Informacje::UwagiPozycji}));
    }
    // Their archive members (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::archiwum;
        const Towarzysz t = TowarzyszRodziny("N21", __FILE__, __func__);
        // The range 344 to 360 ends just before the one of Rb-ZN, which starts at 361, so the two
        // reports do not overlap.
        DodajCzlony(t, 15, "N", {od2008(), {}, {c("JBN21", "N", "N", 16), c("JBN21B", "NB", "5", 17)},
                                 L{.zalaczniki = L::Zalaczniki::PoRaporcie, .pozycje2010Od = 344, .pozycje2010Do = 360}, E::Sprawozdania, 4,
                                 A::Sprawozdan, false, opisN()});
    }
    // Their declarations as the engines' tests declare them (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::typy;
        const Towarzysz t = TowarzyszRodziny("N21", __FILE__, __func__);
        // The call is qualified because this block does not open archiwum, and because a plain
        // od2008() would find the variable being declared instead of the function.
        const QDate od2008 = archiwum::od2008();
        // The report covers both row tables, but its row codes name JBN21 alone; the codes of
        // JBN21B come with NB and N21 below.
        DodajTyp(t, 8, {.kod = s("N"), .od = od2008, .rodzina = s("N21"), .tabelaGlowna = s("MemN21"),
             .tabeleWierszy = {s("JBN21"), s("JBN21B")}, .kodyWierszy = {pozycje("N", "JBN21")},
             .tabeleDodatkowe = {s("MemN21B")},
             .zrodlaWeryfikacji = zrodla({{"N21", "MemN21"}, {"N21B", "MemN21B"}}), .symbol = s("Rb-N"),
             .symbolNaWydruk = s("Rb-N"), .tytul = s("Sprawozdanie o stanie należności wg tytułów"),
             .tabeleKopii = {{s("JBN21")}, {s("JBN21B")}}, .numerZnacznika = 7});
        // NA and NB each describe one part: a single row table with its position code, and neither
        // a main table nor a title.
        DodajTyp(t, 23, {.kod = s("NA"), .tabeleWierszy = {s("JBN21")}, .kodyWierszy = {pozycje("NA", "JBN21")}});
        DodajTyp(t, 24, {.kod = s("NB"), .tabeleWierszy = {s("JBN21B")}, .kodyWierszy = {pozycje("NB", "JBN21B")}});
        // N21 has the same main table and row tables as N, but reaches the rows through the part
        // codes: NA for JBN21 and NB for JBN21B.
        DodajTyp(t, 25, {.kod = s("N21"), .rodzina = s("N21"), .tabelaGlowna = s("MemN21"), .tabeleWierszy = {s("JBN21"), s("JBN21B")},
             .kodyWierszy = {pozycje("NA", "JBN21"), pozycje("NB", "JBN21B")}});
    }
}
