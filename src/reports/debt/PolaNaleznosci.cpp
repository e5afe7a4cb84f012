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

} // namespace PolaNaleznosci
