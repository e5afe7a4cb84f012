/*
 * Connects a dataset to its database, its master and the writer of its edits. A post or delete
 * asks writer() for a RowWriter, which is rebuilt when the table, the key or the database no
 * longer match. The key comes from keyFields(), which reads the storage once and remembers the
 * answer until forgetWriteTable() clears it.
 */
#include "platform/db/SqlDataSet.h"

#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/SqlExec_p.h"
#include "platform/db/Statement.h"

namespace db {

SqlDataSet::SqlDataSet(QObject *owner, Database *db) : DataSet(owner), m_db(db) {}

SqlDataSet::~SqlDataSet() = default;

void SqlDataSet::setDatabase(Database *db)
{
    if (db == m_db)
        return;
    // Closed while the old database is still set; the key and the writer belong to that database,
    // so they are dropped after the switch.
    close();
    m_db = db;
    forgetWriteTable();
}

Database &SqlDataSet::requireDatabase() const
{
    if (!m_db)
        throw EDatabaseError(QStringLiteral("%1: brak bazy danych").arg(name()));
    return *m_db;
}

void SqlDataSet::setMasterSource(DataSource *master)
{
    for (auto &c : m_masterConn)
        disconnect(c);
    m_master = master;
    if (!master)
        return;
    auto moved = [this] {
        // A closed dataset has no rows to follow the master with, so the move is ignored.
        if (active())
            masterMoved();
    };
    m_masterConn[0] = connect(master, &DataSource::scrolled, this, moved);
    m_masterConn[1] = connect(master, &DataSource::dataSetChanged, this, moved);
}

DataSet *SqlDataSet::openMaster() const
{
    return m_master && m_master->dataSet() && m_master->dataSet()->active() ? m_master->dataSet() : nullptr;
}

QStringList SqlDataSet::keyFields() const
{
    if (!m_keyFields.isEmpty())
        return m_keyFields;
    if (!m_storageKeyKnown && m_db) {
        const QString t = writeTable();
        m_storageKey = t.isEmpty() ? QStringList() : m_db->structure().primaryKey(t);
        // Set even when there is no table to write to, so an empty key is remembered as an answer
        // too.
        m_storageKeyKnown = true;
    }
    return m_storageKey;
}

void SqlDataSet::setKeyFields(const QString &names)
{
    m_keyFields = splitFieldNames(names);
    m_writer.reset();
}

void SqlDataSet::forgetWriteTable()
{
    m_storageKey.clear();
    m_storageKeyKnown = false;
    m_writer.reset();
}

void SqlDataSet::loadResult(Statement &st)
{
    QVector<FieldDef> cols;
    auto rows = st.rows(&cols);
    loadStorageRows(cols, std::move(rows));
}

detail::RowWriter &SqlDataSet::writer()
{
    const QString t = writeTable();
    const QStringList k = keyFields();
    if (!m_writer || m_writer->table() != t || m_writer->keys() != k || &m_writer->database() != m_db)
        m_writer = std::make_unique<detail::RowWriter>(requireDatabase(), t, k);
    return *m_writer;
}

void SqlDataSet::internalPost(QVector<QVariant> &values, const QVector<QVariant> *old)
{
    if (old)
        writer().update(*this, values, *old);
    else
        writer().insert(*this, values);
}

void SqlDataSet::internalDelete(const QVector<QVariant> &values)
{
    writer().remove(*this, values);
}

QStringList SqlDataSet::bookmarkKeyFields() const
{
    const QStringList k = canModifyStorage() ? keyFields() : QStringList();
    // A bookmark needs every key column among the fields; if one is missing, the base class's
    // choice is used instead of a partial key.
    for (const QString &n : k)
        if (!findField(n))
            return DataSet::bookmarkKeyFields();
    return k.isEmpty() ? DataSet::bookmarkKeyFields() : k;
}

} // namespace db
