#include "reports/debt/PolaNaleznosci.h"

namespace PolaNaleznosci {

const QStringList &Wiersze()
{
    static const QStringList w{QStringLiteral("N"),  QStringLiteral("N1"),  QStringLiteral("N11"), QStringLiteral("N2"),
                               QStringLiteral("N21"), QStringLiteral("N3"), QStringLiteral("N4"),  QStringLiteral("N41")};
    return w;
}

const QStringList &Kolumny()
{
    static const QStringList k{QString(),         QStringLiteral("KO"), QStringLiteral("KF"), QStringLiteral("KR"),
                               QStringLiteral("KP"), QStringLiteral("KS"), QStringLiteral("KU"), QStringLiteral("KC"),
                               QStringLiteral("KK"), QStringLiteral("ZO"), QStringLiteral("ZZ"), QStringLiteral("ZF")};
    return k;
}

const QStringList &KolumnyPaczki()
{
    static const QStringList k{
        QStringLiteral("KO"),  QStringLiteral("KO"), QStringLiteral("KFP"), QStringLiteral("KF"), QStringLiteral("KG1"),
        QStringLiteral("KR"),  QStringLiteral("KG2"), QStringLiteral("KP"), QStringLiteral("KG3"), QStringLiteral("KS"),
        QStringLiteral("KG4"), QStringLiteral("KU"), QStringLiteral("KBC"), QStringLiteral("KC"), QStringLiteral("KBK"),
        QStringLiteral("KK"),  QStringLiteral("KIF"), QStringLiteral("KI"), QStringLiteral("KPN"), QStringLiteral("KB"),
        QStringLiteral("KGD"), QStringLiteral("KG"), QStringLiteral("KIN"), QStringLiteral("KD"), QStringLiteral("ZO"),
        QStringLiteral("ZO"),  QStringLiteral("ZSE"), QStringLiteral("ZZ"), QStringLiteral("ZPZ"), QStringLiteral("ZF"),
        QStringLiteral("Uwagi"), QStringLiteral("UWAGI")};
    return k;
}

} // namespace PolaNaleznosci
