#pragma once
// Which storage the session works on, for the routines that choose table names
// and SQL by it. The database session sets it once at start.
#include <QString>

namespace db { class DataSet; class Database; }

namespace ZDutils {

// True on the server database (Firebird), false on the local one.
bool JestInterBase();
void UstawJestInterBase(bool serwer);

// The session's database "DB_JB" (or "DBi_JB" when druga), found by name;
// throws EDatabaseError when it does not exist.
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
