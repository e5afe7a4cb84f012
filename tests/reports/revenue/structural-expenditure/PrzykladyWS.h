/*
 * Gathers what the tests need to know about the WS report in one inline function. It first passes
 * sample rows to Zadeklaruj, then adds WS to four groups of test tables: windows and group sums,
 * packages, archive members and type descriptions. Each group sits in its own block, because the
 * helpers come from different namespaces and a name such as pozycje is called with different
 * arguments in two of them.
 */
#pragma once
// Rb-WS in the tests that go over every type (support/PrzykladyTypow.h):
// its rows in the group sums.
// Then the tests' copies of their declarations, of which the engines' tests
// build their tables (przyklady-typow/KopieTypow.h).
#include "../../../support/PrzykladyTypow.h"
#include "../../przyklady-typow/KopieTypow.h"

inline void ZadeklarujPrzykladyWS()
{
    using namespace przyklady_typow;
    // Position 5 has KOLEJ 2 among the member rows but 1 in the printout, so the two row sets are
    // not interchangeable. The member rows also stand in the reverse of their KOLEJ order.
    Zadeklaruj({.kod = QStringLiteral("WS"),
                .wierszeCzlonkow = {{"JBWS", {{"ID_S_SPRPO", 5}, {"NAZWA", "Wydatki strukturalne"}, {"CURR", "K"}, {"KOLEJ", 2}}},
                                    {"JBWS", {{"ID_S_SPRPO", 6}, {"NAZWA", "Inne"}, {"CURR", "K"}, {"KOLEJ", 1}}}},
                .wierszeWydruku = {{"JBWS", {{"ID_S_SPRPO", 5}, {"NAZWA", "Wydatki strukturalne"}, {"CURR", "K"}, {"KOLEJ", 1}}}}});
    // The tests' copies of the family's declarations (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::okno;
        using namespace kopie_typow::sumy;
        // __FILE__ and __func__ expand where they are written, so the call has to stay in this
        // function to carry its name; moved into a shared helper, it would pass the helper's.
        const Towarzysz t = TowarzyszRodziny("WS", __FILE__, __func__);
        DodajOkno(t, 7, okres(typ("WS", "btnInpWS"), {}, QDate(2017, 11, 30)));
        DodajSumeGrupowa(t, "WS", pozycje(10, "JBWS", kwoty({"CURR"})));
    }
    // Their packages (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::paczki;
        const Towarzysz t = TowarzyszRodziny("WS", __FILE__, __func__);
        // Designated initialisers must keep the order in which the members are declared, here and
        // in the nested S.
        DodajPaczke(t, 9, "WS", p("Rb-WS", {"JBWS"}, "",
                                  {.wiersze = O::Wiersze::Lista,
                                   .staryUklad = true,
                                   .sekcje = {S{.element = s("Pozycje"), .tabela = s("JBWS"), .kolumny = wynik(), .slownik = s("WS")}},
                                   .etykieta = O::Etykieta::Poczatek}));
    }
    // Their archive members (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::archiwum;
        const Towarzysz t = TowarzyszRodziny("WS", __FILE__, __func__);
        // These values are positional: the empty braces and L{} hold the places of groups WS
        // leaves empty, so dropping one would shift the rest.
        DodajCzlony(t, 7, "WS", {{}, {}, {c("JBWS", "WS", "4", 8)}, L{}, E::Sprawozdania, 11, A::Sprawozdan});
    }
    // Their declarations as the engines' tests declare them (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::typy;
        const Towarzysz t = TowarzyszRodziny("WS", __FILE__, __func__);
        DodajTyp(t, 12, {.kod = s("WS"), .rodzina = s("WS"), .tabelaGlowna = s("MemWS"), .tabeleWierszy = {s("JBWS")}, .kodyWierszy = {pozycje("WS", "JBWS")},
             .weryfikacjaCalosci = true, .symbol = s("Rb-WS"), .symbol2010 = s("Rb-WSa"),
             .tytul = s("Sprawozdanie o wydatkach strukturalnych"),
             .parametrStaly = [](const QDate &k) {
                 // The label depends on the date passed in: 1 January 2014 gives the
                 // "skonsolidowanym zbiorczym" wording, while 31 December 2013 or an invalid date
                 // gives "łącznym".
                 return OpisTypuSprawozdania::ParametrStaly{
                     QStringLiteral("ILOSC_JEDNOSTEK_SPRAWOZDANIA"),
                     k.isValid() && k >= QDate(2014, 1, 1)
                         ? QStringLiteral("Liczba sprawozdań jednostkowych objętych sprawozdaniem skonsolidowanym zbiorczym")
                         : QStringLiteral("Liczba sprawozdań jednostkowych objętych sprawozdaniem łącznym")};
             }, .tabeleKopii = {{s("JBWS")}}});
    }
}
