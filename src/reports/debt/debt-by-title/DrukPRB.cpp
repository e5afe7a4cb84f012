/*
 * Names the print template and hands the report engine the data sets it reads, loaded for one
 * saved report. The unit group's name comes last, since its key is taken from a table loaded
 * before.
 */
#include "reports/debt/debt-by-title/DrukPRB.h"

#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/dmDrukJB.h"

#include <vector>

namespace DrukPRB {

// "PRBN" with variant 1 gives "jb_frSprPRBN_epodpis.frf"; any other variant gives
// "jb_frSprPRBN.frf".
QString Szablon(const QString &typ, int wariant)
{
    return QStringLiteral("jb_frSpr") + typ + (wariant == 1 ? QStringLiteral("_epodpis") : QString())
        + QStringLiteral(".frf");
}

void PrzygotujZbiory(TdtmDrukJB &druk, TRaportJB &raport, const QString &typ, int idSpraw)
{
    struct Zbior {
        const char *zbior;
        const char *tabela;
        const char *porzadek;
    };
    const std::vector<Zbior> zbiory = typ == QLatin1String("PRBN")
        ? std::vector<Zbior>{{"fND", "JBPRBN", "IDD"}}
        : std::vector<Zbior>{{"tblPRBZE", "JBPRBZE", "IDD"},
                             {"tblPRBZF", "JBPRBZF", "IDD"},
                             {"tblPRBZK", "JBPRBZK", "LP, IDD"},
                             {"tblPRBZP", "JBPRBZP", "LP, IDD"}};
    QVariant pt;
    for (const Zbior &z : zbiory) {
        druk::ZbiorDanych zbior = druk.ZbiorWersji(QString::fromLatin1(z.tabela), idSpraw, QString::fromLatin1(z.porzadek));
        // The unit-group category of the report row (the first table's).
        if (pt.isNull())
            pt = zbior.wartosc(0, QStringLiteral("PT"));
        // The set is moved away here, so PT has to be read from it first.
        raport.Silnik.ustawZbior(QString::fromLatin1(z.zbior), std::move(zbior));
    }
    // Registered even when no PT was found, so the engine has a set under this name.
    raport.Silnik.ustawZbior(QStringLiteral("qryS_DDP"),
                             druk.Zbior(QStringLiteral("SELECT NAZWA FROM S_DDP WHERE PT = ?"),
                                        {pt.isNull() ? QVariant(QString()) : QVariant(pt.toString().trimmed())}));
}

} // namespace DrukPRB
