#pragma once
// What a query and a table share: the database they read, the master link
// that decides their rows, the key by which edits are written back, and the
// writer of those edits.
//
// The master link: with a master data source, the dataset's rows follow the
// master's current record and are read again when the master moves. A query
// takes the values of the parameters no one set from the master's fields of
// the same names; a table keeps the rows whose master fields equal the
// master's (see Table::setMasterFields).
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"

#include <QPointer>
#include <memory>

namespace db {

class Database;
class Statement;

namespace detail {
class RowWriter;
}

class SqlDataSet : public DataSet {
    Q_OBJECT
public:
    explicit SqlDataSet(QObject *owner = nullptr, Database *db = nullptr);
    ~SqlDataSet() override;

    Database *database() const { return m_db; }
    void setDatabase(Database *db);

    DataSource *masterSource() const { return m_master; }
    void setMasterSource(DataSource *master);

    // The columns by which edits find their row: set by the user, else the
    // primary key of the table written to.
    QStringList keyFields() const;
    void setKeyFields(const QString &names);

protected:
    // The table edits are written to (storage name).
    virtual QString writeTable() const = 0;
    // What the dataset does when its master moves (re-read its rows).
    virtual void masterMoved() = 0;
    // The master's dataset when it is open, else nullptr.
    DataSet *openMaster() const;
    // Reads the whole result of an executed statement into the rows.
    void loadResult(Statement &st);
    // The writer of edits, kept while the table and the key stay the same.
    void internalPost(QVector<QVariant> &values, const QVector<QVariant> *old) override;
    void internalDelete(const QVector<QVariant> &values) override;
    QStringList bookmarkKeyFields() const override;
    // Forgets what was read from the storage about the written table.
    void forgetWriteTable();
    Database &requireDatabase() const;

private:
    detail::RowWriter &writer();

    Database *m_db = nullptr;
    QPointer<DataSource> m_master;
    QMetaObject::Connection m_masterConn[2];
    QStringList m_keyFields;               // set by the user
    mutable QStringList m_storageKey;      // read from the storage
    mutable bool m_storageKeyKnown = false;
    std::unique_ptr<detail::RowWriter> m_writer;
};

} // namespace db
