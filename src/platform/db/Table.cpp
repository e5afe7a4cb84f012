/*
 * Reads a database table whole into the data set and builds the SELECT for it. Opening takes the
 * index definitions first, then composes the WHERE clause from the master's current field values
 * and the ORDER BY from the key fields, and loads the executed result. When the master moves, the
 * class refreshes.
 */
#include "platform/db/Table.h"

#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"

namespace db {

Table::Table(QObject *owner, Database *db, const QString &tableName) : SqlDataSet(owner, db), m_tableName(tableName) {}

Table::~Table()
{
    try {
        close();
    } catch (...) {
        // A destructor must not raise; what the close leaves is dropped with the connection.
    }
}

void Table::setTableName(const QString &n)
{
    if (n == m_tableName)
        return;
    // Closed while the old name still holds; giving the same name again leaves an open table open.
    close();
    m_tableName = n;
    forgetWriteTable();
}

QString Table::storageName() const
{
    return Database::storageTableName(m_tableName);
}

bool Table::exists() const
{
    return database() && database()->tableExists(m_tableName);
}

void Table::readIndexes()
{
    // The table's indexes (its primary key among them), for IndexName and bookmarks.
    for (const IndexInfo &i : requireDatabase().structure().indexes(storageName())) {
        IndexDef d;
        d.name = i.primary ? QStringLiteral("PRIMARY") : i.name;
        d.fields = i.columns;
        d.primary = i.primary;
        d.unique = i.unique;
        d.descending = i.descending;
        addIndex(d);
    }
}

void Table::internalOpen()
{
    Database &db = requireDatabase();
    const QString t = storageName();
    if (indexDefs().isEmpty())
        readIndexes();
    QString stmt = QStringLiteral("SELECT * FROM %1").arg(t);
    // With no master fields, or no master to open, the condition is left out and the table is read
    // whole.
    DataSet *m = m_masterFields.isEmpty() ? nullptr : openMaster();
    QVariantList values;
    QVector<FieldType> types;
    if (m) {
        QStringList conds;
        for (int i = 0; i < m_masterFields.size(); ++i) {
            conds << QStringLiteral("%1 = ?").arg(m_masterFields[i]);
            // Master fields "A;B" give "WHERE A = ? AND B = ?"; each value comes from the source
            // field at the same place in the list, or from the field of the same name.
            const Field &f = m->fieldByName(m_masterSourceFields.value(i, m_masterFields[i]));
            values << f.value();
            types << f.dataType();
        }
        stmt += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    }
    const QStringList key = keyFields();
    if (!key.isEmpty())
        stmt += QStringLiteral(" ORDER BY ") + key.join(QStringLiteral(", "));
    Statement st(db, stmt);
    for (int i = 0; i < values.size(); ++i)
        st.bind(i, values[i], types[i]);
    st.exec();
    loadResult(st);
}

void Table::setMasterFields(const QString &names)
{
    // Only stores the names; they take effect at the next open.
    m_masterFields = splitFieldNames(names);
}

void Table::emptyTable()
{
    requireDatabase().execute(QStringLiteral("DELETE FROM %1").arg(storageName()));
    // The rows were deleted past the data set, so an open one must be read again.
    if (active())
        refresh();
}

} // namespace db
