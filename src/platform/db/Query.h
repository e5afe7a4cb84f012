#pragma once
// A query on a database: statement with named parameters and macros; rows read
// on open. A live query (requestLive) writes edits back to its table by key.
// With a master data source (setMasterSource) the parameters that no one set
// take the master's fields of the same name, and the query reopens when the
// master moves.
#include "platform/db/Params.h"
#include "platform/db/SqlDataSet.h"

namespace db {

class Query : public SqlDataSet {
    Q_OBJECT
public:
    explicit Query(QObject *owner = nullptr, Database *db = nullptr);
    ~Query() override;

    // Statement text, kept as lines.
    QStringList sql() const { return m_sql; }
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }
    void setSql(const QString &text);
    void setSql(const QStringList &lines);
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
    // statement's FROM) by its key (default: its primary key; setKeyFields).
    bool requestLive() const { return m_live; }
    void setRequestLive(bool l) { m_live = l; }
    QString updateTable() const;
    void setUpdateTable(const QString &t);

protected:
    void internalOpen() override;
    bool canModifyStorage() const override { return m_live; }
    QString writeTable() const override { return updateTable(); }
    void masterMoved() override;

private:
    void takeMasterValues();
    // Prepares (once per statement text), binds and executes the statement.
    Statement &run();

    QStringList m_sql;
    Params m_params;
    Macros m_macros;
    int m_rowsAffected = 0;
    bool m_live = false;
    QString m_updateTable;
    std::unique_ptr<Statement> m_statement;
};

} // namespace db
