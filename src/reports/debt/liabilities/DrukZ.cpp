/*
 * Chooses the print template and gives the report engine its data sets, each under the name the
 * template reads it by.
 */
#include "reports/debt/liabilities/DrukZ.h"

#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/dmDrukJB.h"

namespace DrukZ {

namespace {

struct Zbior {
    const char *zbior;
    const char *tabela;
    const char *porzadek;
};

// Each set is a table's rows for the report idSpraw in the order given, so another table needs
// just one more entry in the caller's list.
void ustaw(TdtmDrukJB &druk, TRaportJB &raport, int idSpraw, std::initializer_list<Zbior> zbiory)
{
    for (const Zbior &z : zbiory)
        raport.Silnik.ustawZbior(QString::fromLatin1(z.zbior), druk.ZbiorWersji(QString::fromLatin1(z.tabela), idSpraw,
                                                                                QString::fromLatin1(z.porzadek)));
}

} // namespace

QString SzablonZ(int wariant)
{
    // Any variant other than 1 falls back to the plain printout.
    return wariant == 1 ? QStringLiteral("jb_frSprZ_epodpis.frf") : QStringLiteral("jb_frSprZ.frf");
}

void PrzygotujZbiory(TdtmDrukJB &druk, TRaportJB &raport, int idSpraw)
{
    // The numbered lists sort by LP first, and IDD settles rows with equal LP; the other sets keep
    // the order of IDD.
    ustaw(druk, raport, idSpraw,
          {{"frZ", "JBZ2", "IDD"},
           {"frZKP", "JBZ2KP", "IDD"},
           {"frZZB", "JBZ2ZB", "LP, IDD"},
           {"frZPW", "JBZ2PW", "LP, IDD"},
           {"frZKZ", "JBZ2KZ", "LP, IDD"},
           {"frZJednostki", "JBZ2JEDNOSTKI", "IDD"}});
}

void PrzygotujZbioryN(TdtmDrukJB &druk, TRaportJB &raport, int idSpraw)
{
    ustaw(druk, raport, idSpraw, {{"frN", "JBN2", "IDD"}});
}

} // namespace DrukZ
