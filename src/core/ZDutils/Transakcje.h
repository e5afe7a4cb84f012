#pragma once
// Transactions of the session's databases (DB_JB, DBi_JB) and the forced
// write of a dataset's pending changes.
//
// The transaction routines work on the database they are given, whichever
// storage it is on. On the local storage both logical databases share one
// physical connection and so one transaction: a transaction started on one of
// them is joined by the other, and committing either ends it for both.
//
// The "X" routines answer with a success flag instead of raising: a failure is
// handed to the exception reporter (log and message) and the answer is false,
// or, with przerwijPrzyBledzie, the silent abort is raised after the report.
#include <QtGlobal>

namespace db {
class DataSet;
class Database;
} // namespace db

namespace ZDutils {

// Starts a transaction unless the database is already in one (a nested call
// joins the outer transaction and starts nothing). True when the database is
// in a transaction afterwards.
bool StartTransactionZ(db::Database *baza, bool przerwijPrzyBledzie = false);

// Commits (rolls back) the open transaction; true when none is left open.
// Without a transaction the call is reported ("(poza blokiem except)" in the
// log, the user is told unless cichoBezTransakcji) and the answer is false.
bool CommitX(db::Database *baza, bool cichoBezTransakcji = false, bool przerwijPrzyBledzie = false);
bool RollbackX(db::Database *baza, bool cichoBezTransakcji = false, bool przerwijPrzyBledzie = false);
// CommitX, and RollbackX with the same flags only when the commit answered
// false; the answer is the commit's.
bool CommitLubRollbackX(db::Database *baza, bool cichoBezTransakcji = false, bool przerwijPrzyBledzie = false);

// Makes sure a dataset's changes are in the storage: a pending edit of a
// table or query is posted (an unmodified one cancelled). On the server, and
// with tylkoTabeleLokalne for a dataset that is not a local table, nothing is
// done and the answer is true. Otherwise true when the dataset is an open
// table, query or dBase table (their posts are written through at once), false
// for any other dataset or a closed one, and false (logged only) on an error.
bool BDEcommit(db::DataSet *ds, bool tylkoTabeleLokalne = true);

// Whether a dataset is a table of the local storage:
//   1   a table or query of a local (SQLite) database, or a dBase table;
//   0   a table or query of the server database, or any other dataset;
//   255 cannot tell: a table or query without a database.
quint8 JestTabelaParadox(const db::DataSet *ds);

} // namespace ZDutils
