#pragma once
// The report types a unit's consolidation options may name, in the order the
// stored list keeps, as the families declare them
// (OpisTypuSprawozdania::kolejnoscKonsolidacji); app_typy_sprawozdan_test
// holds it equal to the families' declarations.
#include "reports/framework/OpisTypuSprawozdania.h"

#include <QStringList>

inline QStringList KodyKonsolidacjiTypow()
{
    return {"D", "W", "Z", "N", "RB30", "RB31", "RB32", "RB33", "RB50", "RBZZ", "PRBN", "PRBZ"};
}

// Declares the types with their places alone (each from 1 on).
inline void ZadeklarujKonsolidacjeTypow()
{
    int i = 0;
    for (const QString &kod : KodyKonsolidacjiTypow())
        TypySprawozdan::Zadeklaruj({.kod = kod, .kolejnoscKonsolidacji = ++i});
}
