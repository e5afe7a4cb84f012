#include "dbupgrade/PlanPozaZbiorowka.h"

#include "core/uTypySpr.h"
#include "dbupgrade/SqlAktualizacji.h"

namespace uPlanZbiorowki {

bool PlanPozaZbiorowka(db::Database &baza, const QString &typSpr, int podtyp)
{
    if (!uTypySpr::JestRB3(typSpr))
        return true;
    // The first row decides when several plan rows share the sub-type.
    const QVariant ival4 = aktualizacja::Wartosc(baza, QStringLiteral("SELECT IVAL4 FROM JBSPRAWPLAN WHERE PODTYP = ?"), {podtyp});
    return ival4.toInt() <= 0;
}

} // namespace uPlanZbiorowki
