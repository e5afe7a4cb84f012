#pragma once
// A table of the database, read whole on open in the order of its primary key
// (or of the chosen index fields); edits are written through on post and
// delete. The name may be given as any of its historic forms ("JBSprawozd.DB",
// "jbsprawozd.db", "JBSPRAWOZD").
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"

#include <QPointer>

namespace db {

class Database;
class DataSource;

class Table : public DataSet {
    Q_OBJECT
public:
    explicit Table(QObject *owner = nullptr, Database *db = nullptr, const QString &tableName = {});
    ~Table() override;

    Database *database() const { return m_db; }
    void setDatabase(Database *db);
    const QString &tableName() const { return m_tableName; }   // as given
    void setTableName(const QString &name);
    QString storageName() const;
    bool exists() const;

    // Master-detail: the detail rows are those whose `masterFields` (this table's
    // fields, "A;B") equal the master's current fields of the same names
    // (or, when `masterSourceFields` is set, of those names).
    DataSource *masterSource() const { return m_master; }
    void setMasterSource(DataSource *master);
    void setMasterFields(const QString &names);
    void setMasterSourceFields(const QString &names);

    // Removes every row of the table.
    void emptyTable();

protected:
    void internalOpen() override;
    void internalPost(QVector<QVariant> &values, const QVector<QVariant> *old) override;
    void internalDelete(const QVector<QVariant> &values) override;

private:
    void readIndexes();

    Database *m_db = nullptr;
    QString m_tableName;
    QStringList m_key;
    QPointer<DataSource> m_master;
    QStringList m_masterFields, m_masterSourceFields;
    QMetaObject::Connection m_masterConn[2];
};

} // namespace db
