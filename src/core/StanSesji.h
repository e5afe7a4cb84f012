#pragma once
// What the program's session stands on now: the storage, the session's two
// databases, and the period, unit and JST of the session record. The session
// module (dmMainJB) keeps it current; the shared routines below the session
// (ZDutils) read it from here, so that they need not know the session module.
#include "core/OkresSprawozdawczy.h"

namespace db {
class Database;
} // namespace db

struct TStanSesji {
    // The session works on the server database (Firebird); false: the local one.
    bool serwer = false;
    // The session's databases; nullptr without a session.
    db::Database *DB_JB = nullptr;
    db::Database *DBi_JB = nullptr;
    // The session record is open; the period, unit and JST below are its
    // values (empty and 0 while it has no row).
    bool jestRekord = false;
    OkresSprawozdawczy okres;
    int ID_JB = 0;
    int ID_JST = 0;
};

// The state as the session left it last.
const TStanSesji &StanSesji();
// Replaces it: the session module as the session changes (and tests that work
// without a session module).
void UstawStanSesji(const TStanSesji &stan);
