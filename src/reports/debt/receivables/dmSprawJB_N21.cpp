/*
 * Describes the receivables report as data and leaves the work on it to TdtmSprawJB_Pozycje and
 * the type registry. Uklad is the common source of the layout: the constructor hands it to the
 * base class, and the declaration of type "N" builds its memory layout from it. The report is
 * declared under four codes, "N", "NA", "NB" and "N21", which lead to the same two row tables,
 * JBN21 and JBN21B. Those table names are repeated as plain text throughout, so a renamed table
 * has to be changed in each list.
 */
#include "reports/debt/receivables/dmSprawJB_N21.h"

#include "reports/debt/PolaNaleznosci.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"

// Returns a fresh layout on each call and needs no module object, so it can serve the constructor
// and the type declaration alike. The order of the parts is a contract: Czesc(0) and Czesc(1)
// here, and the tabs, grids and exported parts of TFrmInpN21JB, find them by position.
UkladPozycji TdtmSprawJB_N21::Uklad()
{
    using S = CzescPozycji::Sumy;
    // The column sums must fit the amounts of the part: 16 for part A, K_0 to ZF as listed in
    // kwotyN below, and 7 for part B, namely K_0, F, R, P, S, U and Z. Only pointers to these sum
    // definitions are stored, so copies of the layout share them.
    return {.typ = QStringLiteral("N"),
            .czesci = {CzescPozycji{.pamiec = QStringLiteral("MemN21"),
                                    .zrodlo = QStringLiteral("SrcN21"),
                                    .tabela = QStringLiteral("JBN21"),
                                    .kod = QStringLiteral("NA"),
                                    .typPozycji = QStringLiteral("NA"),
                                    .podtyp = {},
                                    .sumy = S::Drzewo2010,
                                    .sumyKolumn = &SumyPozycji::SumyKolumn16()},
                       CzescPozycji{.pamiec = QStringLiteral("MemN21B"),
                                    .zrodlo = QStringLiteral("SrcN21B"),
                                    .tabela = QStringLiteral("JBN21B"),
                                    .kod = QStringLiteral("NB"),
                                    .typPozycji = QStringLiteral("NB"),
                                    .podtyp = {},
                                    .sumy = S::Brak,
                                    .sumyKolumn = &SumyPozycji::SumyKolumn7()}},
            .czescBudzetuZPlanu = false};
}

// The base class is built first and receives the layout, and only then can Czesc and ZrodloCzesci
// be asked for its parts. The four members are named shortcuts to what the base returns; this
// class neither creates nor deletes the tables and sources behind them.
TdtmSprawJB_N21::TdtmSprawJB_N21(QObject *owner, const KontekstSesji *kontekst)
    : TdtmSprawJB_Pozycje(owner, Uklad(), kontekst),
      MemN21(Czesc(0)),
      MemN21B(Czesc(1)),
      SrcN21(ZrodloCzesci(0)),
      SrcN21B(ZrodloCzesci(1))
{
    setObjectName(QStringLiteral("dtmSprawJB_N21"));
}

// Makes four declarations: the dated type "N" with the full description, the part codes "NA" and
// "NB" from a loop, and "N21". Only "N" is given a starting date, the one that ZarejestrujRbN also
// uses for the module and the opener.
void ZadeklarujTypyN21()
{
    // The amounts of a position, as the group sums add them.
    const QStringList kwotyN{QStringLiteral("K_0"), QStringLiteral("KO"), QStringLiteral("KF"), QStringLiteral("KR"),
                             QStringLiteral("KP"),  QStringLiteral("KS"), QStringLiteral("KU"), QStringLiteral("KC"),
                             QStringLiteral("KK"),  QStringLiteral("KI"), QStringLiteral("KB"), QStringLiteral("KG"),
                             QStringLiteral("KD"),  QStringLiteral("ZO"), QStringLiteral("ZZ"), QStringLiteral("ZF")};
    // Designated initializers must stay in the order in which the struct declares its fields, and
    // fields left out keep their defaults. The row code "N" leads to part A's table only, although
    // both tables are listed as row tables; part B is reached through "NB". The layout is a
    // function, so it is built when asked for and not during registration. In part B's package
    // section the column list reads as pairs, package name then table column: "G2" goes with P,
    // "PP" with Z. Adding or removing a single string would shift the pairs after it.
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("N"),
        .od = TypySprawozdan::PoczatekFormularzy2008,
        .rodzina = QStringLiteral("N21"),
        .tabelaGlowna = QStringLiteral("MemN21"),
        .tabeleWierszy = {QStringLiteral("JBN21"), QStringLiteral("JBN21B")},
        .kodyWierszy = {{.kod = QStringLiteral("N"), .tabela = QStringLiteral("JBN21"), .wgKolej = true}},
        .tabeleDodatkowe = {QStringLiteral("MemN21B")},
        .uklad = [] { return RodzinaPozycji(TdtmSprawJB_N21::Uklad()).UkladPamieci(); },
        .zrodlaWeryfikacji = {{QStringLiteral("N21"), QStringLiteral("MemN21")},
                              {QStringLiteral("N21B"), QStringLiteral("MemN21B")}},
        .symbol = QStringLiteral("Rb-N"),
        .symbolNaWydruk = QStringLiteral("Rb-N"),
        .tytul = QStringLiteral("Sprawozdanie o stanie należności wg tytułów"),
        .szablony = {{.plik = QStringLiteral("jb_frSprN21.frf")}, {.plik = QStringLiteral("jb_frSprN21_epodpis.frf")}, {.plik = QStringLiteral("jb_frSprN21_1.frf")}, {.plik = QStringLiteral("jb_frSprN21A.frf")}},
        .otwieracz = QStringLiteral("InpN21JB.OtworzSprawozdanie"),
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBN21"), .kod = QStringLiteral("N"), .plik = QStringLiteral("N"), .miejsce = 16},
                           {.tabela = QStringLiteral("JBN21B"), .kod = QStringLiteral("NB"), .plik = QStringLiteral("5"), .miejsce = 17}},
        // Part B read once per report; the positions of 2010 by the dictionary's names.
        .wczytywanie = {.zalaczniki = OpisTypuSprawozdania::WczytywanieArchiwum::Zalaczniki::PoRaporcie,
                        .pozycje2010Od = 344, .pozycje2010Do = 360},
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::Sprawozdania,
        .kolejnoscArchiwum = 4,
        .zrodlaBufora = {{QStringLiteral("N21"), QStringLiteral("JBN21")}, {QStringLiteral("N21B"), QStringLiteral("JBN21B")}},
        .archiwum = OpisTypuSprawozdania::Archiwum::Sprawozdan,
        .opisKontroli = QStringLiteral("  Sprawozdanie: o należnościach JB "),
        // The package is one for every period: the tables of both forms.
        .paczka = {.element = QStringLiteral("Rb-N"),
                   .tabele = {QStringLiteral("JBN21"), QStringLiteral("JBN21B"), QStringLiteral("JBN2")}},
        .tabeleKopii = {{QStringLiteral("JBN21")}, {QStringLiteral("JBN21B")}},
        // Receivables by title (part A) and sureties and guarantees (part B),
        // each a full list of its part's positions.
        .odczytPaczki = {.wiersze = OpisTypuSprawozdania::OdczytPaczki::Wiersze::Lista,
                         .staryUklad = true,
                         .sekcje = {{.element = QStringLiteral("Naleznosci"), .tabela = QStringLiteral("JBN21"),
                                     .kolumny = QStringList{QStringLiteral("N"), QStringLiteral("K_0")} + PolaNaleznosci::KolumnyPaczki(),
                                     .slownik = QStringLiteral("NA")},
                                    {.element = QStringLiteral("PoreczeniaGwarancje"), .tabela = QStringLiteral("JBN21B"),
                                     .kolumny = {QStringLiteral("O"), QStringLiteral("K_0"), QStringLiteral("FP"), QStringLiteral("F"),
                                                 QStringLiteral("G1"), QStringLiteral("R"), QStringLiteral("G2"), QStringLiteral("P"),
                                                 QStringLiteral("G3"), QStringLiteral("S"), QStringLiteral("G4"), QStringLiteral("U"),
                                                 QStringLiteral("PP"), QStringLiteral("Z"), QStringLiteral("Uwagi"), QStringLiteral("UWAGI")},
                                     .slownik = QStringLiteral("NB")}},
                         .uzupelnij = true,
                         .informacje = OpisTypuSprawozdania::OdczytPaczki::Informacje::UwagiPozycji},
        // Summed on two pages, parts A and B, by position.
        .sumaGrupowa = {.krok = OpisTypuSprawozdania::SumaGrupowa::Krok::Wiersze, .kolejnosc = 16,
                        .strony = {OpisTypuSprawozdania::SumaGrupowa::Pozycje(
                                       QStringLiteral("JBN21"), kwotyN, QStringLiteral("A. Należności oraz wybrane aktywa finansowe")),
                                   OpisTypuSprawozdania::SumaGrupowa::Pozycje(
                                       QStringLiteral("JBN21B"),
                                       {QStringLiteral("K_0"), QStringLiteral("F"), QStringLiteral("R"), QStringLiteral("P"),
                                        QStringLiteral("S"), QStringLiteral("U"), QStringLiteral("Z")},
                                       QStringLiteral("B. Należności z tytułu udzielonych poręczeń i gwarancji"))},
                        .arkusze = 2},
        .przycisk = QStringLiteral("BtnInpN"),
        .przeliczanieBledow = {{.pole = QStringLiteral("chbNaleznosci"), .napis = QStringLiteral("należności"), .kolejnosc = 4}},
        .kolejnoscKonsolidacji = 4,
        .numerZnacznika = 7,
    });
    // The codes the form's two parts are stored under, also as types of
    // their own in older databases and archives, and "N21", the family's own
    // code of the report: its rows are read by its parts' codes.
    const KodWierszy czesci[] = {{.kod = QStringLiteral("NA"), .tabela = QStringLiteral("JBN21"), .wgKolej = true},
                                 {.kod = QStringLiteral("NB"), .tabela = QStringLiteral("JBN21B"), .wgKolej = true}};
    // Each part code becomes a small type with one table and one row code, and with no family,
    // main table or date: the first pass declares "NA" for JBN21, the second "NB" for JBN21B.
    for (const KodWierszy &k : czesci)
        TypySprawozdan::Zadeklaruj({.kod = k.kod, .tabeleWierszy = {k.tabela}, .kodyWierszy = {k}});
    // Shares the family, main table and row tables of "N" but differs in its row codes: "N21"
    // lists both parts, A then B, where "N" lists only its own code for JBN21. A change to the
    // tables of one declaration has to be made in the other too.
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("N21"),
        .rodzina = QStringLiteral("N21"),
        .tabelaGlowna = QStringLiteral("MemN21"),
        .tabeleWierszy = {QStringLiteral("JBN21"), QStringLiteral("JBN21B")},
        .kodyWierszy = {czesci[0], czesci[1]},
    });
}
