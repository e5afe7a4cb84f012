#pragma once
// The services between the administration and the rest of the program: what
// the administration needs from the subsystems above it (UslugiAdministracji),
// and the registration of what it gives the session of the core
// (UslugiSesji): the first-run wizard, the copy of unit-group memberships into
// a period and, for the work of opening a period, the registration of a
// unit's report in the report registry through the report data module.
#include "core/OkresSprawozdawczy.h"

#include <QString>
#include <functional>

namespace db {
class Database;
} // namespace db

// What the administration needs from above, read through
// uslugi().daj<UslugiAdministracji>(); an unset member is a service the
// program does not have.
struct UslugiAdministracji {
    // The list of planned reports of the session period, shown modally.
    // Unset: the new-period wizard does not offer it.
    std::function<void()> PokazWykazSprawozdan;
};

// Fills the session's services (UslugiSesji) with the administration's.
void ZarejestrujUslugiAdministracji();

// The registration of one report as the period opening asks for it (see
// UslugiSesji::ZarejestrujSprawozdanie): on `baza`, joining its open transaction.
int ZarejestrujSprawozdanieWOkresie(db::Database &baza, KluczSprawozdania klucz);
