/*
 * Registers, through one function that returns nothing, what the tests need to know about the
 * types D, W and F. Example rows and grid codes of D and W go in first, then four separate blocks
 * add windows and group sums, packages, archive members and type declarations. The blocks share no
 * variables, but they name the same tables and amount fields, so a column added to JBD2 or JBW2
 * usually has to be entered in several of them. F has no example rows, window or group sum here,
 * only a package, an archive member and a type.
 */
#pragma once
// Rb-27S (D) and Rb-28S (W) in the tests that go over every type
// (support/PrzykladyTypow.h): their rows in the group sums and the codes of
// a new row of their grids.
// Then the tests' copies of their declarations, of which the engines' tests
// build their tables (przyklady-typow/KopieTypow.h).
#include "../../../support/PrzykladyTypow.h"
#include "../../przyklady-typow/KopieTypow.h"

// Each block opens its own namespaces, so their short helper names stay inside its braces and
// cannot clash with those of the next block. The function is inline because its body stands in a
// header that more than one test source may include.
inline void ZadeklarujPrzykladyDW()
{
    using namespace przyklady_typow;
    // The classification shared by the example rows. A chapter begins with its division's three
    // digits (80101 under 801), and the replacement 80104 used below keeps to that.
    const QVariantMap k{{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "083"}, {"PAR4", "0"}};
    // Detail rows start from this map; the rows with STATUS 1 start from k instead, as stored sum
    // rows carry that value.
    const QVariantMap s0 = zPolami(k, {{"STATUS", "0"}});
    // The first three rows differ in chapter or paragraph and between them fill R11Z, R11R and R8,
    // so different amount columns are touched. In kodyNowegoWiersza every code ends with a tab,
    // the last one too: 801 and 80101 form the first text, 083 and 0 the second. The same four
    // codes are repeated by column in kodyKolumn, so change both together.
    Zadeklaruj({.kod = QStringLiteral("D"),
                .wierszeCzlonkow = {{"JBD2", zPolami(s0, {{"R1", "K"}, {"R2", "K"}, {"R11Z", "K"}})},
                                    {"JBD2", zPolami(s0, {{"ROZDZIAL", "80104"}, {"R1", "K"}, {"R2", "K"}, {"R11R", "K"}})},
                                    {"JBD2", zPolami(s0, {{"PAR", "069"}, {"PAR4", "1"}, {"R1", "K"}, {"R8", "K"}})},
                                    {"JBD2", zPolami(k, {{"STATUS", "1"}, {"R1", "K"}})}},
                .wierszeWydruku = {{"JBD2", zPolami(s0, {{"R1", "K"}})}},
                .kodyNowegoWiersza = {{"GridD", "801\t80101\t", "083\t0\t"}},
                .kodyKolumn = {{"GridD", "DZIAL", "801"}, {"GridD", "ROZDZIAL", "80101"}, {"GridD", "PAR", "083"},
                               {"GridD", "PAR4", "0"}}});
    // The grid's new row has paragraph 401, not the 083 of the shared map, and it is written both
    // in kodyNowegoWiersza and in kodyKolumn.
    Zadeklaruj({.kod = QStringLiteral("W"),
                .wierszeCzlonkow = {{"JBW2", zPolami(s0, {{"R1", "K"}, {"R4", "K"}, {"R14", "K"}})},
                                    {"JBW2", zPolami(s0, {{"ROZDZIAL", "80104"}, {"PAR", "401"}, {"R1", "K"}, {"R9", "K"}})},
                                    {"JBW2", zPolami(s0, {{"PAR", "421"}, {"R1", "K"}, {"R4", "K"}})},
                                    {"JBW2", zPolami(k, {{"STATUS", "1"}, {"R1", "K"}})}},
                .wierszeWydruku = {{"JBW2", zPolami(s0, {{"R1", "K"}})}},
                .kodyNowegoWiersza = {{"GridW", "801\t80101\t", "401\t0\t"}},
                .kodyKolumn = {{"GridW", "DZIAL", "801"}, {"GridW", "ROZDZIAL", "80101"}, {"GridW", "PAR", "401"},
                               {"GridW", "PAR4", "0"}}});
    // The tests' copies of the family's declarations (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::okno;
        using namespace kopie_typow::sumy;
        // __FILE__ and __func__ are expanded here, so they name this header and this function;
        // moved into a helper they would name the helper.
        const Towarzysz t = TowarzyszRodziny("DW", __FILE__, __func__);
        DodajOkno(t, 1, pole(typ("D", "BtnInpD"), "chbDochody", "dochody", 1));
        DodajOkno(t, 2, pole(typ("W", "BtnInpW"), "chbWydatki", "wydatki", 2));
        // R9 and R10 stand between R4 and R5, as in the other amount lists of D. R11 is left out
        // here, while the archive and type lists below have it beside R11Z and R11R.
        DodajSumeGrupowa(t, "D", czesci(1, "RB27s - Dochody", "JBD2", kwoty({"R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7", "R8", "R11Z", "R11R"})));
        DodajSumeGrupowa(t, "W", czesci(2, "RB28 - Wydatki", "JBW2", kwoty({"R1", "R10", "R4", "R11", "R12U", "R12B", "R14", "R9"})));
    }
    // Their packages (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::paczki;
        const Towarzysz t = TowarzyszRodziny("DW", __FILE__, __func__);
        // The column list alternates an element name with its field, so PL goes with R1 and ZA
        // with R10; one text left out would shift every later pair. W is number 1 here but 2 among
        // the windows, so numbers cannot be carried from block to block.
        DodajPaczke(t, 1, "W", p("Rb-28s", {"JBW2"}, "",
                                 {.staryUklad = true,
                                  .sekcje = {S{.element = s("Pozycje"), .tabela = s("JBW2"),
                                               .kolumny = l({"Dzial", "DZIAL", "Rozdzial", "ROZDZIAL", "Grupa", "KOD_GRPAR", "Paragraf",
                                                             "PAR", "P4", "Par4", "PL", "R1", "ZA", "R10", "WW", "R4", "ZO", "R11", "WN",
                                                             "R9", "LU", "R12U", "RB", "R12B", "WFS", "R14", "Uwagi", "UWAGI"}),
                                               .dataSprawozdania = s("DAT_SKW")}},
                                  .informacje = O::Informacje::Brak}));
        // The same field can have another element name than in W: R4 is DW here and WW there, R9
        // is DO here and WN there.
        DodajPaczke(t, 2, "D", p("Rb-27s", {"JBD2"}, "",
                                 {.staryUklad = true,
                                  .sekcje = {S{.element = s("Pozycje"), .tabela = s("JBD2"),
                                               .kolumny = l({"Dzial", "DZIAL", "Rozdzial", "ROZDZIAL", "Paragraf", "PAR", "P4", "Par4",
                                                             "PL", "R1", "NA", "R2", "PO", "R3", "DW", "R4", "DO", "R9", "NO", "R10",
                                                             "NZ", "R5", "NP", "R6", "SO", "R7", "SU", "R8", "UZ", "R11Z", "OT", "R11R",
                                                             "Uwagi", "UWAGI"})}},
                                  .informacje = O::Informacje::Brak}));
        DodajPaczke(t, 8, "F", p("Rb-NDS", {"JBF2"}, "", {.wiersze = O::Wiersze::WierszNadwyzki, .staryUklad = true}));
    }
    // Their archive members (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::archiwum;
        const Towarzysz t = TowarzyszRodziny("DW", __FILE__, __func__);
        // The revenue and expenditure rows: the amounts of 2010 an older member
        // lacks as 0 (and asked about from 2010's last quarter), the paragraph split
        // back on the paragraph rows.
        const auto wDW = [](const QStringList &dawne, const QStringList &struktura) {
            // The list dawne feeds both the corrections and the list of corrected fields, which
            // keeps the two in step; struktura only names the columns tied to the 2010 date.
            return L{.poprawki = L::ParagrafyIDawneKwoty(dawne), .dawnaStruktura = {.kolumny = struktura, .od = QDate(2010, 12, 31)},
                     .polaPoprawek = L::PolaParagrafowIKwot(dawne),
                     .klasyfikacja = {.pole = "STATUS", .wartosc = "0", .dzial = "DZIAL", .podrzedne = {"ROZDZIAL", "PAR"}}};
        };
        // For D the lists differ: R11 is among the corrected amounts but not among the structure's
        // columns. For W they are the same three fields.
        const L wD = wDW({"R11", "R11Z", "R11R"}, {"R11Z", "R11R"}), wW = wDW({"R12U", "R12B", "R14"}, {"R12U", "R12B", "R14"});
        // The qualifier is needed because the local map k hides the function of that name.
        DodajCzlony(t, 1, "D", {{}, {}, {archiwum::k(c("JBD2", "D", "D", 1), {"DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R2", "R3", "R4", "R9", "R10", "R5",
                                                                   "R6", "R7", "R8", "R11", "R11Z", "R11R"})},
                                wD, E::Sprawozdania, 1, A::Sprawozdan, false, "  Sprawozdanie: o dochodach JB "});
        DodajCzlony(t, 2, "W", {{}, {}, {archiwum::k(c("JBW2", "W", "W", 2), {"DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R10", "R4", "R11", "R12", "R9",
                                                                   "R12U", "R12B", "R14", "KOD_GRPAR"})},
                                wW, E::Sprawozdania, 2, A::Sprawozdan, false, "  Sprawozdanie: o wydatkach JB "});
        // F gives an empty text where D and W name their table, lists no fields and passes a
        // default L, so none of the corrections above are set for it.
        DodajCzlony(t, 3, "F", {{}, {}, {c("", "F", "F", 3)}, L{}, E::Brak, 0, A::Sprawozdan, false,
                                "  Sprawozdanie: o nadyżce/deficycie JB "});
    }
    // Their declarations as the engines' tests declare them (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::typy;
        const Towarzysz t = TowarzyszRodziny("DW", __FILE__, __func__);
        // Both D and W are declared with this pair, so each has the other's rows among its
        // verification sources.
        const Z dw = zrodla({{"D2", "MemD2"}, {"W2", "MemW2"}});
        const auto skok = OpisTypuSprawozdania::PanelKlasyfikacji::ZeSkokiem;
        // JBD2SUM is a row table with its own code DSUM, yet only JBD2 is listed in tabeleKopii.
        DodajTyp(t, 1, {.kod = s("D"), .rodzina = s("DW"), .tabelaGlowna = s("MemD2"), .tabeleWierszy = {s("JBD2"), s("JBD2SUM")},
             .kodyWierszy = {kod("D", "JBD2"), kod("DSUM", "JBD2SUM")},
             .zrodlaWeryfikacji = dw, .weryfikacjaCalosci = true, .symbol = s("Rb-27S"), .symbolNaWydruk = s("Rb-27S"),
             .tytul = s("Sprawozdanie o dochodach budżetowych"), .oCzym = s("dochodach"), .panelKlasyfikacji = skok,
             .slownikiKlasyfikacji = true, .tabeleKopii = {{s("JBD2")}}, .przeliczaSumyRozdzialow = true,
             .kwotyRozdzialow = {"R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7", "R8", "R11", "R11Z", "R11R"},
             .czastkowy = true, .numerZnacznika = 1});
        DodajTyp(t, 2, {.kod = s("W"), .rodzina = s("DW"), .tabelaGlowna = s("MemW2"), .tabeleWierszy = {s("JBW2"), s("JBW2SUM")},
             .kodyWierszy = {kod("W", "JBW2"), kod("WSUM", "JBW2SUM")},
             .zrodlaWeryfikacji = dw, .weryfikacjaCalosci = true, .symbol = s("Rb-28S"), .symbolNaWydruk = s("Rb-28S"),
             .tytul = s("Sprawozdanie o wydatkach budżetowych"), .oCzym = s("wydatkach"), .panelKlasyfikacji = skok,
             .slownikiKlasyfikacji = true, .tabeleKopii = {{s("JBW2")}}, .przeliczaSumyRozdzialow = true,
             .kwotyRozdzialow = {"R1", "R10", "R4", "R11", "R12", "R9", "R12U", "R12B", "R14"},
             .czastkowy = true, .numerZnacznika = 2});
        // F sets no rodzina, though it is added under the same t. Its numerZnacznika is 3,
        // following D and W, and is independent of the 26 passed to DodajTyp.
        DodajTyp(t, 26, {.kod = s("F"), .tabelaGlowna = s("MemF2"), .tabeleWierszy = {s("JBF2")}, .zrodloWierszy = s("F2"),
             .symbol = s("Rb-NDS"), .symbolNaWydruk = s("Rb-NDS"), .tytul = s("Sprawozdanie o nadwyżce/deficycie"),
             .poczatekFormularzy2008 = QDate(2007, 12, 31), .podwojneWiersze = OpisTypuSprawozdania::PodwojneWiersze::Osobno,
             .tabeleKopii = {{s("JBF2")}, {s("JBF2UZUPELNIENIE")}}, .numerZnacznika = 3});
    }
}
