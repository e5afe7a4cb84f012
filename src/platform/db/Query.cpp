#include "platform/db/Query.h"

#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QRegularExpression>

namespace db {

Query::Query(QObject *owner, Database *db) : SqlDataSet(owner, db) {}

Query::~Query()
{
    try {
        close();
    } catch (...) {
        // A destructor must not raise; what the close leaves is dropped with the connection.
    }
}

void Query::setSql(const QString &text)
{
    setSql(text.split(QLatin1Char('\n')));
}

void Query::setSql(const QStringList &lines)
{
    close();
    m_sql.clear();
    for (const QString &l : lines) {
        QString t = l;
        if (t.endsWith(QLatin1Char('\r')))
            t.chop(1);
        m_sql << t;
    }
    const QString text = sqlText();
    m_macros.updateNames(sql::macroNames(text));
    m_params.updateNames(sql::paramNames(sql::expandMacros(text, m_macros)));
    m_statement.reset();
    forgetWriteTable();
}

QString Query::expandedSql() const
{
    return sql::expandMacros(sqlText(), m_macros);
}

void Query::takeMasterValues()
{
    DataSet *m = openMaster();
    if (!m)
        return;
    for (Param &p : m_params) {
        if (const Field *f = m->findField(p.name()))
            p.assignField(*f);
    }
}

Statement &Query::run()
{
    Database &db = requireDatabase();
    const QString stmt = expandedSql();
    // Parameters may appear through macros: keep the list in step.
    m_params.updateNames(sql::paramNames(stmt));
    takeMasterValues();
    if (!m_statement || m_statement->sql() != stmt || &m_statement->database() != &db)
        m_statement = std::make_unique<Statement>(db, stmt);
    m_statement->bind(m_params);
    m_statement->exec();
    return *m_statement;
}

void Query::internalOpen()
{
    loadResult(run());
}

void Query::execSQL()
{
    m_rowsAffected = run().rowsAffected();
}

QString Query::updateTable() const
{
    if (!m_updateTable.isEmpty())
        return m_updateTable;
    static const QRegularExpression re(QStringLiteral("\\bfrom\\s+([A-Za-z_][A-Za-z0-9_$.]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(expandedSql());
    return m.hasMatch() ? Database::storageTableName(m.captured(1)) : QString();
}

void Query::setUpdateTable(const QString &t)
{
    m_updateTable = t;
    forgetWriteTable();
}

void Query::masterMoved()
{
    close();
    open();
}

} // namespace db
