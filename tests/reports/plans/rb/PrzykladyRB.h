/*
 * Feeds seven Rb report types into the shared test registries through one function. It first
 * registers sample rows and grid codes type by type, then runs four blocks that add windows with
 * group sums, packages, archive members and type descriptions. Each block opens its own nested
 * namespace and builds its own family object for "RB", which it passes to its calls. Table names,
 * column lists and period dates recur from block to block, so a change to a type usually has to be
 * made in several of them.
 */
#pragma once
// The Rb reports (Rb-30 to Rb-34, Rb-50, Rb-27ZZ) in the tests that go over
// every type (support/PrzykladyTypow.h): their rows in the group sums and the
// codes of a new row of their grids.
// Then the tests' copies of their declarations, of which the engines' tests
// build their tables (przyklady-typow/KopieTypow.h).
#include "../../../support/PrzykladyTypow.h"
#include "../../przyklady-typow/KopieTypow.h"

// Defined inline because it lives in a header, so several test sources may include it without a
// duplicate definition. Locals of this outer scope, such as k and rb3x, stay visible in the nested
// blocks and hide equally named functions that a using directive brings in there.
inline void ZadeklarujPrzykladyRB()
{
    using namespace przyklady_typow;
    // The classification that the sample rows start from. It is const, so a row with another
    // paragraph passes its own PAR on top, as the "084" rows do, and the next row starts again
    // from "083".
    const QVariantMap k{{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "083"}, {"PAR4", "0"}};
    // Rb-34, Rb-50 and Rb-27ZZ keep a status in their rows, so their samples start from this map;
    // the Rb-30, Rb-31 and Rb-33 samples start from k, without STATUS.
    const QVariantMap s0 = zPolami(k, {{"STATUS", "0"}});
    // The plan grids of the Rb-3x forms: revenue (A) and expenditure (B), and
    // Rb-33's second pair (X, Y).
    const QList<KodKolumny> plany{{"GridA", "PAR", "083"}, {"GridA", "PAR4", "0"}, {"GridB", "PAR", "200"}, {"GridB", "PAR4", "0"}};
    // Rb-30, Rb-31 and Rb-33: a revenue row of each of two paragraphs and one
    // of the kind their third code names.
    const auto rb3x = [&](const char *kod, const char *tabela, const char *drugi, const char *trzeci) {
        // The two variable codes make the types differ: "H" and "P" for Rb-30 give rows G/083,
        // H/084 and P/110. The third row carries R1 but no R4, so the two amount columns are not
        // filled alike. The print sample is a single G row with R1 alone.
        return PrzykladyTypu{.kod = QLatin1String(kod),
                             .wierszeCzlonkow = {{tabela, zPolami(k, {{"KOD", "G"}, {"R1", "K"}, {"R4", "K"}})},
                                                 {tabela, zPolami(k, {{"KOD", drugi}, {"PAR", "084"}, {"R1", "K"}, {"R4", "K"}})},
                                                 {tabela, zPolami(k, {{"KOD", trzeci}, {"PAR", "110"}, {"R1", "K"}})}},
                             .wierszeWydruku = {{tabela, zPolami(k, {{"KOD", "G"}, {"R1", "K"}})}},
                             .kodyKolumn = plany};
    };
    Zadeklaruj(rb3x("RB30", "JBRB30", "H", "P"));
    Zadeklaruj(rb3x("RB31", "JBRB31", "H", "S"));
    // Held in a variable, unlike Rb-30 and Rb-31, because its list of column codes still has to
    // grow before it is declared.
    PrzykladyTypu rb33 = rb3x("RB33", "JBRB33", "N", "M");
    // Appends to this type's own list; the const plany that the other types use stays at four
    // codes. Rb-33 ends with eight, the X and Y grids repeating the codes of A and B.
    rb33.kodyKolumn << KodKolumny{"GridX", "PAR", "083"} << KodKolumny{"GridX", "PAR4", "0"} << KodKolumny{"GridY", "PAR", "200"}
                    << KodKolumny{"GridY", "PAR4", "0"};
    Zadeklaruj(rb33);
    // Has column codes but no sample rows for group sums: its window below is declared BezGrup and
    // it gets no DodajSumeGrupowa call.
    Zadeklaruj({.kod = QStringLiteral("RB32"), .kodyKolumn = plany});
    // Cannot go through rb3x: its rows need STATUS, and its third row uses paragraph 120 instead
    // of 110.
    Zadeklaruj({.kod = QStringLiteral("RB34"),
                .wierszeCzlonkow = {{"JBRB34", zPolami(s0, {{"KOD", "G"}, {"R1", "K"}, {"R4", "K"}})},
                                    {"JBRB34", zPolami(s0, {{"KOD", "H"}, {"PAR", "084"}, {"R1", "K"}, {"R4", "K"}})},
                                    {"JBRB34", zPolami(s0, {{"KOD", "P"}, {"PAR", "120"}, {"R1", "K"}})}},
                .wierszeWydruku = {{"JBRB34", zPolami(s0, {{"KOD", "G"}, {"R1", "K"}})}},
                .kodyKolumn = plany});
    // These rows are told apart by KODN and SYMBOL as well as KOD, and the amounts are KW1 and
    // KW2. The samples cover both columns filled, only KW1 and only KW2, and the last one leaves
    // KOD out. The new-row codes are tab-separated, and their first two parts, 756 and 75615,
    // repeat the DZIAL and ROZDZIAL column codes of the same grid.
    Zadeklaruj({.kod = QStringLiteral("RB50"),
                .wierszeCzlonkow = {{"JBRB50", zPolami(s0, {{"KODN", "G"}, {"SYMBOL", "D"}, {"KOD", "1"}, {"KW1", "K"}, {"KW2", "K"}})},
                                    {"JBRB50", zPolami(s0, {{"KODN", "P"}, {"SYMBOL", "W"}, {"KOD", "1"}, {"KW1", "K"}})},
                                    {"JBRB50", zPolami(s0, {{"KODN", "G"}, {"SYMBOL", "D"}, {"PAR", "084"}, {"KW2", "K"}})}},
                .wierszeWydruku = {{"JBRB50", zPolami(s0, {{"KODN", "G"}, {"SYMBOL", "D"}, {"KOD", "1"}, {"KW1", "K"}})}},
                .kodyNowegoWiersza = {{"GridPD", "756\t75615\t", "031\t0\t"}},
                // (a paragraph of its revenue and its expenditure tabs alike)
                .kodyKolumn = {{"GridPD", "DZIAL", "756"}, {"GridPD", "ROZDZIAL", "75615"}, {"GridPD", "PAR", "201"},
                               {"GridPD", "PAR4", "0"}}});
    // Two tables feed this type. The JBRBZZDU row is written out in full instead of starting from
    // s0, because s0 would bring in PAR and PAR4, and this table's rows are described here without
    // a paragraph. For the same reason GridPDA and GridPDB have an empty second part in their
    // new-row codes and no PAR among their column codes.
    Zadeklaruj({.kod = QStringLiteral("RBZZ"),
                .wierszeCzlonkow = {{"JBRBZZ", zPolami(s0, {{"R1", "K"}, {"R5", "K"}})},
                                    {"JBRBZZ", zPolami(s0, {{"PAR", "084"}, {"R2", "K"}, {"R6", "K"}})},
                                    {"JBRBZZDU",
                                     {{"DU", "A"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"R2", "K"}, {"R5", "K"}}}},
                .wierszeWydruku = {{"JBRBZZ", zPolami(s0, {{"R1", "K"}})}},
                .kodyNowegoWiersza = {{"GridPD", "756\t75615\t", "031\t0\t"},
                                      {"GridPDA", "756\t75615\t", ""},
                                      {"GridPDB", "756\t75615\t", ""}},
                .kodyKolumn = {{"GridPD", "DZIAL", "756"}, {"GridPD", "ROZDZIAL", "75615"}, {"GridPD", "PAR", "031"},
                               {"GridPD", "PAR4", "0"}, {"GridPDA", "DZIAL", "756"}, {"GridPDA", "ROZDZIAL", "75615"},
                               {"GridPDB", "DZIAL", "756"}, {"GridPDB", "ROZDZIAL", "75615"}}});
    // The tests' copies of the family's declarations (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::okno;
        using namespace kopie_typow::sumy;
        const Towarzysz t = TowarzyszRodziny("RB", __FILE__, __func__);
        DodajOkno(t, 12, wykaz(pole(typ("RB30", "BtnInpRb30"), "chbRB30", "Rb-30", 6)));
        DodajOkno(t, 13, pole(typ("RB31", "BtnInpRb31"), "chbRB31", "Rb-31", 7));
        // The empty first date leaves the start open, and the end must match the one given to
        // wOkresach for Rb-32 in the last block, 31 December 2005.
        DodajOkno(t, 14, pole(okres(typ("RB32", "BtnInpRb32", J::BezGrup), {}, QDate(2005, 12, 31)), "chbRB32", "Rb-32", 8));
        DodajOkno(t, 15, pole(typ("RB33", "BtnInpRb33"), "chbRB33", "Rb-33", 9));
        // The mirror case of Rb-32: a start date and an open end. The same 30 June 2005 is passed
        // for Rb-34 in the last block.
        DodajOkno(t, 16, pole(okres(typ("RB34", "BtnInpRb34"), QDate(2005, 6, 30), {}), "chbRB34", "Rb-34", 10));
        DodajOkno(t, 17, wykaz(pole(typ("RB50", "BtnInpRb50"), "ChbRB50", "Rb-50", 11)));
        DodajOkno(t, 18, pole(typ("RBZZ", "BtnInpRb27ZZ"), "ChbRBZZ", "Rb-27ZZ", 12));
        // Group sums are added for six of the seven types, Rb-32 being left out. Rb-30, Rb-31 and
        // Rb-33 use the plan choice with section and chapter, while Rb-34, Rb-50 and Rb-27ZZ use
        // the symbol alone and pass a further true.
        DodajSumeGrupowa(t, "RB30", krok(S::Krok::PrzebiegiPlanu, 3, S::Plan::SymbolDzialRozdzial));
        DodajSumeGrupowa(t, "RB31", krok(S::Krok::PrzebiegiPlanu, 4, S::Plan::SymbolDzialRozdzial));
        DodajSumeGrupowa(t, "RB33", krok(S::Krok::PrzebiegiPlanu, 5, S::Plan::SymbolDzialRozdzial));
        DodajSumeGrupowa(t, "RB34", krok(S::Krok::PrzebiegiPlanu, 6, S::Plan::Symbol, true));
        DodajSumeGrupowa(t, "RB50", krok(S::Krok::ParyKodow, 7, S::Plan::Symbol, true));
        DodajSumeGrupowa(t, "RBZZ", krok(S::Krok::ZListami, 8, S::Plan::Symbol, true));
    }
    // Their packages (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::paczki;
        const Towarzysz t = TowarzyszRodziny("RB", __FILE__, __func__);
        DodajPaczke(t, 6, "RB30", p("Rb-30", {"JBRB30"}, "",
                                    {.przedrostek = s("Rb-3"), .kodPrzedrostka = s("RB3"), .wiersze = O::Wiersze::PlanKlasyfikacji,
                                     .staryUklad = true}));
        // A flat list read in pairs, element name first and column second, so PL takes R1 and DW
        // takes R4. Adding or dropping a single entry would shift all the pairs after it. The R
        // columns are not in numeric order, so a pair cannot be derived from its position.
        const QStringList rbzz = l({"Dzial", "DZIAL", "Rozdzial", "ROZDZIAL", "Paragraf", "PAR", "P4", "PAR4", "PL", "R1", "NA", "R2",
                                    "DW", "R4", "DJ", "R11", "DP", "R12", "NO", "R10", "NZ", "R5", "NP", "R6", "Uwagi", "UWAGI"});
        // NaleznosciA and NaleznosciB read the same table, and only the DU value, A or B,
        // separates their rows. Without wartosci both sections would be declared identically but
        // for the element name.
        DodajPaczke(t, 13, "RBZZ", p("Rb-27ZZ", {"JBRBZZ", "JBRBZZDU"}, "",
                                     {.wiersze = O::Wiersze::CzesciLaczone,
                                      .staryUklad = true,
                                      .sekcje = {S{.element = s("Pozycje"), .tabela = s("JBRBZZ"), .kolumny = rbzz},
                                                 S{.element = s("NaleznosciA"), .tabela = s("JBRBZZDU"), .kolumny = rbzz,
                                                   .wartosci = l({"DU", "A"})},
                                                 S{.element = s("NaleznosciB"), .tabela = s("JBRBZZDU"), .kolumny = rbzz,
                                                   .wartosci = l({"DU", "B"})}}}));
        // The same pairing as in rbzz, with KW1 under P and KW2 under W.
        const QStringList rb50 = l({"Dzial", "DZIAL", "Rozdzial", "ROZDZIAL", "Paragraf", "PAR", "P4", "PAR4", "P", "KW1", "W", "KW2",
                                    "Uwagi", "UWAGI"});
        DodajPaczke(t, 17, "RB50", p("", {}, "",
                                     {.element = s("Rb-50"),
                                      .przedrostek = s("Rb-50"),
                                      .wiersze = O::Wiersze::PlanDysponenta,
                                      .sekcje = {S{.element = s("Pozycje"), .tabela = s("JBRB50"), .kolumny = rb50},
                                                 S{.element = s("WydatkiA"), .tabela = s("JBRB50"), .kolumny = rb50},
                                                 S{.element = s("WydatkiB"), .tabela = s("JBRB50"), .kolumny = rb50}}}));
        // The "0" is the symbol of the summary Rb-34, the same value that kluczRb34 compares with
        // below.
        DodajPaczke(t, 18, "RB34", p("", {}, "", {.planZbiorczy = s("0")}));
        DodajCzesciPodpisu(t, 1, "RB50", {QStringLiteral("D"), QStringLiteral("W")});
    }
    // Their archive members (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::archiwum;
        const Towarzysz t = TowarzyszRodziny("RB", __FILE__, __func__);
        // Hides the outer lambda of the same name within this block. Rb-32 and Rb-34 do not use
        // this list, because they carry no R5, and spell out their own.
        const QStringList rb3x{"RODZ", "DZIAL", "ROZDZIAL", "KOD", "PAR", "R1", "R4", "R5"};
        // The Rb-30 .. Rb-33 rows, read by kind, section and chapter.
        auto wgKlasyfikacji = [](C c) {
            // The member comes in by value, so the order is set on a copy and returned, which lets
            // the call wrap the member expression directly.
            c.porzadek = QStringList{"RODZ", "DZIAL", "ROZDZIAL"};
            return c;
        };
        // The rows' shapes: the paragraph split back on the paragraph rows of the
        // plan types (by code in Rb-30 .. Rb-34, by status in Rb-50 and Rb-27ZZ),
        // Rb-34's symbol and status, its sums without section or chapter "0".
        const auto pole = [](const QVariantMap &w, const char *p) { return w.value(QLatin1String(p)).toString(); };
        // M and G rows are always split, X and Y rows only when they hold a real paragraph. An X
        // row with PAR "083" is split, while one with an empty PAR or "100" stays as read, and so
        // does an H row. The helper is captured by value, so the stored function does not depend
        // on this block's local.
        const L wRb3x{.poprawki = [pole](const QVariantMap &w, QVariantMap &p) {
            const QString kod = pole(w, "KOD"), par = pole(w, "PAR");
            if (kod == "M" || kod == "G" || ((kod == "X" || kod == "Y") && !(par.isEmpty() || par == "100")))
                L::RozdzielPar(w, p);
        }};
        // Changes go into p, while w stays the row as read. An empty symbol is written as null,
        // not as an empty string, and STATUS is always "0", the value that the member's own
        // condition asks for.
        const L wRb34{.poprawki = [pole](const QVariantMap &w, QVariantMap &p) {
            const QString symbol = pole(w, "SYMBOL");
            p.insert("SYMBOL", symbol.isEmpty() ? QVariant() : QVariant(symbol));
            p.insert("STATUS", "0");
            if (pole(w, "KOD") == "M" || pole(w, "KOD") == "G")
                L::RozdzielPar(w, p);
            // Only summary rows, with symbol "0", lose their section or chapter, and each column
            // is judged by itself: with DZIAL "0" and ROZDZIAL "80101" only DZIAL becomes null. A
            // row with symbol "2" keeps both as they are.
            for (const char *c : {"DZIAL", "ROZDZIAL"})
                if (symbol == "0" && (pole(w, c).isEmpty() || pole(w, c) == "0"))
                    p.insert(QLatin1String(c), QVariant());
        }};
        const L wCzesci{.poprawki = [pole](const QVariantMap &w, QVariantMap &p) {
            if (pole(w, "STATUS") == "0")
                L::RozdzielPar(w, p);
        }};
        // A copy, so the separate attachments set next apply to Rb-27ZZ and not to Rb-50, which
        // uses wCzesci itself.
        L wRbzz = wCzesci;
        wRbzz.zalaczniki = L::Zalaczniki::Osobno;
        C rbzzdu = c("JBRBZZDU", "RBZZDU", "_", 14, "R2");
        rbzzdu.od = QDate(2006, 6, 1);
        rbzzdu.kolumny = QStringList{"REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT", "ROK", "KWARTAL", "DAT_SKW", "DU", "UWAGI",
                                     "CZESC", "DZIAL", "ROZDZIAL", "STATUS", "R2", "R5", "R6"};
        const char *opisRb32 = "  Sprawozdanie z wykonania planów finans. środków specjalnych JB ";
        const E s = E::Sprawozdania;
        const A r = A::Sprawozdan;
        // The archiwum:: prefix is required: the sample map k of the outer scope hides the
        // function k that the using directive brings in.
        DodajCzlony(t, 18, "RB30", {{}, {}, {wgKlasyfikacji(archiwum::k(c("JBRB30", "RB30", "B", 20), rb3x))}, wRb3x, s, 14, r, false,
                                    "  Sprawozdanie: z wykonania planów finans. zakładów budżetowych JB "});
        DodajCzlony(t, 19, "RB31", {{}, {}, {wgKlasyfikacji(archiwum::k(c("JBRB31", "RB31", "G", 21), rb3x))}, wRb3x, s, 15, r, false,
                                    "  Sprawozdanie: z wykonania planów finans. gospod. pomocniczych JB "});
        DodajCzlony(t, 20, "RB32", {{}, {}, {wgKlasyfikacji(archiwum::k(c("JBRB32", "RB32", "S", 22), {"RODZ", "DZIAL", "ROZDZIAL", "KOD", "PAR", "R1", "R4"}))},
                                    wRb3x, s, 16, r, false, opisRb32});
        DodajCzlony(t, 21, "RB33", {{}, {}, {wgKlasyfikacji(archiwum::k(c("JBRB33", "RB33", "C", 23), rb3x))}, wRb3x, s, 17, r, false,
                                    "  Sprawozdanie z wykonania planów finans. funduszy celowych bez os. prawnej JB "});
        // Differs from the Rb-3x members in three ways: SYMBOL is paired with RODZ, rows are
        // limited to STATUS '0', and the member is not wrapped in wgKlasyfikacji.
        DodajCzlony(t, 22, "RB34", {{}, {}, {archiwum::k(c("JBRB34", "RB34", "M", 24, "R1"), {"RODZ=SYMBOL", "DZIAL", "ROZDZIAL", "KOD", "PAR", "R1", "R4"},
                                               "STATUS='0'")},
                                    wRb34, s, 18, r, true, opisRb32});
        DodajCzlony(t, 23, "RB50", {{}, {}, {archiwum::k(c("JBRB50", "RB50", "E", 12, "KW1"), {"CZESC", "SYMBOL", "KODN", "KOD", "DZIAL", "ROZDZIAL",
                                                                                     "STATUS", "PAR", "KW1", "KW2"})},
                                    wCzesci, s, 19, A::Planow, false, "  Sprawozdanie Rb-50 JB "});
        DodajCzlony(t, 24, "RBZZ", {{}, {}, {archiwum::k(c("JBRBZZ", "RBZZ", "L", 13, "R1"),
                                               {"CZESC", "DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R2", "R4", "R11", "R12", "R10", "R5", "R6"}),
                                             rbzzdu},
                                    wRbzz, s, 20, A::Planow, false, "  Sprawozdanie Rb-27ZZ JB ", {"RBZZDU"}});
    }
    // Their declarations as the engines' tests declare them (przyklady-typow/KopieTypow.h).
    {
        using namespace kopie_typow;
        using namespace kopie_typow::typy;
        const Towarzysz t = TowarzyszRodziny("RB", __FILE__, __func__);
        const auto kluczCzesci = kluczPola("CZESC");
        // Builds the plan key from the header's OKRES2 and the row's classification. The row's
        // RODZ goes under VAL1, the same pairing as in the rb3x field list below; change both
        // together. A row with RODZ 1, DZIAL 801 and ROZDZIAL 80101 gives VAL1=1, DZIAL=801 and
        // ROZDZIAL=80101.
        const auto kluczRb3x = [](const QVariantMap &h, const QVariantMap &w) {
            return K{{s("OKRES2"), h.value(s("OKRES2")), false}, {s("VAL1"), w.value(s("RODZ"))},
                     {s("DZIAL"), w.value(s("DZIAL"))}, {s("ROZDZIAL"), w.value(s("ROZDZIAL"))}};
        };
        // A summary row gets the fixed key 0/0/0 whatever section it holds, and trimming lets a
        // symbol padded with blanks match too. Other rows are keyed by section and chapter only,
        // without the symbol.
        const auto kluczRb34 = [](const QVariantMap &, const QVariantMap &w) {
            if (w.value(s("SYMBOL")).toString().trimmed() == s("0"))
                return K{{s("VAL1"), s("0")}, {s("DZIAL"), s("0")}, {s("ROZDZIAL"), s("0")}};
            return K{{s("DZIAL"), w.value(s("DZIAL"))}, {s("ROZDZIAL"), w.value(s("ROZDZIAL"))}};
        };
        // The Rb reports: one family, verified with the rows of Rb-30 to Rb-33.
        const Z rb = zrodla({{"Rb30", "MemRB30"}, {"Rb31", "MemRB31"}, {"Rb32", "MemRB32"}, {"Rb33", "MemRB33"}});
        // Derives the table names from the code: "RB30" gives MemRB30 as the main table and JBRB30
        // for both rows and copies. The verification sources are the same for all types built
        // here, including those that are not sources themselves.
        auto rbTyp = [&](const char *kod, const char *symbol, const char *tytul, int numerZnacznika) {
            const QString k = s(kod);
            return OpisTypuSprawozdania{.kod = k, .rodzina = s("RB"), .tabelaGlowna = s("Mem") + k,
                                        .tabeleWierszy = {s("JB") + k}, .zrodlaWeryfikacji = rb, .weryfikacjaCalosci = true,
                                        .symbol = s(symbol), .symbolNaWydruk = s(symbol), .tytul = s(tytul),
                                        .panelKlasyfikacji = OpisTypuSprawozdania::PanelKlasyfikacji::BezSkoku, .slownikiKlasyfikacji = true, .tabeleKopii = {{s("JB") + k}},
                                        .poprzedniWgPlanu = true, .numerZnacznika = numerZnacznika};
        };
        // The plan row's values their rows take (polaPlanu), the plan they are
        // kept under and whether it names the establishment's kind.
        using P = OpisTypuSprawozdania::PolePlanu;
        using Plan = OpisTypuSprawozdania::Plan;
        const QVector<P> rb3x = {{s("DZIAL"), P::Z::DZIAL}, {s("ROZDZIAL"), P::Z::ROZDZIAL}, {s("RODZ"), P::Z::VAL1}};
        const QVector<P> czesc = {{s("CZESC"), P::Z::VAL1}};
        // Works on a copy of the description and returns it, so the calls can be nested. Taking
        // the key's type from the field itself lets both lambdas and the result of kluczPola be
        // passed. Rb-33 leaves rodzaj at false, unlike Rb-30, Rb-31 and Rb-32.
        auto zPlanem = [](OpisTypuSprawozdania o, const QVector<P> &pola, const decltype(OpisTypuSprawozdania::kluczPlanu) &klucz,
                          Plan plan = Plan::Klasyfikacja, bool rodzaj = false) {
            o.polaPlanu = pola;
            o.kluczPlanu = klucz;
            o.plan = plan;
            o.rodzajWPlanie = rodzaj;
            return o;
        };
        // The periods Rb-32 (up to its form of 2006) and Rb-34 (from its form of
        // 2005, which begins before the others') are made in.
        auto wOkresach = [](OpisTypuSprawozdania o, const QDate &od, const QDate &do_, const QDate &wzor2005 = {}) {
            o.przyciskOd = od;
            o.przyciskDo = do_;
            o.poczatekWzoru2005 = wzor2005;
            return o;
        };
        OpisTypuSprawozdania rb30 =
            zPlanem(rbTyp("RB30", "Rb-30", "Rb-30 Sprawozdanie z wykonania planów finansowych zakładów budżetowych", 8), rb3x, kluczRb3x,
                    Plan::Klasyfikacja, true);
        rb30.symbol2010 = s("Rb-30S");
        OpisTypuSprawozdania rbzz = zPlanem(rbTyp("RBZZ", "Rb-ZZ", "Sprawozdanie Rb-27ZZ", 15), czesc, kluczCzesci, Plan::CzescBudzetu);
        // Extends the lists that rbTyp has filled instead of replacing them, so JBRBZZ stays first
        // and the DU table follows, the order that kodyWierszy repeats.
        rbzz.tabeleWierszy << s("JBRBZZDU");
        rbzz.kodyWierszy = {kod("RBZZ", "JBRBZZ"), kod("RBZZDU", "JBRBZZDU")};
        rbzz.tabeleDodatkowe = {s("MemRBZZdu")};
        rbzz.tabeleKopii.append({s("JBRBZZDU")});
        rbzz.kopiaPoprzedniego = {.doKolumny = s("R1")};
        OpisTypuSprawozdania rb50 = zPlanem(rbTyp("RB50", "Rb-50", "Sprawozdanie Rb-50", 14), czesc, kluczCzesci, Plan::CzescBudzetu);
        rb50.kopiaPoprzedniego = {.doKolumny = s("KW1"), .dalsze = {s("PAR4")}, .klasyfikacjaPlanu = true};
        // Rb-34's own rules: its parameter, its plan list from 2012, its paragraphs.
        auto zParametrem = [](OpisTypuSprawozdania o) {
            o.czastkowePrzepisywaneDo = QDate(2011, 12, 31);
            o.paragrafPowtarzalny = true;
            // The date is ignored: the same parameter is returned for every period.
            o.parametrStaly = [](const QDate &) {
                return OpisTypuSprawozdania::ParametrStaly{QStringLiteral("SUMY_ROZP"), QStringLiteral("sumy według rozporządzenia")};
            };
            return o;
        };
        // Places follow the order of the list below, from 16 for Rb-30 to 22 for Rb-27ZZ. Moving
        // or inserting an entry renumbers those after it, while the marker numbers given to rbTyp
        // stay put.
        int miejsce = 16;
        for (const OpisTypuSprawozdania &o :
             {rb30, zPlanem(rbTyp("RB31", "Rb-31", "Rb-31 Sprawozdanie z wykonania planów finansowych gospodarstw pomocniczych", 9), rb3x,
                      kluczRb3x, Plan::Klasyfikacja, true),
              wOkresach(zPlanem(rbTyp("RB32", "Rb-32", "Rb-32 Sprawozdanie z wykonania planów finansowych środków specjalnych", 10),
                                rb3x, kluczRb3x, Plan::Klasyfikacja, true),
                        {}, QDate(2005, 12, 31)),
              zPlanem(rbTyp("RB33", "Rb-33", "Rb-33 Spr. z wyk. planów finansowych funduszy celowych nie posiadających osobowości prawnej", 11), rb3x,
                      kluczRb3x),
              zParametrem(wOkresach(zPlanem(rbTyp("RB34", "Rb-34", "Rb-34 ", 12),
                                {{s("SYMBOL"), P::Z::VAL1}, {s("CZESC"), P::Z::VAL2}, {s("STATUS"), P::Z::VAL1, s("0")}}, kluczRb34,
                                Plan::DochodyWlasne),
                        QDate(2005, 6, 30), {}, QDate(2005, 6, 30))),
              rb50, rbzz})
            DodajTyp(t, miejsce++, o);
    }
}
