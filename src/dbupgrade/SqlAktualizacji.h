#pragma once
// The upgrade's own rules around db::Statement: a change of structure on the
// server inside a transaction, a statement whose failure is only reported by
// its answer, a step's own transaction, and texts read from either storage.
// Everything else runs through the db:: shorthands (db::execute, db::scalar,
// db::selectRows) and asks about the structure through db::Database::structure().
#include "platform/db/Schema.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace db { class Database; }

namespace aktualizacja {

// Executes one statement with positional ("?") values; returns the rows
// affected. Throws EDBEngineError. On the server a change of structure
// (CREATE, ALTER, DROP) inside a transaction commits that transaction first,
// runs on its own and opens a new transaction for what follows.
int Wykonaj(db::Database &baza, const QString &sql, const QVariantList &wartosci = {});
// What runs on the server just before such a commit, in the transaction it
// commits (the ladder records there how far it got); empty: nothing. Set
// while a ladder runs, by PrzedZatwierdzeniem's guard.
class PrzedZatwierdzeniem {
public:
    explicit PrzedZatwierdzeniem(std::function<void(db::Database &)> praca);
    ~PrzedZatwierdzeniem();
    PrzedZatwierdzeniem(const PrzedZatwierdzeniem &) = delete;
    PrzedZatwierdzeniem &operator=(const PrzedZatwierdzeniem &) = delete;

private:
    std::function<void(db::Database &)> m_poprzednia;
};
// The same, but a failure is swallowed: false when the statement failed.
bool WykonajCicho(db::Database &baza, const QString &sql, const QVariantList &wartosci = {});
// A text as read: without the blanks that pad it on the right.
QString Tekst(const QVariant &v);

// Runs `praca` in a transaction of its own unless the database is in one
// already (then the outer owner commits). A failure rolls back what `praca`
// did (only when this call started the transaction) and is raised again.
void WTransakcji(db::Database &baza, const std::function<void()> &praca);

// Whether a query finds any row (the look before a repair that writes).
bool JestWiersz(db::Database &baza, const QString &sql, const QVariantList &wartosci = {});

// A repair of the rows a condition finds: "UPDATE tabela SET zmiana warunek"
// runs only when "SELECT 1 FROM tabela warunek" finds a row, so that a start
// with nothing to repair writes nothing. `warunek` is the WHERE clause; the
// values of `zmiana` come first, then those of the condition. True when the
// update ran. Throws EDBEngineError.
bool Popraw(db::Database &baza, const QString &tabela, const QString &zmiana, const QString &warunek,
            const QVariantList &wartosciZmiany = {}, const QVariantList &wartosciWarunku = {});
// The catalogue's table as this database has it: only the columns the
// database's table has, in the catalogue's order (the rows a step loads name
// no other). Throws EAbstractError when the database has no such table.
db::schema::TableDef TabelaWBazie(db::Database &baza, const db::schema::TableDef &wzor);

// The same, but a failure is swallowed (false).
bool PoprawCicho(db::Database &baza, const QString &tabela, const QString &zmiana, const QString &warunek,
                 const QVariantList &wartosciZmiany = {}, const QVariantList &wartosciWarunku = {});

} // namespace aktualizacja
