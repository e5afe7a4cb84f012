#pragma once
// Report-type helpers shared by the report modules: running one statement of a
// report's save inside a transaction.
namespace db {
class Database;
class Query;
} // namespace db

namespace uTypySpr {

// Executes the query's statement (one without result rows).
// Without wTransakcji it only executes it. With wTransakcji:
//  - when `baza` is already in a transaction, the statement only runs in it:
//    the owner of that transaction commits or rolls it back;
//  - otherwise a transaction is started on `baza`, committed after the
//    statement, or rolled back when the statement or the commit fails.
// A failure always reaches the caller (after the rollback).
void WykonajWTransakcji(db::Database *baza, db::Query *zapytanie, bool wTransakcji);

} // namespace uTypySpr
