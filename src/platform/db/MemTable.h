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
    // Appends rows read elsewhere (opening the table first), then stands on
    // the first row. Each row holds values in field order (a shorter row
    // leaves the rest empty), converted here to the field types; an empty
    // value leaves the field as a new record has it, and read-only fields
    // take their values too. Everything an append and a post would run
    // (handlers, calculated fields, field checks, filter and order) runs;
    // when nothing would, the rows go in directly.
    void appendRows(std::vector<QVector<QVariant>> &&rows);

protected:
    void internalOpen() override;
    bool rereadsStorage() const override { return false; }
};

} // namespace db
