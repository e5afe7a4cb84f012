#include "reports/framework/PlanPozaZbiorowka.h"

#include "core/uTypySpr.h"
#include "platform/db/Statement.h"
#include "reports/framework/RodzajeTypow.h"

namespace uPlanZbiorowki {

bool PlanPozaZbiorowka(db::Database &baza, const QString &typSpr, int podtyp)
{
    if (!TypySprawozdan::PlanZDzialem(typSpr))
        return true;
    // The first row decides when several plan rows share the sub-type.
    return db::scalar(baza, QStringLiteral("SELECT IVAL4 FROM JBSPRAWPLAN WHERE PODTYP = ?"), {podtyp}).toInt() <= 0;
}

} // namespace uPlanZbiorowki
