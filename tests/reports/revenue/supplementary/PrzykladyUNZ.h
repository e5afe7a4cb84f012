/*
 * Puts the two report types UN and UZ into the tables that the shared tests go through, by way of
 * one inline function. It first registers sample rows with Zadeklaruj, then adds windows and group
 * sums, packages, archive members and type declarations. These later groups sit in scopes of their
 * own because their namespaces reuse short names: S takes .krok and .strony among the sums, but
 * .element and .tabela among the packages. The values are literals, so a change in the program's
 * own declarations does not reach them.
 */
#pragma once
// Rb-UN and Rb-UZ in the tests that go over every type
// (support/PrzykladyTypow.h): their rows in the group sums.
// Then the tests' copies of their declarations, of which the engines' tests
// build their tables (przyklady-typow/KopieTypow.h).
#include "../../../support/PrzykladyTypow.h"
#include "../../przyklady-typow/KopieTypow.h"

inline void ZadeklarujPrzykladyUNZ()
{
    using namespace przyklady_typow;
    // The two lists differ on purpose: A01 stands in both, B02 among the members' rows alone.
    // Designated initializers must follow the order of the struct's fields, so a further field
    // goes into its place, not simply at the end.
    Zadeklaruj({.kod = QStringLiteral("UN"),
                .wierszeCzlonkow = {{"JBUN", {{"KOD", "A01"}, {"NAZWA", "Należności"}, {"KWOTA1", "K"}, {"KOLEJ", 1}}},
                                    {"JBUN", {{"KOD", "B02"}, {"NAZWA", "Inne należności"}, {"KWOTA1", "K"}, {"KOLEJ", 2}}}},
                .wierszeWydruku = {{"JBUN", {{"KOD", "A01"}, {"NAZWA", "Należności"}, {"KWOTA1", "K"}, {"KOLEJ", 1}}}}});
    // The print rows are not a copy of the members' rows. B01 loses its KWOTA7, C01 carries its
    // amount in KWOTA1 instead of KWOTA4, and D01, named as lying outside the pages, has no print
    // row.
    Zadeklaruj({.kod = QStringLiteral("UZ"),
                .wierszeCzlonkow = {{"JBUZ", {{"KOD", "A01"}, {"NAZWA", "Papiery"}, {"KWOTA1", "K"}, {"KOLEJ", 1}}},
                                    {"JBUZ", {{"KOD", "B01"}, {"NAZWA", "Kredyty"}, {"KWOTA1", "K"}, {"KWOTA7", "K"}, {"KOLEJ", 2}}},
                                    {"JBUZ", {{"KOD", "C01"}, {"NAZWA", "Do roku"}, {"KWOTA4", "K"}, {"KOLEJ", 3}}},
                                    {"JBUZ", {{"KOD", "D01"}, {"NAZWA", "Poza stronami"}, {"KWOTA1", "K"}, {"KOLEJ", 4}}}},
                .wierszeWydruku = {{"JBUZ", {{"KOD", "A01"}, {"NAZWA", "Papiery"}, {"KWOTA1", "K"}, {"KOLEJ", 1}}},
                                   {"JBUZ", {{"KOD", "B01"}, {"NAZWA", "Kredyty"}, {"KWOTA1", "K"}, {"KOLEJ", 2}}},
                                   {"JBUZ", {{"KOD", "C01"}, {"NAZWA", "Do roku"}, {"KWOTA1", "K"}, {"KOLEJ", 3}}}}});
    // The tests' copies of the family's declarations (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::okno;
        using namespace kopie_typow::sumy;
        // __FILE__ and __func__ have to be written here, since inside a helper they would name the
        // helper's own file and function.
        const Towarzysz t = TowarzyszRodziny("UNZ", __FILE__, __func__);
        DodajOkno(t, 9, typ("UN", "klawiszRbUN"));
        DodajOkno(t, 10, typ("UZ", "klawiszRbUZ"));
        // UN has a single page over JBUN, keyed by KOD and with KWOTA1 as its one amount. The
        // description and the order come from NAZWA and KOLEJ, both written with the db. prefix.
        DodajSumeGrupowa(t, "UN", S{.krok = S::Krok::Wiersze, .kolejnosc = 18,
                                    .strony = {{.tabela = s("JBUN"), .klucze = {{s("KOD"), 5}}, .kwoty = kwoty({"KWOTA1"}), .zOpisem = true,
                                                .opis = s("db.NAZWA"), .porzadek = s("db.KOLEJ")}}});
        // Three titles, for pages A, B and C. The B title is two adjacent literals that the
        // language joins into one; a comma between them would make a fourth title and move C
        // along.
        DodajSumeGrupowa(t, "UZ", tytuly(krok(S::Krok::Sekcje, 19),
                                         {"A. Zobowiązania z tytułu papierów wartościowych wg wartości księgowej",
                                          "B. Struktura walutowa zobowiązań z tytułu zaciągniętych kredytów, pożyczek oraz wyemitowanych "
                                          "papierów wartościowych wg w. nominalnej",
                                          "C. wg terminu zapadalności - stan na koniec okresu sprawozdawczego (wg w. nominalnej)"}));
    }
    // Their packages (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::paczki;
        const Towarzysz t = TowarzyszRodziny("UNZ", __FILE__, __func__);
        // A flat list of pairs, a name and then its column: KWL with KWOTA1, K01 with KWOTA2, and
        // so on up to Uwagi with UWAGI. Entries are added or removed two at a time, or the later
        // pairs shift. The four StrukturaTerminowa sections share it.
        const QStringList terminowa = l({"KWL", "KWOTA1", "K01", "KWOTA2", "K15", "KWOTA3", "KP5", "KWOTA4", "Uwagi", "UWAGI"});
        // All six sections read the same table JBUZ, so a column's meaning depends on the section:
        // KWOTA4 goes out as USD in StrukturaWalutowa but as KP5 in the StrukturaTerminowa ones.
        // TytulyDluzne names no columns of its own.
        DodajPaczke(t, 10, "UZ", p("Rb-UZ", {"JBUZ"}, "",
                                   {.wiersze = O::Wiersze::Kody,
                                    .staryUklad = true,
                                    .sekcje = {S{.element = s("TytulyDluzne"), .tabela = s("JBUZ")},
                                               S{.element = s("StrukturaWalutowa"), .tabela = s("JBUZ"),
                                                 .kolumny = l({"O", "KWOTA1", "PLZ", "KWOTA2", "EUR", "KWOTA3", "USD", "KWOTA4", "CHF",
                                                               "KWOTA5", "PWA", "KWOTA6", "PWASA", "KWOTA7", "Uwagi", "UWAGI"})},
                                               S{.element = s("StrukturaTerminowaC1"), .tabela = s("JBUZ"), .kolumny = terminowa},
                                               S{.element = s("StrukturaTerminowaC2"), .tabela = s("JBUZ"), .kolumny = terminowa},
                                               S{.element = s("StrukturaTerminowaC3"), .tabela = s("JBUZ"), .kolumny = terminowa},
                                               S{.element = s("StrukturaTerminowaC4"), .tabela = s("JBUZ"), .kolumny = terminowa}},
                                    .informacje = O::Informacje::UwagiKodow}));
        // UN comes after UZ here, 11 against 10, while the windows, sums, archive members and
        // types put UN first.
        DodajPaczke(t, 11, "UN", p("Rb-UN", {"JBUN"}, "",
                                   {.wiersze = O::Wiersze::Kody,
                                    .staryUklad = true,
                                    .sekcje = {S{.element = s("Naleznosci"), .tabela = s("JBUN")}},
                                    .informacje = O::Informacje::UwagiKodow}));
    }
    // Their archive members (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::archiwum;
        const Towarzysz t = TowarzyszRodziny("UNZ", __FILE__, __func__);
        // The 9 appears twice, as the argument of DodajCzlony and inside c(), and UZ repeats its
        // 10 in the same way.
        DodajCzlony(t, 9, "UN", {{}, {}, {c("JBUN", "UN", "6", 9)}, L{}, E::Sprawozdania, 12, A::Sprawozdan});
        DodajCzlony(t, 10, "UZ", {{}, {}, {c("JBUZ", "UZ", "7", 10)}, L{}, E::Sprawozdania, 13, A::Sprawozdan});
    }
    // Their declarations as the engines' tests declare them (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::typy;
        const Towarzysz t = TowarzyszRodziny("UNZ", __FILE__, __func__);
        // Both types name MemUNZ as their main table and UNZ as their family, so they are told
        // apart by kod and by the row table, JBUN or JBUZ. The row table is given three times, for
        // the rows, their codes and the copies, and the three have to agree.
        DodajTyp(t, 14, {.kod = s("UN"), .rodzina = s("UNZ"), .tabelaGlowna = s("MemUNZ"), .tabeleWierszy = {s("JBUN")}, .kodyWierszy = {pozycje("UN", "JBUN")}, .pierwszaLp = 2,
             .weryfikacjaCalosci = true, .symbol = s("Rb-UN"), .tytul = s("Sprawozdanie uzupełniające o stanie należności"),
             .tabeleKopii = {{s("JBUN")}}});
        DodajTyp(t, 15, {.kod = s("UZ"), .rodzina = s("UNZ"), .tabelaGlowna = s("MemUNZ"), .tabeleWierszy = {s("JBUZ")}, .kodyWierszy = {pozycje("UZ", "JBUZ")},
             .pierwszaLp = 2,
             .weryfikacjaCalosci = true, .symbol = s("Rb-UZ"),
             .tytul = s("Sprawozdanie uzupełniające o stanie zobowiązań wg tytułów dłużnych"), .tabeleKopii = {{s("JBUZ")}}});
    }
}
