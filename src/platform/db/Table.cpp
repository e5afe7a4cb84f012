#include "platform/db/Table.h"

#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/SqlExec.h"

#include <QSqlQuery>

namespace db {

Table::Table(QObject *owner, Database *db, const QString &tableName)
    : DataSet(owner), m_db(db), m_tableName(tableName)
{
}

Table::~Table()
{
    try {
        close();
    } catch (...) {
    }
}

void Table::setDatabase(Database *db)
{
    if (db == m_db)
        return;
    close();
    m_db = db;
}

void Table::setTableName(const QString &n)
{
    if (n == m_tableName)
        return;
    close();
    m_tableName = n;
}

QString Table::storageName() const
{
    return Database::storageTableName(m_tableName);
}

bool Table::exists() const
{
    return m_db && m_db->tableExists(m_tableName);
}

void Table::readIndexes()
{
    // Primary key and the other indexes of the table, for IndexName and bookmarks.
    QVector<IndexDef> defs;
    m_key = detail::primaryKey(*m_db, storageName());
    if (!m_key.isEmpty()) {
        IndexDef p;
        p.name = QStringLiteral("PRIMARY");
        p.fields = m_key;
        p.primary = p.unique = true;
        defs << p;
    }
    QSqlQuery q(m_db->qdb());
    if (m_db->engine() == Engine::SQLite) {
        q.prepare(QStringLiteral("SELECT il.name, il.\"unique\", il.origin, ii.name FROM pragma_index_list(?) il "
                                 "JOIN pragma_index_info(il.name) ii ORDER BY il.seq, ii.seqno"));
        q.addBindValue(storageName());
    } else {
        q.prepare(QStringLiteral("SELECT TRIM(i.RDB$INDEX_NAME), i.RDB$UNIQUE_FLAG, COALESCE(i.RDB$INDEX_TYPE, 0), "
                                 "TRIM(s.RDB$FIELD_NAME) FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s "
                                 "ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME WHERE i.RDB$RELATION_NAME = ? "
                                 "AND i.RDB$FOREIGN_KEY IS NULL ORDER BY i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION"));
        q.addBindValue(storageName());
    }
    if (q.exec()) {
        while (q.next()) {
            const QString n = q.value(0).toString();
            if (m_db->engine() == Engine::SQLite && q.value(2).toString() == QLatin1String("pk"))
                continue;
            if (m_db->engine() == Engine::Firebird && n.startsWith(QLatin1String("RDB$PRIMARY")))
                continue;
            IndexDef *d = nullptr;
            for (IndexDef &x : defs)
                if (x.name == n)
                    d = &x;
            if (!d) {
                IndexDef nd;
                nd.name = n;
                nd.unique = q.value(1).toInt() == 1;
                nd.descending = m_db->engine() == Engine::Firebird && q.value(2).toInt() == 1;
                defs << nd;
                d = &defs.last();
            }
            d->fields << q.value(3).toString().toUpper();
        }
    }
    for (const IndexDef &d : defs)
        addIndex(d);
}

void Table::internalOpen()
{
    if (!m_db)
        throw EDatabaseError(QStringLiteral("%1: brak bazy danych").arg(name()));
    const QString t = storageName();
    if (indexDefs().isEmpty())
        readIndexes();
    QString stmt = QStringLiteral("SELECT * FROM %1").arg(t);
    Params params;
    if (m_master && m_master->dataSet() && m_master->dataSet()->active() && !m_masterFields.isEmpty()) {
        QStringList conds, names;
        for (int i = 0; i < m_masterFields.size(); ++i) {
            const QString pn = QStringLiteral("M%1").arg(i);
            conds << QStringLiteral("%1 = :%2").arg(m_masterFields[i], pn);
            names << pn;
        }
        params.updateNames(names);
        DataSet *m = m_master->dataSet();
        for (int i = 0; i < m_masterFields.size(); ++i) {
            const QString src = m_masterSourceFields.value(i, m_masterFields[i]);
            params[i].assignField(m->fieldByName(src));
        }
        stmt += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    }
    if (!m_key.isEmpty())
        stmt += QStringLiteral(" ORDER BY ") + m_key.join(QStringLiteral(", "));
    QSqlQuery q = detail::prepare(*m_db, stmt, params);
    detail::exec(*m_db, q, stmt);
    QVector<FieldDef> cols;
    std::vector<QVector<QVariant>> rows;
    detail::readResult(*m_db, q, cols, rows);
    loadStorageRows(cols, std::move(rows));
}

void Table::internalPost(QVector<QVariant> &values, const QVector<QVariant> *old)
{
    detail::RowWriter w(*m_db, storageName(), m_key);
    if (old)
        w.update(*this, values, *old);
    else
        w.insert(*this, values);
}

void Table::internalDelete(const QVector<QVariant> &values)
{
    detail::RowWriter w(*m_db, storageName(), m_key);
    w.remove(*this, values);
}

void Table::setMasterSource(DataSource *master)
{
    for (auto &c : m_masterConn)
        disconnect(c);
    m_master = master;
    if (!master)
        return;
    auto reopen = [this] {
        if (!active())
            return;
        refresh();
    };
    m_masterConn[0] = connect(master, &DataSource::scrolled, this, reopen);
    m_masterConn[1] = connect(master, &DataSource::dataSetChanged, this, reopen);
}

void Table::setMasterFields(const QString &names)
{
    m_masterFields = splitFieldNames(names);
}

void Table::setMasterSourceFields(const QString &names)
{
    m_masterSourceFields = splitFieldNames(names);
}

void Table::emptyTable()
{
    if (!m_db)
        throw EDatabaseError(QStringLiteral("%1: brak bazy danych").arg(name()));
    m_db->execute(QStringLiteral("DELETE FROM %1").arg(storageName()));
    if (active())
        refresh();
}

} // namespace db
