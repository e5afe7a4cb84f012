#pragma once
// Changes of a table's layout that keep its rows: columns inserted at given
// places, columns moved, and (on the local storage) a table rebuilt with other
// column definitions. The server moves columns in place (ALTER COLUMN ...
// POSITION); SQLite adds columns only at the end, so there the table is
// rebuilt: a new table with the wanted columns, the rows copied with their row
// ids, the old table dropped and the new one renamed, then its indexes,
// triggers and the views that read it made again, all inside one savepoint so
// that a failure leaves the table as it was.
//
// The upgrade ladder and the table maintenance of the application share these
// routines. Every routine throws EDatabaseError / EDBEngineError on failure.
// A change needs the table to itself: while another program or workstation
// holds it, the change is refused with EDBEngineError (LockConflict) whose
// message begins "Tabela musi być otwarta w trybie wyłączności", and the
// table stays as it was.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {

class Database;

// One column of a local table: its definition as CREATE TABLE writes it
// ("KWOTA7 DOUBLE PRECISION") and the column of the old table whose values it
// takes on a rebuild (empty: a new column, NULL or its default).
struct LocalColumn {
    QString name;        // upper case
    QString definition;
    QString source;
};

struct LocalTableLayout {
    QString name;                  // as stored
    QList<LocalColumn> columns;    // in order, each taking its own values
    QStringList constraints;       // table constraints (keys, checks)
    int indexOf(const QString &column) const;   // -1 when absent
};

// A column to insert: its name, its type clause as the storage at hand takes
// it ("VARCHAR(10)", "INTEGER") and its 1-based place among the
// columns of the table after the change (a place beyond the last puts it last).
struct NewColumn {
    QString name;
    QString type;
    int position = 0;
};

// Local storage: the layout of a table as its CREATE TABLE statement gives it.
// Throws for a missing table and on the server.
LocalTableLayout localTableLayout(Database &db, const QString &table);

// Local storage: rebuilds the table with these columns in this order (and the
// given table constraints; by default the old ones).
void rebuildLocalTable(Database &db, const QString &table, const QList<LocalColumn> &columns,
                       const std::optional<QStringList> &constraints = std::nullopt);

// The order of the columns after inserting `added` among `existing` at their
// places: the new columns in order of their places (equal places keep the
// given order; a taken place passes to the next free one), the others in their
// old order in the slots left.
QStringList orderWithInsertedColumns(const QStringList &existing, const QList<NewColumn> &added);

// Both storages: inserts the columns the table lacks at their places; columns
// already there are left alone. Throws for a missing table.
void insertColumns(Database &db, const QString &table, const QList<NewColumn> &columns);

// Both storages: gives the table's columns this order; `order` names every
// column of the table (any case). Throws when it does not.
void reorderColumns(Database &db, const QString &table, const QStringList &order);

// Both storages: moves one column to a 1-based place (beyond the last: last).
void moveColumn(Database &db, const QString &table, const QString &column, int position);

} // namespace db
