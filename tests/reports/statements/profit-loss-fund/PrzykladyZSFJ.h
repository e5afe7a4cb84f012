/*
 * Feeds the data of two report types, ZS and FJ, into the registries that the tests over all types
 * read. One function does it all: it first declares sample rows for the group sums and the
 * printout, then adds window, group sum, package, archive and type declarations in separate
 * blocks. The blocks share no variables, and each makes its own pair of companions, t for ZS and
 * fj for FJ. The table names JBZS and JBFJ tie the blocks together, so a change to one has to be
 * carried through all of them.
 */
#pragma once
// The profit and loss account (ZS) and the fund statement (FJ) in the tests
// that go over every type (support/PrzykladyTypow.h): their rows in the group
// sums and the names of a new row of the fund statement's grids.
// Then the tests' copies of their declarations, of which the engines' tests
// build their tables (przyklady-typow/KopieTypow.h).
#include "../../../support/PrzykladyTypow.h"
#include "../../przyklady-typow/KopieTypow.h"

// Inline, so that the header can be included in several source files without duplicate
// definitions.
inline void ZadeklarujPrzykladyZSFJ()
{
    using namespace przyklady_typow;
    // The two member rows fill different amount columns, PREV at position 5 and CURR at position
    // 8, and KOLEJ goes from 1 to 3. Designated initializers must follow the order of the struct's
    // fields, and those left out keep their defaults.
    Zadeklaruj({.kod = QStringLiteral("ZS"),
                .wierszeCzlonkow = {{"JBZS", {{"ID_S_SPRPO", 5}, {"NAZWA", "Przychody netto"}, {"PREV", "K"}, {"KOLEJ", 1}}},
                                    {"JBZS", {{"ID_S_SPRPO", 8}, {"NAZWA", "Koszty"}, {"CURR", "K"}, {"KOLEJ", 3}}}},
                .wierszeWydruku = {{"JBZS", {{"ID_S_SPRPO", 5}, {"NAZWA", "Przychody netto"}, {"PREV", "K"}, {"KOLEJ", 1}}}}});
    // Unlike ZS, this type also names column values: a new row in either of the grids GridFJZI and
    // GridFJSI gets "Darowizna" as its NAZWA.
    Zadeklaruj({.kod = QStringLiteral("FJ"),
                .wierszeCzlonkow = {{"JBFJ", {{"ID_S_SPRPO", 5}, {"NAZWA", "Fundusz na początek"}, {"PREV", "K"}, {"CURR", "K"}, {"KOLEJ", 1}}},
                                    {"JBFJ", {{"ID_S_SPRPO", 7}, {"NAZWA", "Zwiększenia"}, {"CURR", "K"}, {"KOLEJ", 2}}}},
                .wierszeWydruku = {{"JBFJ", {{"ID_S_SPRPO", 5}, {"NAZWA", "Fundusz na początek"}, {"PREV", "K"}, {"KOLEJ", 1}}}},
                .kodyKolumn = {{"GridFJZI", "NAZWA", "Darowizna"}, {"GridFJSI", "NAZWA", "Darowizna"}}});
    // The tests' copies of the family's declarations (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::okno;
        using namespace kopie_typow::sumy;
        // __FILE__ and __func__ are expanded here, so the companion is tied to this header and
        // this function.
        const Towarzysz t = TowarzyszRodziny("ZS", __FILE__, __func__);
        const Towarzysz fj = TowarzyszRodziny("FJ", __FILE__, __func__);
        // The number belongs to one kind of declaration and does not carry over: ZS has 24 here,
        // 14 as a group sum, 15 as a package, 25 in the archive and 29 as a type.
        DodajOkno(t, 24, typ("ZS", "BtnInpZS"));
        DodajOkno(fj, 25, typ("FJ", "BtnInpFJ"));
        DodajSumeGrupowa(fj, "FJ", pozycje(13, "JBFJ", kwoty({"PREV", "CURR"})));
        DodajSumeGrupowa(t, "ZS", pozycje(14, "JBZS", kwoty({"PREV", "CURR"})));
    }
    // Their packages (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::paczki;
        const Towarzysz t = TowarzyszRodziny("ZS", __FILE__, __func__);
        const Towarzysz fj = TowarzyszRodziny("FJ", __FILE__, __func__);
        // The fund's package differs from the one for ZS in setting staryUklad and slownikRodzajow
        // and in passing an empty third argument where ZS passes "RZ".
        DodajPaczke(fj, 7, "FJ", p("F-Zzf", {"JBFJ"}, "",
                                   {.wiersze = O::Wiersze::Lista,
                                    .staryUklad = true,
                                    .sekcje = {S{.element = s("Pozycje"), .tabela = s("JBFJ"), .kolumny = wynik(), .slownik = s("FJ")}},
                                    .etykieta = O::Etykieta::Fundusz,
                                    .slownikRodzajow = true}));
        DodajPaczke(t, 15, "ZS", p("F-Rzs", {"JBZS"}, "RZ",
                                   {.wiersze = O::Wiersze::Lista,
                                    .sekcje = {S{.element = s("Pozycje"), .tabela = s("JBZS"), .kolumny = wynik(), .slownik = s("ZS")}},
                                    .etykieta = O::Etykieta::Wynik}));
    }
    // Their archive members (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::archiwum;
        const Towarzysz t = TowarzyszRodziny("ZS", __FILE__, __func__);
        const Towarzysz fj = TowarzyszRodziny("FJ", __FILE__, __func__);
        // The remarks go into the archive beside the type's own row table, in both declarations.
        DodajCzlony(t, 25, "ZS", {{}, {}, {c("JBZS", "ZS", "2", 4), uwagi()}, L{}, E::Sprawozdania, 9, A::Bilansowe});
        DodajCzlony(fj, 26, "FJ", {{}, {}, {c("JBFJ", "FJ", "3", 5), uwagi()}, L{}, E::Sprawozdania, 10, A::Bilansowe});
    }
    // Their declarations as the engines' tests declare them (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::typy;
        // In this block pozycje takes a type code and a table, while in the group sums it takes a
        // number, a table and amounts; the separate scopes keep the two apart.
        const Towarzysz t = TowarzyszRodziny("ZS", __FILE__, __func__);
        const Towarzysz fj = TowarzyszRodziny("FJ", __FILE__, __func__);
        // JBZS appears as row table, as source of the row codes and as copied table; the three
        // must agree.
        DodajTyp(t, 29, {.kod = s("ZS"), .rodzina = s("ZS"), .tabelaGlowna = s("MemZS"), .tabeleWierszy = {s("JBZS")},
             .kodyWierszy = {pozycje("ZS", "JBZS")}, .weryfikacjaCalosci = true, .symbol = s("Rachunek zysków i strat"),
             .tytul = s("Rachunek zysków i strat"), .edytowalnyWZamknietejJednostce = true,
             .tabeleKopii = {{s("JBZS")}},
             .zestawienieWeryfikacji = {2, s(" &Rachunek zysków i strat "), s("Rachunki zysków i strat jednostek")}});
        DodajTyp(fj, 30, {.kod = s("FJ"), .rodzina = s("FJ"), .tabelaGlowna = s("MemFJ"), .tabeleWierszy = {s("JBFJ")},
             .kodyWierszy = {pozycje("FJ", "JBFJ")}, .weryfikacjaCalosci = true,
             .symbol = s("Zestawienie zmian w funduszu jednostki"), .tytul = s("Zmiany w funduszu jednostki"),
             .edytowalnyWZamknietejJednostce = true,
             .tabeleKopii = {{s("JBFJ")}},
             .zestawienieWeryfikacji = {3, s(" Zmiany w &funduszu jednostki "), s("Zmiany w funduszu jednostek")}});
    }
}
