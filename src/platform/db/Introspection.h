#pragma once
// What a database holds: tables and views, the columns of a table in their
// order, its keys and indexes, generators and triggers. The one place that
// asks a storage about its structure; each engine answers from its own
// catalogue (SQLite: sqlite_master and the table pragmas; Firebird: the RDB$
// system tables). Nothing is cached, except inside a StructureSnapshot (below):
// the upgrade changes the structure while it reads it.
//
// Names are compared without regard to letter case; a table may be given by
// any of its names (db::Database::storageTableName).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace db {

class Database;

struct ColumnInfo {
    QString name;           // upper case
    QString type;           // declared type ("VARCHAR(6)", "INTEGER", "DOUBLE PRECISION"...)
    int length = 0;         // characters of a text column, 0 otherwise
    bool notNull = false;
    QString defaultValue;   // as declared ("0", "'T'"); empty when none
    bool domainDefault = false;   // Firebird: the default is the column's domain's, not its own
};

struct IndexInfo {
    QString name;           // as stored
    QStringList columns;    // upper case, in index order
    bool primary = false;   // the primary key's index
    bool unique = false;
    bool descending = false;
    QString definition;     // SQLite: the CREATE INDEX text (empty for automatic ones); Firebird: empty
};

struct ObjectInfo {
    QString name;           // as stored
    QString definition;     // the text that creates it (SQLite: whole statement; Firebird: the view's or trigger's source)
};

// One object with the text that creates it: its kind as SQLite names it
// ("table", "index", "trigger", "view").
struct DefinitionInfo {
    QString kind;
    QString name;           // as stored
    QString definition;     // the whole CREATE statement
};

class Introspection {
public:
    virtual ~Introspection() = default;

    // User tables (no system tables), names as stored.
    virtual QStringList tables() = 0;
    virtual bool tableExists(const QString &anyName);
    virtual QList<ObjectInfo> views() = 0;

    // Columns in their order; empty when the table does not exist.
    virtual QList<ColumnInfo> columns(const QString &table) = 0;
    QStringList columnNames(const QString &table);
    bool hasColumn(const QString &table, const QString &column);
    // Columns of the primary key in key order; empty when none.
    virtual QStringList primaryKey(const QString &table) = 0;
    // Firebird: the name of the table's primary key constraint, as stored;
    // empty when it has none. SQLite keeps that name only in the table's
    // text (tableDefinition): empty.
    virtual QString primaryKeyConstraint(const QString &table) = 0;
    // Every index of the table (the primary key's flagged), foreign-key indexes left out.
    virtual QList<IndexInfo> indexes(const QString &table) = 0;
    // Whether an index of that name exists anywhere in the database.
    virtual bool indexExists(const QString &name) = 0;
    // Whether the table has an index on exactly these columns, in this order.
    bool hasIndexOn(const QString &table, const QStringList &columns);

    // Generators (sequences) by name, upper case.
    virtual QStringList generators() = 0;
    bool generatorExists(const QString &name);
    // Stored procedures by name, as stored; SQLite has none.
    virtual QStringList procedures() = 0;
    // Triggers of a table.
    virtual QList<ObjectInfo> triggers(const QString &table) = 0;
    virtual bool triggerExists(const QString &name) = 0;
    // Firebird: whether a domain of that name (a user's, not the server's own)
    // exists. SQLite has no domains: false.
    virtual bool domainExists(const QString &name) { (void)name; return false; }

    // SQLite: the CREATE TABLE text of a table (empty when there is none).
    // Firebird keeps no such text: empty.
    virtual QString tableDefinition(const QString &table) = 0;

    // SQLite: every object whose CREATE text holds `text` (any letter case),
    // in the order the objects were made, for a repair that drops such
    // objects and makes them again from their texts. Firebird keeps no such
    // texts: empty.
    virtual QList<DefinitionInfo> definitionsHolding(const QString &text) = 0;

    // The character set texts are stored in, upper case: the server
    // database's default one ("UTF8", "WIN1250", "NONE"); SQLite: "UTF-8".
    virtual QString characterSet() = 0;

    // Figures that change whenever the structure changes, read from the
    // catalogue at every call (never from a snapshot) and cheap to read, for
    // telling whether anything changed since they were last kept: SQLite's
    // schema version; on the server the count of tables and views, the sum
    // of their formats (every change of a column makes a new one), and the
    // counts of indexes, triggers and generators.
    virtual QVariantList structureVersion() = 0;

    // The introspection of a database's engine.
    static std::unique_ptr<Introspection> create(Database &db);

    // For StructureSnapshot and the statements of the database (see below).
    virtual void snapshotBegin() {}
    virtual void snapshotEnd() {}
    // A statement was run on the database (or its transaction rolled back:
    // "ROLLBACK"): whatever of the structure it may have changed is read anew.
    virtual void afterStatement(const QString &sql) { (void)sql; }
};

// While one lives, the server database's structure is read whole, a kind of
// object at a time, and questions are answered from memory; each change of
// structure made through the same Database object, and each rollback, drops
// what it may have changed, which is then read again. For work that asks about
// every table at once (the upgrade's check against the catalogue, a comparison
// of two databases); changes made meanwhile through another connection are
// not seen, so it lives no longer than such a piece of work. Nestable. The
// local storage answers from its own catalogue at once and keeps nothing.
class StructureSnapshot {
public:
    explicit StructureSnapshot(Database &db);
    ~StructureSnapshot();
    StructureSnapshot(const StructureSnapshot &) = delete;
    StructureSnapshot &operator=(const StructureSnapshot &) = delete;

private:
    Introspection &m_structure;
};

} // namespace db
