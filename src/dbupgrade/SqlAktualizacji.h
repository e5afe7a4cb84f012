#pragma once
// Small statement helpers of the database upgrade: statements with bound
// values (dates go in as the storage keeps them, never as literals), reading a
// few rows, and questions about the structure of a table.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace db { class Database; }

namespace aktualizacja {

// Executes one statement with positional ("?") values; returns the rows
// affected. Throws EDBEngineError. On the server a change of structure
// (CREATE, ALTER, DROP) inside a transaction commits that transaction first,
// runs on its own and opens a new transaction for what follows.
int Wykonaj(db::Database &baza, const QString &sql, const QVariantList &wartosci = {});
// The same, but a failure is swallowed: false when the statement failed.
bool WykonajCicho(db::Database &baza, const QString &sql, const QVariantList &wartosci = {});
// All rows of a query, each as its column values in order. Throws EDBEngineError.
QList<QVariantList> Wybierz(db::Database &baza, const QString &sql, const QVariantList &wartosci = {});
// The first column of the first row; an invalid value when there is no row.
QVariant Wartosc(db::Database &baza, const QString &sql, const QVariantList &wartosci = {});
// A text read from either storage: server text blobs come as UTF-8 bytes,
// server CHAR columns padded with blanks.
QString Tekst(const QVariant &v);

// The columns of a table in their order, upper case; empty when the table
// does not exist.
QStringList KolumnyTabeli(db::Database &baza, const QString &tabela);
bool MaKolumne(db::Database &baza, const QString &tabela, const QString &kolumna);
bool MaTabele(db::Database &baza, const QString &tabela);
// Whether an index of that name exists (SQLite: anywhere in the file; server:
// anywhere in the database). Index names are compared in upper case.
bool MaIndeks(db::Database &baza, const QString &indeks);

// Runs `praca` in a transaction of its own unless the database is in one
// already (then the outer owner commits). A failure rolls back what `praca`
// did (only when this call started the transaction) and is raised again.
void WTransakcji(db::Database &baza, const std::function<void()> &praca);

} // namespace aktualizacja
