#include "reports/debt/liabilities/DrukZ.h"

#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/dmDrukJB.h"

namespace DrukZ {

QString SzablonZ(int wariant)
{
    return wariant == 1 ? QStringLiteral("jb_frSprZ_epodpis.frf") : QStringLiteral("jb_frSprZ.frf");
}

void PrzygotujZbiory(TdtmDrukJB &druk, TRaportJB &raport, int idSpraw)
{
    const struct {
        const char *zbior;
        const char *tabela;
        const char *porzadek;
    } zbiory[] = {
        {"frZ", "JBZ2", "IDD"},     {"frZKP", "JBZ2KP", "IDD"},     {"frZZB", "JBZ2ZB", "LP, IDD"},
        {"frZPW", "JBZ2PW", "LP, IDD"}, {"frZKZ", "JBZ2KZ", "LP, IDD"}, {"frZJednostki", "JBZ2JEDNOSTKI", "IDD"},
    };
    for (const auto &z : zbiory)
        raport.Silnik.ustawZbior(QString::fromLatin1(z.zbior), druk.ZbiorWersji(QString::fromLatin1(z.tabela), idSpraw,
                                                                                QString::fromLatin1(z.porzadek)));
}

} // namespace DrukZ
