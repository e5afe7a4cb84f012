#pragma once
// Which storage and databases the session works on, for the routines that
// choose table names and SQL by them (as the session keeps them in
// core/StanSesji.h).
#include <QString>

namespace db { class DataSet; class Database; }

namespace ZDutils {

// True on the server database (Firebird), false on the local one.
bool JestInterBase();

// The session's database DB_JB (or DBi_JB when druga); throws EDatabaseError
// when there is no session.
db::Database *BazaSesji(bool druga = false);

// The database a dataset works on (nullptr for memory tables and the like).
db::Database *BazaZbioru(const db::DataSet *ds);
// The dataset is on the server database.
bool NaSerwerze(const db::DataSet *ds);

// Names used in contexts and messages: the database component's name and the
// owner's name (empty when there is none).
QString NazwaBazy(const db::DataSet *ds);
QString NazwaWlasciciela(const db::DataSet *ds);

} // namespace ZDutils
