#pragma once
// The in-memory table: declared fields, rows kept only in memory. Holds the
// session record and the rows of every open report.
//
// Its primary and unique indexes are kept: a post that would give two rows
// the same key fails with EKluczPowtorzony ("Duplicate index value.
// Operation aborted."), which the post-error handler may turn into
// abandoning the post or retrying it with changed values. Keys compare as
// the index says (letter case), an empty text as an empty value.
#include "platform/base/Errors.h"
#include "platform/db/DataSet.h"

#include <QHash>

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
    // when nothing would but a new record's defaults (onNewRecord, run for
    // each row as its append would, the rows not in the table yet) and the
    // order, the rows go in directly, each over its defaults, where posts
    // would stand them.
    void appendRows(std::vector<QVector<QVariant>> &&rows);

    // The message of a post that breaks a unique index.
    static QString TekstPowtorzonegoKlucza() { return QStringLiteral("Duplicate index value. Operation aborted."); }

protected:
    void internalOpen() override;
    void internalClose() override;
    bool rereadsStorage() const override { return false; }
    void internalPost(QVector<QVariant> &values, const QVector<QVariant> *old) override;
    void internalDelete(const QVector<QVariant> &values) override;

private:
    // The keys of the stored rows of each unique index (how many rows hold
    // each), built when first needed and kept up to date by posts and
    // deletes; dropped when rows come or go another way.
    struct Klucze {
        QVector<QVector<int>> pola;
        QVector<bool> bezWielkosciLiter;
        QVector<QHash<QString, int>> ile;
    };
    bool maKluczeUnikalne() const;
    Klucze &klucze();
    static QString klucz(const QVector<QVariant> &wiersz, const QVector<int> &pola, bool bezWielkosciLiter);
    void zapomnijKlucze() { m_klucze.reset(); }
    std::unique_ptr<Klucze> m_klucze;
};

// A post that breaks a unique index of a memory table.
class EKluczPowtorzony : public EDatabaseError {
public:
    EKluczPowtorzony() : EDatabaseError(MemTable::TekstPowtorzonegoKlucza()) {}
};

} // namespace db
