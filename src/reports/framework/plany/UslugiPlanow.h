#pragma once
// The session's new-period work that the plans serve: the program calls
// ZarejestrujUslugiPlanow at start to fill UslugiSesji::OdtworzWykazSprawozdan
// (the planned-report lists) and UslugiSesji::PrzepiszPlan (the plan figures).
#include "core/OkresSprawozdawczy.h"

namespace db {
class Database;
}

void ZarejestrujUslugiPlanow();

// Copies the plan figures of the earlier report of the year into the report
// of `klucz` on `baza` (joining the transaction open there; raises on a
// storage failure). The copy counts as a save of the target version. True
// when there was something to copy.
bool PrzepiszPlanWOkresie(db::Database &baza, const KluczSprawozdania &klucz);
