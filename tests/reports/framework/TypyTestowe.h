#pragma once
// The report types the framework's tests work with, declared as the program's
// families declare them (their tables, the verification's sources, names and
// the family each belongs to), without the families' forms and layouts that
// the framework's tests do not have. app_typy_sprawozdan_test holds them to
// the families' declarations both ways and names a type missing here.
#include "reports/framework/OpisTypuSprawozdania.h"
#include "platform/base/Uslugi.h"

#include <QDate>
#include <QHash>
#include <QSet>

// The balance sheets the import reads, as the unit's balance sheet declares
// them: its own two and the JST's own two, read only (their tables, package
// elements and supplement's remarks).
inline QVector<OpisTypuSprawozdania::Bilans> BilanseTestowe()
{
    auto s = [](const char *t) { return QString::fromLatin1(t); };
    return {
        {.kod = s("BILJ"), .element = s("B-Jed"), .pozycje = s("JBBILPOZ"), .kwoty = s("JBBILJ"), .uwagi = s("JBUWAGI"),
         .uzupelnienieStale = true, .uwagiPaczki = {{s("8"), s("Opis"), s("UWAGIM1")}}},
        {.kod = s("BILL"), .pozycje = s("JBBILPOZ"), .kwoty = s("JBBILJ"), .uwagi = s("JBUWAGI")},
        {.kod = s("BILS"), .element = s("B-Skon"), .pozycje = s("BILPOZ"), .kwoty = s("BILS"), .uwagi = s("UWAGI"), .jst = true,
         .uwagiPaczki = {{s("1"), s("Opis"), s("UWAGIA1"), 48}, {s("2"), s("Opis"), s("UWAGIA2"), 34}, {s("3"), s("Opis"), s("UWAGIM1")}}},
        {.kod = s("BILB"), .element = s("B-Wyk"), .pozycje = s("BILPOZ"), .kwoty = s("BILB"), .uwagi = s("UWAGI"), .jst = true,
         .uwagiPaczki = {{s("1"), s("Uwagi"), s("UWAGIA1"), 35}, {s("2"), s("Uwagi"), s("UWAGIA2"), 35}, {s("3"), s("Opis"), s("UWAGIM1")}},
         .zCzlonuUwag = true},
    };
}

inline void ZadeklarujTypyTestowe()
{
    using Z = QVector<ZrodloWeryfikacji>;
    auto s = [](const char *t) { return QString::fromUtf8(t); };
    auto zrodla = [&](std::initializer_list<std::pair<const char *, const char *>> p) {
        Z z;
        for (const auto &[a, b] : p)
            z.append({s(a), s(b)});
        return z;
    };
    const Z dw = zrodla({{"D2", "MemD2"}, {"W2", "MemW2"}});
    const Z pu = zrodla({{"P2", "MemP2"}, {"U2", "MemU2"}});
    const Z zn = zrodla({{"Z2", "MemZ2"}, {"Z2KP", "MemZ2KP"}, {"N2", "MemN2"}});
    const QDate od2008 = TypySprawozdan::PoczatekFormularzy2008, do2007 = od2008.addDays(-1);
    const auto skok = OpisTypuSprawozdania::PanelKlasyfikacji::ZeSkokiem;
    // The import's check for two rows of one report: also over the whole buffer, or alone.
    const auto podwojneZBuforem = OpisTypuSprawozdania::PodwojneWiersze::ZBuforem;
    // Row codes: a plain list's, and a position list's (by KOLEJ).
    auto kod = [&](const char *k, const char *tabela) { return KodWierszy{.kod = s(k), .tabela = s(tabela)}; };
    auto pozycje = [&](const char *k, const char *tabela, const char *czesc = "") {
        return KodWierszy{.kod = s(k), .tabela = s(tabela), .czesc = s(czesc), .wgKolej = true};
    };
    // The plan row a buffered report is kept under (kluczPlanu): by the budget
    // part, by the group, by the Rb-30 .. Rb-33 classification and kind (and
    // the period's second part), by the Rb-34 classification ("0" throughout
    // for its sums).
    using K = QVector<OpisTypuSprawozdania::CzescKluczaPlanu>;
    auto kluczPola = [&](const char *pole) {
        return [pole = s(pole)](const QVariantMap &, const QVariantMap &w) { return K{{QStringLiteral("VAL1"), w.value(pole)}}; };
    };
    const auto kluczCzesci = kluczPola("CZESC"), kluczGrupy = kluczPola("PT");
    const auto kluczRb3x = [s](const QVariantMap &h, const QVariantMap &w) {
        return K{{s("OKRES2"), h.value(s("OKRES2")), false}, {s("VAL1"), w.value(s("RODZ"))},
                 {s("DZIAL"), w.value(s("DZIAL"))}, {s("ROZDZIAL"), w.value(s("ROZDZIAL"))}};
    };
    const auto kluczRb34 = [s](const QVariantMap &, const QVariantMap &w) {
        if (w.value(s("SYMBOL")).toString().trimmed() == s("0"))
            return K{{s("VAL1"), s("0")}, {s("DZIAL"), s("0")}, {s("ROZDZIAL"), s("0")}};
        return K{{s("DZIAL"), w.value(s("DZIAL"))}, {s("ROZDZIAL"), w.value(s("ROZDZIAL"))}};
    };
    const OpisTypuSprawozdania typy[] = {
        {.kod = s("D"), .rodzina = s("DW"), .tabelaGlowna = s("MemD2"), .tabeleWierszy = {s("JBD2"), s("JBD2SUM")},
         .kodyWierszy = {kod("D", "JBD2"), kod("DSUM", "JBD2SUM")},
         .zrodlaWeryfikacji = dw, .weryfikacjaCalosci = true, .symbol = s("Rb-27S"), .symbolNaWydruk = s("Rb-27S"),
         .tytul = s("Sprawozdanie o dochodach budżetowych"), .oCzym = s("dochodach"), .panelKlasyfikacji = skok,
         .slownikiKlasyfikacji = true, .tabeleKopii = {{s("JBD2")}}, .przeliczaSumyRozdzialow = true,
         .kwotyRozdzialow = {"R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7", "R8", "R11", "R11Z", "R11R"},
         .czastkowy = true, .numerZnacznika = 1},
        {.kod = s("W"), .rodzina = s("DW"), .tabelaGlowna = s("MemW2"), .tabeleWierszy = {s("JBW2"), s("JBW2SUM")},
         .kodyWierszy = {kod("W", "JBW2"), kod("WSUM", "JBW2SUM")},
         .zrodlaWeryfikacji = dw, .weryfikacjaCalosci = true, .symbol = s("Rb-28S"), .symbolNaWydruk = s("Rb-28S"),
         .tytul = s("Sprawozdanie o wydatkach budżetowych"), .oCzym = s("wydatkach"), .panelKlasyfikacji = skok,
         .slownikiKlasyfikacji = true, .tabeleKopii = {{s("JBW2")}}, .przeliczaSumyRozdzialow = true,
         .kwotyRozdzialow = {"R1", "R10", "R4", "R11", "R12", "R9", "R12U", "R12B", "R14"},
         .czastkowy = true, .numerZnacznika = 2},
        {.kod = s("P"), .rodzina = s("PU"), .tabelaGlowna = s("MemP2"), .tabeleWierszy = {s("JBP2")},
         .zrodlaWeryfikacji = pu, .zrodloWierszy = s("P2"), .symbol = s("Rb-PDP"), .symbolNaWydruk = s("Rb-PDP"),
         .tytul = s("Sprawozdanie z wykonania podstawowych dochodów podatkowych"),
         .podwojneWiersze = podwojneZBuforem, .prefiksBleduImportu = s("BŁĄD! Spr. o doch. podatk."),
         .tabeleKopii = {{s("JBP2"), true}}, .numerZnacznika = 5},
        {.kod = s("U"), .rodzina = s("PU"), .tabelaGlowna = s("MemU2"), .tabeleWierszy = {s("JBU2")},
         .zrodlaWeryfikacji = pu, .zrodloWierszy = s("U2"), .symbol = s("Dochody utracone"),
         .tytul = s("Wnioski o przyznanie części subwencji rekompensującej utracone dochody"), .podwojneWiersze = podwojneZBuforem,
         .prefiksBleduImportu = s("BŁĄD! Spr. o doch. utr."), .tabeleKopii = {{s("JBU2"), true}}, .numerZnacznika = 6},
        {.kod = s("ST"), .rodzina = s("RbST"), .tabelaGlowna = s("MemST"), .tabeleWierszy = {s("JBRBST")},
         .zrodlaWeryfikacji = zrodla({{"ST", "MemST"}}), .zrodloWierszy = s("ST"), .symbol = s("Rb-ST"),
         .tytul = s("Sprawozdanie Rb-ST"), .edytowalnyWZamknietejJednostce = true, .poczatekFormularzy2008 = QDate(2007, 12, 31),
         .podwojneWiersze = podwojneZBuforem, .tabeleKopii = {{s("JBRBST"), true}}},
        {.kod = s("Z"), .rodzina = s("ZN"), .tabelaGlowna = s("MemZ2"),
         .tabeleWierszy = {s("JBZ2"), s("JBZ2KZ"), s("JBZ2JEDNOSTKI"), s("JBZ2PW"), s("JBZ2KP"), s("JBZ2ZB")},
         .kodyWierszy = {kod("Z", "JBZ2"), kod("ZKZ", "JBZ2KZ"), kod("ZPW", "JBZ2PW"), kod("ZKP", "JBZ2KP"),
                         kod("ZJEDNOSTKI", "JBZ2JEDNOSTKI"), kod("ZZB", "JBZ2ZB")},
         .tabeleDodatkowe = {s("MemZ2KZ"), s("MemZ2PW"), s("MemZ2KP"), s("MemZ2ZB")}, .zrodlaWeryfikacji = zn,
         .zrodloWierszy = s("Z2"),
         .zrodlaZapisanych = {{.zrodla = {s("Z2")}, .tabela = s("JBZ2")}, {.zrodla = {s("Z2KP")}, .tabela = s("JBZ2KP")}}, .symbol = s("Rb-Z"), .symbolNaWydruk = s("Rb-Z"),
         .tytul = s("Sprawozdanie o stanie zobowiązań wg tytułów dłużnych oraz gwarancji i poręczeń"),
         .podwojneWiersze = podwojneZBuforem, .prefiksBleduImportu = s("BŁĄD! Spr. o zobowiąz."),
         .tabeleKopii = {{s("JBZ2"), true}, {s("JBZ2KZ")}, {s("JBZ2PW")}, {s("JBZ2KP")}, {s("JBZ2ZB")}, {s("JBZ2JEDNOSTKI")}}, .numerZnacznika = 4},
        {.kod = s("N"), .do_ = do2007, .rodzina = s("ZN"), .tabelaGlowna = s("MemN2"), .tabeleWierszy = {s("JBN2")},
         .zrodlaWeryfikacji = zn, .zrodloWierszy = s("N2"), .zrodlaZapisanych = {{.zrodla = {s("N2")}, .tabela = s("JBN2")}}, .symbol = s("Rb-N"), .symbolNaWydruk = s("Rb-N"),
         .tytul = s("Sprawozdanie o stanie należności wg tytułów"),
         .podwojneWiersze = podwojneZBuforem, .prefiksBleduImportu = s("BŁĄD! Spr. o stanie należności"),
         .tabeleKopii = {{s("JBN2"), true}}, .numerZnacznika = 7},
        {.kod = s("N"), .od = od2008, .rodzina = s("N21"), .tabelaGlowna = s("MemN21"),
         .tabeleWierszy = {s("JBN21"), s("JBN21B")}, .kodyWierszy = {pozycje("N", "JBN21")},
         .tabeleDodatkowe = {s("MemN21B")},
         .zrodlaWeryfikacji = zrodla({{"N21", "MemN21"}, {"N21B", "MemN21B"}}), .symbol = s("Rb-N"),
         .symbolNaWydruk = s("Rb-N"), .tytul = s("Sprawozdanie o stanie należności wg tytułów"),
         .tabeleKopii = {{s("JBN21")}, {s("JBN21B")}}, .numerZnacznika = 7},
        {.kod = s("ZN"), .rodzina = s("ZN2"), .tabelaGlowna = s("MemZN2"), .tabeleWierszy = {s("JBZN2")},
         .kodyWierszy = {pozycje("ZNZ", "JBZN2", "ZNZ"), pozycje("ZNN", "JBZN2", "ZNN")},
         .tabeleDodatkowe = {s("MemZN2N")},
         .polaPlanu = {{s("CZESC"), OpisTypuSprawozdania::PolePlanu::Z::VAL1}}, .zrodlaWeryfikacji = zrodla({{"ZN2", "MemZN2"}, {"ZN2N", "MemZN2N"}}),
         .symbol = s("Rb-ZN"), .tytul = s("Rb-ZN Sprawozdanie o stanie zobowiązań oraz należności Skarbu Państwa"),
         .tabeleKopii = {{s("JBZN2")}}, .kluczPlanu = kluczCzesci, .plan = OpisTypuSprawozdania::Plan::CzescBudzetu},
        {.kod = s("PRBN"), .rodzina = s("PRB"), .tabelaGlowna = s("MemPRBN"), .tabeleWierszy = {s("JBPRBN")},
         .zrodlaWeryfikacji = zrodla({{"PRBN", "MemPRBN"}}), .zrodloWierszy = s("PRBN"),
         .zrodlaZapisanych = {{.zrodla = {s("PRBN")}, .tabela = s("JBPRBN")}}, .weryfikacjaZapisanej = true,
         .rokWierszyPelny = true, .symbol = s("Należności (BP)"),
         .tytul = s("Sprawozdanie o stanie należności (BP)"),
         .tabeleKopii = {{s("JBPRBN"), true}}, .kluczPlanu = kluczGrupy, .plan = OpisTypuSprawozdania::Plan::Tytul},
        {.kod = s("PRBZ"), .rodzina = s("PRB"), .tabelaGlowna = s("MemPRBZE"),
         .tabeleWierszy = {s("JBPRBZE"), s("JBPRBZF"), s("JBPRBZK"), s("JBPRBZP")},
         .kodyWierszy = {kod("PRBZE", "JBPRBZE"), kod("PRBZF", "JBPRBZF"), kod("PRBZK", "JBPRBZK"), kod("PRBZP", "JBPRBZP")},
         .tabeleDodatkowe = {s("MEmPRBZF"), s("MEmPRBZK"), s("MemPRBZP")},
         .zrodlaWeryfikacji = zrodla({{"PRBN", "MemPRBN"}}), .zrodloWierszy = s("PRBZ"),
         .zrodlaZapisanych = {{.zrodla = {s("PRBZ"), s("PRBZF")}, .tabela = s("JBPRBZE"), .dolaczona = s("JBPRBZF")}},
         .weryfikacjaZapisanej = true, .rokWierszyPelny = true, .symbol = s("Zobowiązania (BP)"),
         .tytul = s("Sprawozdanie o stanie zobowiązań wg tytułów dłużnych, gwarancji i poręczeń (BP)"),
         .pusteRekordyDodatkowe = {s("MEmPRBZF")},
         .tabeleKopii = {{s("JBPRBZE"), true}, {s("JBPRBZF"), true}, {s("JBPRBZK")}, {s("JBPRBZP")}}, .kluczPlanu = kluczGrupy,
         .zrodlaBuforaZlaczone = {.zrodla = {s("PRBZ"), s("PRBZF")}, .tabela = s("JBPRBZE"), .dolaczona = s("JBPRBZF")}, .plan = OpisTypuSprawozdania::Plan::Tytul, .numerZnacznika = 13},
        {.kod = s("WS"), .rodzina = s("WS"), .tabelaGlowna = s("MemWS"), .tabeleWierszy = {s("JBWS")}, .kodyWierszy = {pozycje("WS", "JBWS")},
         .weryfikacjaCalosci = true, .symbol = s("Rb-WS"), .symbol2010 = s("Rb-WSa"),
         .tytul = s("Sprawozdanie o wydatkach strukturalnych"),
         .parametrStaly = [](const QDate &k) {
             return OpisTypuSprawozdania::ParametrStaly{
                 QStringLiteral("ILOSC_JEDNOSTEK_SPRAWOZDANIA"),
                 k.isValid() && k >= QDate(2014, 1, 1)
                     ? QStringLiteral("Liczba sprawozdań jednostkowych objętych sprawozdaniem skonsolidowanym zbiorczym")
                     : QStringLiteral("Liczba sprawozdań jednostkowych objętych sprawozdaniem łącznym")};
         }, .tabeleKopii = {{s("JBWS")}}},
        {.kod = s("NWS"), .rodzina = s("NWS"), .tabelaGlowna = s("MemNWS"), .tabeleWierszy = {s("JBNWS")},
         .symbol = s("Rb28 - NWS"), .tytul = s("Rb28 - NWS"), .slownikiKlasyfikacji = true, .tabeleKopii = {{s("JBNWS")}}},
        {.kod = s("UN"), .rodzina = s("UNZ"), .tabelaGlowna = s("MemUNZ"), .tabeleWierszy = {s("JBUN")}, .kodyWierszy = {pozycje("UN", "JBUN")}, .pierwszaLp = 2,
         .weryfikacjaCalosci = true, .symbol = s("Rb-UN"), .tytul = s("Sprawozdanie uzupełniające o stanie należności"),
         .tabeleKopii = {{s("JBUN")}}},
        {.kod = s("UZ"), .rodzina = s("UNZ"), .tabelaGlowna = s("MemUNZ"), .tabeleWierszy = {s("JBUZ")}, .kodyWierszy = {pozycje("UZ", "JBUZ")},
         .pierwszaLp = 2,
         .weryfikacjaCalosci = true, .symbol = s("Rb-UZ"),
         .tytul = s("Sprawozdanie uzupełniające o stanie zobowiązań wg tytułów dłużnych"), .tabeleKopii = {{s("JBUZ")}}},
    };
    for (const OpisTypuSprawozdania &t : typy)
        TypySprawozdan::Zadeklaruj(t);
    // The Rb reports: one family, verified with the rows of Rb-30 to Rb-33.
    const Z rb = zrodla({{"Rb30", "MemRB30"}, {"Rb31", "MemRB31"}, {"Rb32", "MemRB32"}, {"Rb33", "MemRB33"}});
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
        o.parametrStaly = [](const QDate &) {
            return OpisTypuSprawozdania::ParametrStaly{QStringLiteral("SUMY_ROZP"), QStringLiteral("sumy według rozporządzenia")};
        };
        return o;
    };
    for (const OpisTypuSprawozdania &t :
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
        TypySprawozdan::Zadeklaruj(t);
    // The receivables' parts and the family's own code, the surplus report
    // without a form, the statements.
    const OpisTypuSprawozdania inne[] = {
        {.kod = s("NA"), .tabeleWierszy = {s("JBN21")}, .kodyWierszy = {pozycje("NA", "JBN21")}},
        {.kod = s("NB"), .tabeleWierszy = {s("JBN21B")}, .kodyWierszy = {pozycje("NB", "JBN21B")}},
        {.kod = s("N21"), .rodzina = s("N21"), .tabelaGlowna = s("MemN21"), .tabeleWierszy = {s("JBN21"), s("JBN21B")},
         .kodyWierszy = {pozycje("NA", "JBN21"), pozycje("NB", "JBN21B")}},
        {.kod = s("F"), .tabelaGlowna = s("MemF2"), .tabeleWierszy = {s("JBF2")}, .zrodloWierszy = s("F2"),
         .symbol = s("Rb-NDS"), .symbolNaWydruk = s("Rb-NDS"), .tytul = s("Sprawozdanie o nadwyżce/deficycie"),
         .poczatekFormularzy2008 = QDate(2007, 12, 31), .podwojneWiersze = OpisTypuSprawozdania::PodwojneWiersze::Osobno,
         .tabeleKopii = {{s("JBF2")}, {s("JBF2UZUPELNIENIE")}}, .numerZnacznika = 3},
        {.kod = s("BILJ"), .rodzina = s("Bil"), .tabelaGlowna = s("MemBILJ"), .tabeleWierszy = {s("JBBILJ")},
         .weryfikacjaCalosci = true, .nazwyPozycjiRegul = {.slownik = s("S_BILANSPOZ"), .pole = s("ID_S_BILPOZ"), .kolumny = {s("NAZWA"), s("TYP"), s("PARENT")}}, .symbol = s("Bilans"), .symbolNaWydruk = s("BILJ"), .tytul = s("Bilans jednostki"),
         .edytowalnyWZamknietejJednostce = true, .bezPustegoRekordu = true, .typJednostki = s("BILJ"),
         .typGrupy = s("BILL"),
         .dlaZakladow = true,
         .zestawienieWeryfikacji = {1, s(" &Bilanse "), s("Bilanse jednostkowe")}, .bilanse = BilanseTestowe()},
        {.kod = s("BILL"), .rodzina = s("Bil"), .tabelaGlowna = s("MemBILL"), .tabeleWierszy = {s("JBBILJ")},
         .symbol = s("Bilans"), .symbolNaWydruk = s("BILL"), .tytul = s("Bilans łączny"),
         .edytowalnyWZamknietejJednostce = true, .bezPustegoRekordu = true, .typJednostki = s("BILJ"),
         .typGrupy = s("BILL")},
        {.kod = s("ZS"), .rodzina = s("ZS"), .tabelaGlowna = s("MemZS"), .tabeleWierszy = {s("JBZS")},
         .kodyWierszy = {pozycje("ZS", "JBZS")}, .weryfikacjaCalosci = true, .symbol = s("Rachunek zysków i strat"),
         .tytul = s("Rachunek zysków i strat"), .edytowalnyWZamknietejJednostce = true,
         .tabeleKopii = {{s("JBZS")}},
         .zestawienieWeryfikacji = {2, s(" &Rachunek zysków i strat "), s("Rachunki zysków i strat jednostek")}},
        {.kod = s("FJ"), .rodzina = s("FJ"), .tabelaGlowna = s("MemFJ"), .tabeleWierszy = {s("JBFJ")},
         .kodyWierszy = {pozycje("FJ", "JBFJ")}, .weryfikacjaCalosci = true,
         .symbol = s("Zestawienie zmian w funduszu jednostki"), .tytul = s("Zmiany w funduszu jednostki"),
         .edytowalnyWZamknietejJednostce = true,
         .tabeleKopii = {{s("JBFJ")}},
         .zestawienieWeryfikacji = {3, s(" Zmiany w &funduszu jednostki "), s("Zmiany w funduszu jednostek")}},
    };
    for (const OpisTypuSprawozdania &t : inne)
        TypySprawozdan::Zadeklaruj(t);
}

// Gives the declarations in force, every period's, the kinds the test
// declarations above give their codes (the plan a report is kept under and
// what that plan names, the earlier report by its plan, the classification's
// dictionaries, the unit's and the group's type, the tab in the statements'
// verification summary), with a bare declaration of a code of some kind that has
// none: for the
// tests that declare their types for other reasons (the openers) and still
// classify them.
inline void ZadeklarujRodzajeTypow()
{
    auto &opisy = uslugi().daj<RejestrTypowSprawozdan>().opisy;
    const QVector<OpisTypuSprawozdania> wczesniejsze = opisy;
    opisy.clear();
    ZadeklarujTypyTestowe();
    QHash<QString, OpisTypuSprawozdania> rodzaje;
    for (const OpisTypuSprawozdania &o : opisy)
        rodzaje.insert(o.kod, o);
    opisy.clear();
    auto zRodzajem = [&](OpisTypuSprawozdania o) {
        const OpisTypuSprawozdania &r = rodzaje.value(o.kod);
        o.plan = r.plan;
        o.rodzajWPlanie = r.rodzajWPlanie;
        o.poprzedniWgPlanu = r.poprzedniWgPlanu;
        o.slownikiKlasyfikacji = r.slownikiKlasyfikacji;
        o.typJednostki = r.typJednostki;
        o.typGrupy = r.typGrupy;
        o.zestawienieWeryfikacji = r.zestawienieWeryfikacji;
        return o;
    };
    QSet<QString> zadeklarowane;
    for (const OpisTypuSprawozdania &o : wczesniejsze) {
        TypySprawozdan::Zadeklaruj(zRodzajem(o));
        zadeklarowane.insert(o.kod);
    }
    for (const OpisTypuSprawozdania &o : std::as_const(rodzaje))
        if (!zadeklarowane.contains(o.kod)
            && (o.plan != OpisTypuSprawozdania::Plan::Brak || o.poprzedniWgPlanu || o.slownikiKlasyfikacji
                || !o.typGrupy.isEmpty() || o.zestawienieWeryfikacji.kolejnosc != 0))
            TypySprawozdan::Zadeklaruj(zRodzajem({.kod = o.kod}));
}
