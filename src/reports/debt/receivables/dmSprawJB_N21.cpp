#include "reports/debt/receivables/dmSprawJB_N21.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"

UkladPozycji TdtmSprawJB_N21::Uklad()
{
    using S = CzescPozycji::Sumy;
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

TdtmSprawJB_N21::TdtmSprawJB_N21(QObject *owner, const KontekstSesji *kontekst)
    : TdtmSprawJB_Pozycje(owner, Uklad(), kontekst),
      MemN21(Czesc(0)),
      MemN21B(Czesc(1)),
      SrcN21(ZrodloCzesci(0)),
      SrcN21B(ZrodloCzesci(1))
{
    setObjectName(QStringLiteral("dtmSprawJB_N21"));
}

void ZadeklarujTypyN21()
{
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("N"),
        .od = TypySprawozdan::PoczatekFormularzy2008,
        .rodzina = QStringLiteral("N21"),
        .tabelaGlowna = QStringLiteral("MemN21"),
        .tabeleWierszy = {QStringLiteral("JBN21"), QStringLiteral("JBN21B")},
        .kodyWierszy = {{.kod = QStringLiteral("N"), .tabela = QStringLiteral("JBN21"), .wgKolej = true}},
        .tabeleDodatkowe = {QStringLiteral("MemN21B")},
        .zrodlaWeryfikacji = {{QStringLiteral("N21"), QStringLiteral("MemN21")},
                              {QStringLiteral("N21B"), QStringLiteral("MemN21B")}},
        .symbol = QStringLiteral("Rb-N"),
        .symbolNaWydruk = QStringLiteral("Rb-N"),
        .tytul = QStringLiteral("Sprawozdanie o stanie należności wg tytułów"),
        .szablony = {{.plik = QStringLiteral("jb_frSprN21.frf")}, {.plik = QStringLiteral("jb_frSprN21_epodpis.frf")}, {.plik = QStringLiteral("jb_frSprN21_1.frf")}, {.plik = QStringLiteral("jb_frSprN21A.frf")}},
        .otwieracz = QStringLiteral("InpN21JB.OtworzSprawozdanie"),
        .uklad = [] { return RodzinaPozycji(TdtmSprawJB_N21::Uklad()).UkladPamieci(); },
        .czlonyArchiwum = {{QStringLiteral("JBN21"), QStringLiteral("N")}, {QStringLiteral("JBN21B"), QStringLiteral("NB")}},
        .ladowanie = OpisTypuSprawozdania::Ladowanie::CzescB,
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::Sprawozdania,
        .kolejnoscArchiwum = 4,
        .zrodlaBufora = {{QStringLiteral("N21"), QStringLiteral("JBN21")}, {QStringLiteral("N21B"), QStringLiteral("JBN21B")}},
        // The package is one for every period: the tables of both forms.
        .paczka = {.element = QStringLiteral("Rb-N"),
                   .tabele = {QStringLiteral("JBN21"), QStringLiteral("JBN21B"), QStringLiteral("JBN2")}},
        .przycisk = QStringLiteral("BtnInpN"),
        .przeliczanieBledow = {{.pole = QStringLiteral("chbNaleznosci"), .napis = QStringLiteral("należności"), .kolejnosc = 4}},
        .kolejnoscKonsolidacji = 4,
    });
    // The codes the form's two parts are stored under, also as types of
    // their own in older databases and archives, and "N21", the family's own
    // code of the report: its rows are read by its parts' codes.
    const KodWierszy czesci[] = {{.kod = QStringLiteral("NA"), .tabela = QStringLiteral("JBN21"), .wgKolej = true},
                                 {.kod = QStringLiteral("NB"), .tabela = QStringLiteral("JBN21B"), .wgKolej = true}};
    for (const KodWierszy &k : czesci)
        TypySprawozdan::Zadeklaruj({.kod = k.kod, .tabeleWierszy = {k.tabela}, .kodyWierszy = {k}});
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("N21"),
        .rodzina = QStringLiteral("N21"),
        .tabelaGlowna = QStringLiteral("MemN21"),
        .tabeleWierszy = {QStringLiteral("JBN21"), QStringLiteral("JBN21B")},
        .kodyWierszy = {czesci[0], czesci[1]},
    });
}
