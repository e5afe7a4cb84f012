#pragma once
// A query on a database: statement with named parameters and macros; rows read
// on open. A live query (requestLive) writes edits back to its table by key.
// A query with a master data source takes the values of parameters that no one
// set from the master's fields of the same name and reopens when the master moves.
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Params.h"

#include <QPointer>
#include <QSqlQuery>

namespace db {

class Database;
class DataSource;

class Query : public DataSet {
    Q_OBJECT
public:
    explicit Query(QObject *owner = nullptr, Database *db = nullptr);
    ~Query() override;

    Database *database() const { return m_db; }
    void setDatabase(Database *db);

    // Statement text, kept as lines.
    QStringList sql() const { return m_sql; }
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }
    void setSql(const QString &text);
    void setSql(const QStringList &lines);
    void addSql(const QString &line);
    void clearSql() { setSql(QStringList()); }
    // The statement with the macros expanded, as it is sent.
    QString expandedSql() const;

    Params &params() { return m_params; }
    const Params &params() const { return m_params; }
    Param &paramByName(const QString &n) { return m_params.paramByName(n); }
    Macros &macros() { return m_macros; }
    const Macros &macros() const { return m_macros; }
    Macro &macroByName(const QString &n) { return m_macros.macroByName(n); }
    bool hasMacros() const { return m_macros.count() > 0; }

    // Runs a statement that returns no rows.
    void execSQL();
    int rowsAffected() const { return m_rowsAffected; }

    // Live result: edits are written to `updateTable` (default: the table of the
    // statement's FROM) by its key (default: its primary key).
    bool requestLive() const { return m_live; }
    void setRequestLive(bool l) { m_live = l; }
    QString updateTable() const;
    void setUpdateTable(const QString &t) { m_updateTable = t; }
    void setKeyFields(const QString &names) { m_keyFields = splitFieldNames(names); }

    DataSource *dataSource() const { return m_master; }
    void setDataSource(DataSource *master);

protected:
    void internalOpen() override;
    bool canModifyStorage() const override { return m_live; }
    void internalPost(QVector<QVariant> &values, const QVector<QVariant> *old) override;
    void internalDelete(const QVector<QVariant> &values) override;
    QStringList bookmarkKeyFields() const override;

private:
    void takeMasterValues();
    QSqlQuery run();   // prepares, binds and executes the statement
    QStringList writeKeys() const;

    Database *m_db = nullptr;
    QStringList m_sql;
    Params m_params;
    Macros m_macros;
    int m_rowsAffected = 0;
    bool m_live = false;
    QString m_updateTable;
    QStringList m_keyFields;
    mutable QStringList m_primaryKey;
    mutable bool m_keyKnown = false;
    QPointer<DataSource> m_master;
    QMetaObject::Connection m_masterConn[2];
};

} // namespace db
