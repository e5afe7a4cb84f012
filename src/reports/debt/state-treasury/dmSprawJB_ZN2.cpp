#include "reports/debt/state-treasury/dmSprawJB_ZN2.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"

namespace {

CzescPozycji czesc(const char *pamiec, const char *zrodlo, const char *kod)
{
    return {.pamiec = QString::fromLatin1(pamiec),
            .zrodlo = QString::fromLatin1(zrodlo),
            .tabela = QStringLiteral("JBZN2"),
            .kod = QString::fromLatin1(kod),
            .typPozycji = QString::fromLatin1(kod),
            .podtyp = QString::fromLatin1(kod),
            .sumy = CzescPozycji::Sumy::Drzewo,
            .sumyKolumn = &SumyPozycji::SumyKolumn16()};
}

} // namespace

UkladPozycji TdtmSprawJB_ZN2::Uklad()
{
    return {.typ = QStringLiteral("ZN"),
            .czesci = {czesc("MemZN2", "SrcZN2", "ZNZ"), czesc("MemZN2N", "SrcZN2N", "ZNN")},
            .czescBudzetuZPlanu = true};
}

TdtmSprawJB_ZN2::TdtmSprawJB_ZN2(QObject *owner, const KontekstSesji *kontekst)
    : TdtmSprawJB_Pozycje(owner, Uklad(), kontekst),
      MemZN2(Czesc(0)),
      MemZN2N(Czesc(1)),
      SrcZN2(ZrodloCzesci(0)),
      SrcZN2N(ZrodloCzesci(1))
{
    setObjectName(QStringLiteral("dtmSprawJB_ZN2"));
}

void ZadeklarujTypyZN2()
{
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("ZN"),
        .rodzina = QStringLiteral("ZN2"),
        .tabelaGlowna = QStringLiteral("MemZN2"),
        .tabeleWierszy = {QStringLiteral("JBZN2")},
        // The two parts of the one table, none by the type's code.
        .kodyWierszy = {{.kod = QStringLiteral("ZNZ"), .tabela = QStringLiteral("JBZN2"), .czesc = QStringLiteral("ZNZ"), .wgKolej = true},
                        {.kod = QStringLiteral("ZNN"), .tabela = QStringLiteral("JBZN2"), .czesc = QStringLiteral("ZNN"), .wgKolej = true}},
        .tabeleDodatkowe = {QStringLiteral("MemZN2N")},
        .zrodlaWeryfikacji = {{QStringLiteral("ZN2"), QStringLiteral("MemZN2")},
                              {QStringLiteral("ZN2N"), QStringLiteral("MemZN2N")}},
        .symbol = QStringLiteral("Rb-ZN"),
        .tytul = QStringLiteral("Rb-ZN Sprawozdanie o stanie zobowiązań oraz należności Skarbu Państwa"),
        .szablony = {{.plik = QStringLiteral("jb_frSprZN2.frf")}, {.plik = QStringLiteral("jb_frSprZN2_epodpis.frf")}},
        .otwieracz = QStringLiteral("InpZN2JB.OtworzSprawozdanie"),
        .uklad = [] { return RodzinaPozycji(TdtmSprawJB_ZN2::Uklad()).UkladPamieci(); },
        // A plan row is named after its budget part (VAL3).
        .nazwaPlanu = {.slownik = QStringLiteral("SELECT CZB_ID,NAZWA,CZESCBUDZET FROM S_CZESCIB"),
                       .klucz = QStringLiteral("CZB_ID"),
                       .polePlanu = QStringLiteral("VAL3"),
                       .symbol = QStringLiteral("CZESCBUDZET"),
                       .nazwa = QStringLiteral("NAZWA"),
                       .kluczLiczbowy = true},
        .czlonyArchiwum = {{QStringLiteral("JBZN2"), QStringLiteral("ZN")}},
        .ladowanie = OpisTypuSprawozdania::Ladowanie::SkarbPanstwa,
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::PoPozycjach,
        .kolejnoscArchiwum = 2,
        // Every row written by a row code takes the plan's budget part.
        .polaPlanu = {{QStringLiteral("CZESC"), OpisTypuSprawozdania::PolePlanu::Z::VAL1}},
        .paczka = {.element = QStringLiteral("Rb-ZN"), .tabele = {QStringLiteral("JBZN2")}},
        .przycisk = QStringLiteral("BtnInpZN"),
    });
}
