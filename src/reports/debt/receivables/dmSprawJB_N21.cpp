#include "reports/debt/receivables/dmSprawJB_N21.h"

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
