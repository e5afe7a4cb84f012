/*
 * Registers the liabilities type Z and the receivables type N of family ZN with the tests that go
 * over every report type. One function does it all: sample rows and a column code go to
 * Zadeklaruj, then separate blocks add the copies of the window, group sums, packages, archive
 * members and type declarations. Each block keeps its using directives to itself, so the helper
 * names of one part do not mix with those of another. The copies are written out by hand here, so
 * a change in the family's declarations has to be repeated in the matching block.
 */
#pragma once
// Rb-Z in the tests that go over every type (support/PrzykladyTypow.h): its
// rows in the group sums and the code of a new row of its grid.
// Then the tests' copies of their declarations, of which the engines' tests
// build their tables (przyklady-typow/KopieTypow.h).
#include "../../../support/PrzykladyTypow.h"
#include "../../przyklady-typow/KopieTypow.h"

// Including the header registers nothing; the function has to be called. It is inline because it
// is defined in a header that more than one source file may include.
inline void ZadeklarujPrzykladyZN()
{
    using namespace przyklady_typow;
    // JBZ2 appears twice among the members' rows as two separate entries with no column in common.
    Zadeklaruj({.kod = QStringLiteral("Z"),
                .wierszeCzlonkow = {{"JBZ2", {{"E", "K"}, {"E11", "K"}, {"F2", "K"}, {"F8R", "K"}, {"F7", "K"}}},
                                    {"JBZ2KP", {{"KPB", "K"}, {"KP_C1", "K"}}},
                                    {"JBZ2", {{"E42ZF", "K"}, {"F12I", "K"}}}},
                .wierszeWydruku = {{"JBZ2", {{"E", "K"}, {"F2", "K"}}}, {"JBZ2KP", {{"KPB", "K"}}}},
                .kodyKolumn = {{"ExRxDBGrid1", "NUMER", "4"}}});
    // The tests' copies of the family's declarations (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::okno;
        using namespace kopie_typow::sumy;
        // __FILE__ and __func__ expand where they are written, so they name this header and this
        // function. Moved into the helper, they would name the helper instead.
        const Towarzysz t = TowarzyszRodziny("ZN", __FILE__, __func__);
        DodajOkno(t, 3, pole(typ("Z", "BtnInpZ"), "chbZobowiazan", "zobowiązania", 3));
        DodajSumeGrupowa(t, "Z", dwaArkusze(tytuly(krok(S::Krok::BlokiKolumn, 15),
                                                   {"Zobowiązania wg tytułów dłużnych", "Poręczenia i gwarancje", "Kredyty i pożyczki"})));
    }
    // Their packages (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::paczki;
        const Towarzysz t = TowarzyszRodziny("ZN", __FILE__, __func__);
        // The package has five tables; the units list JBZ2JEDNOSTKI, which the type declares as
        // well, is not among them.
        DodajPaczke(t, 4, "Z", p("Rb-Z", {"JBZ2", "JBZ2KZ", "JBZ2ZB", "JBZ2KP", "JBZ2PW"}, "",
                                 {.wiersze = O::Wiersze::Zobowiazania, .staryUklad = true, .informacje = O::Informacje::UwagaRaportu}));
    }
    // Their archive members (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::archiwum;
        const Towarzysz t = TowarzyszRodziny("ZN", __FILE__, __func__);
        // Rb-Z's annexes of 2005, in the reports' own archive only.
        auto z2005 = [](C c) {
            // The parameter is a copy, so only the returned value is limited to 2005 and later and
            // to the own archive.
            c.od = QDate(2005, 1, 1);
            c.tylkoWlasne = true;
            return c;
        };
        // The units list is kept in a variable because it needs one more limit than the other
        // annexes of 2005: the annual reports only.
        C jednostki = z2005(c("JBZ2JEDNOSTKI", "ZJEDNOSTKI", "JBZ2Jednostki.dbf", 13));
        jednostki.tylkoRoczne = true;
        const QVector<C> z{c("JBZ2", "Z", "Z", 4),
                           c("JBZ2KZ", "ZKZ", "K", 5),
                           c("JBZ2PW", "ZPW", "A", 15),
                           z2005(c("JBZ2KP", "ZKP", "E", 12, "KPB")),
                           jednostki,
                           z2005(c("JBZ2ZB", "ZZB", "L", 14, "ZBAN"))};
        // Names four of the five annexes; ZJEDNOSTKI is left out.
        const QStringList zalacznikiZ{"ZKZ", "ZPW", "ZKP", "ZZB"};
        const char *opisZ = "  Sprawozdanie: o zobowiązaniach JB ";
        // Z is declared twice with the same members, once up to 2007 and once from 2008.
        // Receivables get only the earlier period.
        DodajCzlony(t, 12, "Z", {{}, do2007(), z, L{}, E::Sprawozdania, 3, A::Sprawozdan, false, opisZ, zalacznikiZ});
        DodajCzlony(t, 13, "Z", {od2008(), {}, z, L{}, E::Sprawozdania, 3, A::Sprawozdan, false, opisZ, zalacznikiZ});
        DodajCzlony(t, 14, "N", {{}, do2007(), {c("JBN2", "N", "N", 16)}, L{.zalaczniki = L::Zalaczniki::PoRaporcie}, E::Sprawozdania, 4,
                                 A::Sprawozdan, false, opisN()});
    }
    // Their declarations as the engines' tests declare them (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::typy;
        const Towarzysz t = TowarzyszRodziny("ZN", __FILE__, __func__);
        // One set of verification sources serves both types, so it names the tables of Z and of N.
        const Z zn = zrodla({{"Z2", "MemZ2"}, {"Z2KP", "MemZ2KP"}, {"N2", "MemN2"}});
        // The local date hides the function of the same name from here on, hence the qualified
        // call.
        const QDate do2007 = archiwum::do2007();
        // The import's check for two rows of one report: also over the whole buffer.
        const auto podwojneZBuforem = OpisTypuSprawozdania::PodwojneWiersze::ZBuforem;
        // Each of the six row tables has to have its code in kodyWierszy. The order differs
        // between the lists, so compare them by name when changing one.
        DodajTyp(t, 6, {.kod = s("Z"), .rodzina = s("ZN"), .tabelaGlowna = s("MemZ2"),
             .tabeleWierszy = {s("JBZ2"), s("JBZ2KZ"), s("JBZ2JEDNOSTKI"), s("JBZ2PW"), s("JBZ2KP"), s("JBZ2ZB")},
             .kodyWierszy = {kod("Z", "JBZ2"), kod("ZKZ", "JBZ2KZ"), kod("ZPW", "JBZ2PW"), kod("ZKP", "JBZ2KP"),
                             kod("ZJEDNOSTKI", "JBZ2JEDNOSTKI"), kod("ZZB", "JBZ2ZB")},
             .tabeleDodatkowe = {s("MemZ2KZ"), s("MemZ2PW"), s("MemZ2KP"), s("MemZ2ZB")}, .zrodlaWeryfikacji = zn,
             .zrodloWierszy = s("Z2"),
             .zrodlaZapisanych = {{.zrodla = {s("Z2")}, .tabela = s("JBZ2")}, {.zrodla = {s("Z2KP")}, .tabela = s("JBZ2KP")}}, .symbol = s("Rb-Z"), .symbolNaWydruk = s("Rb-Z"),
             .tytul = s("Sprawozdanie o stanie zobowiązań wg tytułów dłużnych oraz gwarancji i poręczeń"),
             .podwojneWiersze = podwojneZBuforem, .prefiksBleduImportu = s("BŁĄD! Spr. o zobowiąz."),
             .tabeleKopii = {{s("JBZ2"), true}, {s("JBZ2KZ")}, {s("JBZ2PW")}, {s("JBZ2KP")}, {s("JBZ2ZB")}, {s("JBZ2JEDNOSTKI")}}, .numerZnacznika = 4});
        // The end date limits this type to periods up to 2007. The field is spelled do_ because do
        // is a C++ keyword.
        DodajTyp(t, 7, {.kod = s("N"), .do_ = do2007, .rodzina = s("ZN"), .tabelaGlowna = s("MemN2"), .tabeleWierszy = {s("JBN2")},
             .zrodlaWeryfikacji = zn, .zrodloWierszy = s("N2"), .zrodlaZapisanych = {{.zrodla = {s("N2")}, .tabela = s("JBN2")}}, .symbol = s("Rb-N"), .symbolNaWydruk = s("Rb-N"),
             .tytul = s("Sprawozdanie o stanie należności wg tytułów"),
             .podwojneWiersze = podwojneZBuforem, .prefiksBleduImportu = s("BŁĄD! Spr. o stanie należności"),
             .tabeleKopii = {{s("JBN2"), true}}, .numerZnacznika = 7});
    }
}
