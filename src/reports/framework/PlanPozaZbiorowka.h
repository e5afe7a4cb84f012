#pragma once
// Plan rows tied to collective statements: a plan row of JBSPRAWPLAN whose
// IVAL4 is above 0 belongs to a collective (group) statement of the Rb-30 to
// Rb-34 reports; a unit's report of it is registered as not passed on
// (PRZEKAZ "0").
#include <QString>

namespace db {
class Database;
} // namespace db

namespace uPlanZbiorowki {

// True when a report of the type and plan sub-type stands outside any
// collective statement: always for a type not beginning with "RB3" (letter
// case counts, the database is not read); otherwise when the plan row's
// IVAL4 in `baza` (the report database of the module that asks) is 0, empty
// or missing. A failing query raises.
bool PlanPozaZbiorowka(db::Database &baza, const QString &typSpr, int podtyp);

} // namespace uPlanZbiorowki
