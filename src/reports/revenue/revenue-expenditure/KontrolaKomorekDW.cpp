/*
 * Runs the shared classification checks on the row table and paragraph queries picked by the type,
 * with the fourth digit forced on for "W" whatever the caller passes.
 */
#include "reports/revenue/revenue-expenditure/KontrolaKomorekDW.h"

#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"

KontrolaKomorekDW::KontrolaKomorekDW(TdtmSprawJB_DW &modul, const QString &typ, int &stanNegatywny, bool czwartaCyfra)
    : KontrolaPodzialek(modul, *modul.TabelaWierszy(typ), typ == QLatin1String("W") ? modul.rxqrS_ParW : modul.rxqrS_ParD,
                        typ == QLatin1String("W") ? modul.rxqrS_ParW4 : modul.rxqrS_ParD4, typ == QLatin1String("W"),
                        stanNegatywny, czwartaCyfra || typ == QLatin1String("W"))
{
}
