#pragma once
// The remarks member the financial statements share in a dispatch archive:
// every statement declares it among its members (JBUWAGI, a member of
// several types, without a code of its own), under "1", which older writers
// exchanged with the Rb-ST member's "T".
#include "reports/framework/OpisTypuSprawozdania.h"

inline OpisTypuSprawozdania::CzlonArchiwum CzlonUwagArchiwum()
{
    return {.tabela = QStringLiteral("JBUWAGI"), .plik = QStringLiteral("1"), .plikDawny = QStringLiteral("T"), .miejsce = 3};
}
