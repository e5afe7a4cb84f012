#pragma once
// One SQL statement on a database: the one way the program runs SQL.
//
// A statement is prepared once and executed as often as needed with new
// values. Its parameters are written ":NAME" (bound by name; a name may occur
// several times and is bound at every occurrence) or "?" (bound by position);
// one statement uses one kind. Neither is recognised inside quoted literals or
// comments.
//
// Values are converted to the form the storage keeps: on SQLite dates and
// times as ISO text; everywhere money as double and booleans as "T"/"N". On
// the server a NULL value is written into the statement as a NULL literal (the
// driver would write 0 into a NOT NULL column), so a statement keeps one
// prepared form per pattern of NULL values.
//
// Results are read row by row (next/value) or whole (rows), converted to the
// column types: on SQLite from the declared column types, on the server from
// the column descriptors; columns of expressions take their type from the
// values. A read that reaches the end releases the statement's hold on the
// storage; so does reset(). On the server rows are fetched ahead of next()
// in blocks (the first of one row, then up to 256), as the server's own
// client fetches them over the network.
//
// Failures throw EDBEngineError carrying the statement text.
#include "platform/db/DataSet.h"
#include "platform/db/FieldType.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <memory>
#include <vector>

namespace db {

class Database;
class Params;

class Statement {
public:
    Statement(Database &database, const QString &sql);
    ~Statement();
    Statement(Statement &&) noexcept;
    Statement &operator=(Statement &&) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Database &database() const;
    const QString &sql() const;

    // ---- parameters -----------------------------------------------------------------------
    // Distinct parameter names in order of first occurrence (empty for "?" statements).
    const QStringList &parameterNames() const;
    // Number of values the statement takes: distinct names, or "?" marks.
    int parameterCount() const;
    // Index of a named parameter (case-insensitive), -1 when the statement has none of that name.
    int indexOf(const QString &name) const;

    // A value for parameter `index` (0-based), converted for the storage; `type`
    // says how to read it where the value alone is ambiguous (Currency held as a
    // scaled integer). Throws EDatabaseError for an index out of range.
    Statement &bind(int index, const QVariant &value, FieldType type = FieldType::Unknown);
    // The same by name; throws EDatabaseError when the statement has no such parameter.
    Statement &bind(const QString &name, const QVariant &value, FieldType type = FieldType::Unknown);
    // Values in parameter order (fewer values leave the rest NULL).
    Statement &bindAll(const QVariantList &values);
    // Every named parameter from the parameter of the same name (absent: NULL),
    // typed as that parameter says.
    Statement &bind(const Params &params);
    // Every parameter NULL again.
    void clearBindings();

    // ---- running -----------------------------------------------------------------------------
    // Runs the statement with the bound values.
    Statement &exec();
    // exec(), then the rows changed (0 for a change of structure on the server,
    // whose driver has no count for it).
    int execute();
    int rowsAffected() const;
    // Ends reading a result early (the statement stays prepared).
    void reset();

    // ---- results (after exec) ------------------------------------------------------------------
    // Column definitions of the result.
    const QVector<FieldDef> &columns();
    // Steps to the next row; false at the end (the result is then released).
    bool next();
    // Column value of the current row, converted to the column's type (a column
    // of an expression: the value as the driver gives it).
    QVariant value(int column) const;
    QVariant value(const QString &column) const;
    // Every remaining row, converted to the column types; columns of expressions
    // get a type from their values (text, double or integer) and are converted
    // to it. The column definitions are in `cols` (may be null).
    std::vector<QVector<QVariant>> rows(QVector<FieldDef> *cols = nullptr);
    // exec(), then the first column of the first row (converted); an invalid
    // value when there is no row.
    QVariant scalar();

    // ---- keys filled by the storage --------------------------------------------------------------
    // An INSERT into `table` whose key columns the storage may fill: after exec
    // generatedKey() gives their values (server: RETURNING; SQLite: read back
    // by row id). Set before the first exec.
    Statement &returning(const QStringList &keyColumns, const QString &table);
    // Raw values of the key columns of the row just inserted; empty when none.
    QVariantList generatedKey();

    struct Impl;

private:
    std::unique_ptr<Impl> d;
    mutable int m_rowsAffected = 0;
};

// Shorthands for one statement with positional values.
int execute(Database &database, const QString &sql, const QVariantList &values = {});
QVariant scalar(Database &database, const QString &sql, const QVariantList &values = {});
// Every row, each as its converted column values.
QList<QVariantList> selectRows(Database &database, const QString &sql, const QVariantList &values = {});
// Every row as column name (upper case) -> converted value.
QList<QVariantMap> selectMaps(Database &database, const QString &sql, const QVariantList &values = {});
// The rows of an executed statement, each a map by upper-case column name.
QList<QVariantMap> rowMaps(Statement &statement);
// The rows of an executed statement, each as its converted column values.
QList<QVariantList> rowLists(Statement &statement);

} // namespace db
