#pragma once
// The in-memory table: declared fields, rows kept only in memory. Holds the
// session record and the rows of every open report.
#include "platform/db/DataSet.h"

namespace db {

class MemTable : public DataSet {
    Q_OBJECT
public:
    explicit MemTable(QObject *owner = nullptr);
    ~MemTable() override;

    // Declares the fields from the definitions (closed table) and opens it empty.
    void createTable();
    // Removes every row (keeps the table open).
    void emptyTable();
    // Copies rows (and, when the table has no fields yet, the structure) from
    // another dataset, matching fields by name; from its first row to its end.
    // The source's position is kept.
    void loadFromDataSet(DataSet &source, bool copyStructure = false);

protected:
    void internalOpen() override;
    bool rereadsStorage() const override { return false; }
};

} // namespace db
