/*
 * Registers the sample data of Rb-ZN with the shared test tables: rows for the group sums, then
 * the window and the group sum, the packages, the archive members and the type declaration. Both
 * parts of this report share the table JBZN2, so the package and the type tell them apart by the
 * codes ZNZ and ZNN. Each block builds its own companion for the family "ZN2" and opens only the
 * namespace it needs, since short names such as S mean different types in them.
 */
#pragma once
// Rb-ZN in the tests that go over every type (support/PrzykladyTypow.h): its
// rows in the group sums.
// Then the tests' copies of their declarations, of which the engines' tests
// build their tables (przyklady-typow/KopieTypow.h).
#include "../../../support/PrzykladyTypow.h"
#include "../../przyklady-typow/KopieTypow.h"

inline void ZadeklarujPrzykladyZN2()
{
    using namespace przyklady_typow;
    // Both sample rows of the members are in JBZN2. Position 9 has ZF but no K_0 and does not
    // appear among the printed rows.
    Zadeklaruj({.kod = QStringLiteral("ZN"),
                .wierszeCzlonkow = {{"JBZN2", {{"ID_S_SPRPO", 5}, {"NAZWA", "Zobowiązania"}, {"K_0", "K"}, {"KO", "K"}}},
                                    {"JBZN2", {{"ID_S_SPRPO", 9}, {"NAZWA", "Inne"}, {"ZF", "K"}}}},
                .wierszeWydruku = {{"JBZN2", {{"ID_S_SPRPO", 5}, {"NAZWA", "Zobowiązania"}, {"K_0", "K"}}}}});
    // The tests' copies of the family's declarations (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::okno;
        using namespace kopie_typow::sumy;
        const Towarzysz t = TowarzyszRodziny("ZN2", __FILE__, __func__);
        DodajOkno(t, 19, typ("ZN", "BtnInpZN"));
        // One side is enough for both parts because they share the table; its rows are keyed by
        // ID_S_SPRPO alone, and the description is read from db.NAZWA.
        DodajSumeGrupowa(t, "ZN", S{.krok = S::Krok::Wiersze, .kolejnosc = 17, .plan = S::Plan::Symbol,
                                    .strony = {{.tabela = s("JBZN2"), .klucze = {{s("ID_S_SPRPO")}}, .kwoty = kwotyN(), .zOpisem = true,
                                                .opis = s("db.NAZWA")}}});
    }
    // Their packages (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::paczki;
        const Towarzysz t = TowarzyszRodziny("ZN2", __FILE__, __func__);
        // The two sections read the same table and the same columns. Only the pair in wartosci
        // separates them, PODTYPSPR being ZNZ for the first and ZNN for the second, and it must
        // agree with the dictionary named beside it.
        DodajPaczke(t, 5, "ZN", p("Rb-ZN", {"JBZN2"}, "",
                                  {.wiersze = O::Wiersze::ListaCzesci,
                                   .staryUklad = true,
                                   .sekcje = {S{.element = s("TytulyDluzne"), .tabela = s("JBZN2"), .kolumny = l({"Z", "K_0"}) + tytuly(),
                                                .slownik = s("ZNZ"), .wartosci = l({"PODTYPSPR", "ZNZ"})},
                                              S{.element = s("Naleznosci"), .tabela = s("JBZN2"), .kolumny = l({"Z", "K_0"}) + tytuly(),
                                                .slownik = s("ZNN"), .wartosci = l({"PODTYPSPR", "ZNN"})}},
                                   .uzupelnij = true}));
    }
    // Their archive members (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::archiwum;
        const Towarzysz t = TowarzyszRodziny("ZN2", __FILE__, __func__);
        // The range 361 to 377 begins right after the one of Rb-N, which ends at 360; moving
        // either bound has to respect the other.
        DodajCzlony(t, 11, "ZN", {{}, {}, {c("JBZN2", "ZN", "8", 11)}, L{.pozycje2010Od = 361, .pozycje2010Do = 377}, E::PoPozycjach, 2,
                                  A::Sprawozdan});
    }
    // Their declarations as the engines' tests declare them (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::typy;
        const Towarzysz t = TowarzyszRodziny("ZN2", __FILE__, __func__);
        // CZESC plays two roles in the type below: it is the plan key and the field filled from
        // VAL1 of the plan row.
        const auto kluczCzesci = kluczPola("CZESC");
        // One stored table feeds two tables in memory, MemZN2 and the additional MemZN2N. The row
        // codes therefore name JBZN2 twice, each time with the part's own code as the third
        // argument, while the copied tables list it once.
        DodajTyp(t, 9, {.kod = s("ZN"), .rodzina = s("ZN2"), .tabelaGlowna = s("MemZN2"), .tabeleWierszy = {s("JBZN2")},
             .kodyWierszy = {pozycje("ZNZ", "JBZN2", "ZNZ"), pozycje("ZNN", "JBZN2", "ZNN")},
             .tabeleDodatkowe = {s("MemZN2N")},
             .polaPlanu = {{s("CZESC"), OpisTypuSprawozdania::PolePlanu::Z::VAL1}}, .zrodlaWeryfikacji = zrodla({{"ZN2", "MemZN2"}, {"ZN2N", "MemZN2N"}}),
             .symbol = s("Rb-ZN"), .tytul = s("Rb-ZN Sprawozdanie o stanie zobowiązań oraz należności Skarbu Państwa"),
             .tabeleKopii = {{s("JBZN2")}}, .kluczPlanu = kluczCzesci, .plan = OpisTypuSprawozdania::Plan::CzescBudzetu});
    }
}
