#pragma once
// Running statements on a Database for the datasets: binding values the way the
// storage keeps them, reading result sets into typed rows, and writing rows back
// to a table by its key.
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Params.h"

#include <QSqlQuery>
#include <vector>

namespace db::detail {

// A value in the form the storage keeps: on SQLite dates as ISO text,
// money as double, booleans as "T"/"N".
QVariant toStorage(Engine engine, const QVariant &v, FieldType type = FieldType::Unknown);
// A raw storage value converted to a field type (fast path of Field::convert).
QVariant fromStorage(const QVariant &raw, FieldType type);

// Prepares `statement` (named parameters, already macro-expanded) and binds the
// parameter values; throws EDBEngineError with the statement on failure.
QSqlQuery prepare(Database &db, const QString &statement, const Params &params);
void exec(Database &db, QSqlQuery &q, const QString &statement);
// Rows changed by an executed statement (0 for DDL: the server driver has no
// count for it and complains when asked).
int rowsAffected(const Database &db, const QSqlQuery &q, const QString &statement);

// Reads the whole result: column definitions and rows converted to them.
void readResult(Database &db, QSqlQuery &q, QVector<FieldDef> &cols, std::vector<QVector<QVariant>> &rows);

// Column definitions of a table (without reading rows).
QVector<FieldDef> tableColumns(Database &db, const QString &table);
// Key columns of a table (primary key; empty when none).
QStringList primaryKey(Database &db, const QString &table);

// Writes a row of `fields` to `table`: INSERT (old == nullptr) or UPDATE/DELETE by
// the key (or by every column when there is no key). After an insert the key
// columns filled by the storage are read back into `values`.
class RowWriter {
public:
    RowWriter(Database &db, QString table, QStringList keyFields);
    void insert(const DataSet &ds, QVector<QVariant> &values);
    void update(const DataSet &ds, const QVector<QVariant> &values, const QVector<QVariant> &old);
    void remove(const DataSet &ds, const QVector<QVariant> &values);
    const QString &table() const { return m_table; }

private:
    QString whereClause(const DataSet &ds, const QVector<QVariant> &row, QVariantList &binds) const;
    Database &m_db;
    QString m_table;
    QStringList m_keys;
};

} // namespace db::detail
