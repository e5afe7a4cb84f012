#include "platform/db/Query.h"

#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/SqlExec.h"

#include <QRegularExpression>

namespace db {

Query::Query(QObject *owner, Database *db) : DataSet(owner), m_db(db) {}

Query::~Query()
{
    try {
        close();
    } catch (...) {
    }
}

void Query::setDatabase(Database *db)
{
    if (db == m_db)
        return;
    close();
    m_db = db;
    m_keyKnown = false;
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
    m_keyKnown = false;
}

void Query::addSql(const QString &line)
{
    QStringList l = m_sql;
    l << line;
    setSql(l);
}

QString Query::expandedSql() const
{
    return sql::expandMacros(sqlText(), m_macros);
}

void Query::takeMasterValues()
{
    if (!m_master || !m_master->dataSet() || !m_master->dataSet()->active())
        return;
    DataSet *m = m_master->dataSet();
    for (Param &p : m_params) {
        if (const Field *f = m->findField(p.name()))
            p.assignField(*f);
    }
}

QSqlQuery Query::run()
{
    if (!m_db)
        throw EDatabaseError(QStringLiteral("%1: brak bazy danych").arg(name()));
    const QString stmt = expandedSql();
    // Parameters may appear through macros: keep the list in step.
    m_params.updateNames(sql::paramNames(stmt));
    takeMasterValues();
    QSqlQuery q = detail::prepare(*m_db, stmt, m_params);
    detail::exec(*m_db, q, stmt);
    return q;
}

void Query::internalOpen()
{
    QSqlQuery q = run();
    QVector<FieldDef> cols;
    std::vector<QVector<QVariant>> rows;
    detail::readResult(*m_db, q, cols, rows);
    loadStorageRows(cols, std::move(rows));
}

void Query::execSQL()
{
    const QSqlQuery q = run();
    m_rowsAffected = detail::rowsAffected(*m_db, q, expandedSql());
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

QStringList Query::writeKeys() const
{
    if (!m_keyFields.isEmpty())
        return m_keyFields;
    if (!m_keyKnown && m_db) {
        m_primaryKey = detail::primaryKey(*m_db, updateTable());
        m_keyKnown = true;
    }
    return m_primaryKey;
}

QStringList Query::bookmarkKeyFields() const
{
    const QStringList k = m_live ? writeKeys() : QStringList();
    for (const QString &n : k)
        if (!findField(n))
            return {};
    return k;
}

void Query::internalPost(QVector<QVariant> &values, const QVector<QVariant> *old)
{
    detail::RowWriter w(*m_db, updateTable(), writeKeys());
    if (old)
        w.update(*this, values, *old);
    else
        w.insert(*this, values);
}

void Query::internalDelete(const QVector<QVariant> &values)
{
    detail::RowWriter w(*m_db, updateTable(), writeKeys());
    w.remove(*this, values);
}

void Query::setDataSource(DataSource *master)
{
    for (auto &c : m_masterConn)
        disconnect(c);
    m_master = master;
    if (!master)
        return;
    auto reopen = [this] {
        if (!active())
            return;
        close();
        open();
    };
    m_masterConn[0] = connect(master, &DataSource::scrolled, this, reopen);
    m_masterConn[1] = connect(master, &DataSource::dataSetChanged, this, reopen);
}

} // namespace db
