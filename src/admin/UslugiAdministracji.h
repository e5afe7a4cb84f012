#pragma once
// Registers the services of the administration subsystem in the core's
// slots (core/Uslugi.h): the first-run wizard, the new-period wizard, the
// system parameters and the copy of unit-group memberships into a period;
// and, for the work of opening a period, the registration of a unit's report
// in the report registry through the report data module.
#include <QString>

namespace db {
class Database;
} // namespace db

void ZarejestrujUslugiAdministracji();

// The registration of one report as the period opening asks for it (see
// Uslugi::ZarejestrujSprawozdanie): on `baza`, joining its open transaction.
int ZarejestrujSprawozdanieWOkresie(db::Database &baza, const QString &typSpr, int idJst, int podtyp,
                                    const QString &okres, const QString &rok, int idJb);
