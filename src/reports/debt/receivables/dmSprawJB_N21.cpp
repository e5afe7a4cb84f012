#include "reports/debt/receivables/dmSprawJB_N21.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"

namespace {

using Para = ModulSprawozdan<TdtmSprawJB_N21>;

} // namespace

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

TdtmSprawJB_N21 *dtmSprawJB_N21()
{
    return Para::Instancja();
}

bool AcquireSprawJB_N21()
{
    return Para::Acquire();
}

bool ReleaseSprawJB_N21()
{
    return Para::Release();
}

void UstawKontekstN21(const KontekstSesji *kontekst)
{
    Para::UstawKontekst(kontekst);
}

void ZadeklarujTypyN21()
{
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("N"),
        .od = TypySprawozdan::PoczatekFormularzy2008,
        .rodzina = QStringLiteral("N21"),
        .tabelaGlowna = QStringLiteral("MemN21"),
        .tabeleWierszy = {QStringLiteral("JBN21"), QStringLiteral("JBN21B")},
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
        .zrodlaBufora = {{QStringLiteral("N21"), QStringLiteral("JBN21")}, {QStringLiteral("N21B"), QStringLiteral("JBN21B")}},
    });
}
