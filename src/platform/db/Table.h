#pragma once
// A table of the database, read whole on open in the order of its primary key
// (or of the chosen index fields); edits are written through on post and
// delete. The name may be given as any of its historic forms ("JBSprawozd.DB",
// "jbsprawozd.db", "JBSPRAWOZD").
#include "platform/db/SqlDataSet.h"

namespace db {

class Table : public SqlDataSet {
    Q_OBJECT
public:
    explicit Table(QObject *owner = nullptr, Database *db = nullptr, const QString &tableName = {});
    ~Table() override;

    const QString &tableName() const { return m_tableName; }   // as given
    void setTableName(const QString &name);
    QString storageName() const;
    bool exists() const;

    // Master-detail (with setMasterSource): the detail rows are those whose
    // `masterFields` (this table's fields, "A;B") equal the master's current
    // fields of the same names (or, when `masterSourceFields` is set, of those names).
    void setMasterFields(const QString &names);

    // Removes every row of the table.
    void emptyTable();

protected:
    void internalOpen() override;
    QString writeTable() const override { return storageName(); }
    void masterMoved() override { refresh(); }

private:
    void readIndexes();

    QString m_tableName;
    QStringList m_masterFields, m_masterSourceFields;
};

} // namespace db
