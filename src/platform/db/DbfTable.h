#pragma once
// A dBase III/IV table (.dbf file): the tables of the export archives.
//
// Open reads the file's fields and every record that is not marked deleted;
// each post and delete is written to the file at once (an insert appends a
// record, a delete marks the record deleted) and a failed write raises.
//
// Field types: C -> String (size = width), N with decimals and F -> Float,
// N without decimals -> Integer (LargeInt when 10 or more characters wide),
// D -> Date, L -> Boolean (T/Y true, F/N false, '?' or blank NULL), M -> Memo
// (the text in the table's .DBT file, see PlikMemo; a table with memo fields
// is marked dBase III with memo). Blank text, numbers and dates, and empty
// memo texts read as NULL. Text is kept in code page 1250 whatever the
// file's code-page byte says; a character that code page lacks is an error.
//
// Numbers are written with '.' whatever the user's locale, rounded half away
// from zero to the field's decimals (the row then holds the rounded value); a
// number that does not fit the field's width is an error, never cut.
#include "platform/db/DataSet.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <memory>

namespace db {

// One field of a dBase file.
struct DbfFieldDef {
    QString name;                      // at most 10 characters
    FieldType type = FieldType::String; // String, Integer (any integer type), Float, Date, Boolean, Memo
    int width = 0;                     // characters; fixed for Date (8) and Boolean (1)
    int decimals = 0;                  // numbers only
    char nativeType = 0;               // as in the file: 'C', 'N', 'F', 'D' or 'L' (0: from type)
};

class DbfTable : public DataSet {
    Q_OBJECT
public:
    explicit DbfTable(QObject *owner = nullptr, const QString &fileName = {});
    ~DbfTable() override;

    // Path of the file, used exactly as given (no extension is added or changed).
    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &fileName);   // closes the table
    // The file's name without its folder ("KONTR.DBF").
    QString tableName() const;
    bool exists() const;

    // Creates the file with these fields (an existing file is replaced) and
    // opens the empty table. Names longer than 10 characters, repeated names,
    // widths the format cannot hold and other types are refused before
    // anything is written. The file gets the code page 1250 byte.
    void createTable(const QVector<DbfFieldDef> &fields);

    // The file's fields as read on open (or created).
    const QVector<DbfFieldDef> &dbfFields() const { return m_columns; }
    // The file's code page ("LDID/200" for code page 1250); empty when unknown.
    QByteArray codePage() const { return m_codePage; }

protected:
    void internalOpen() override;
    void internalClose() override;
    bool canModifyStorage() const override { return !m_fileReadOnly; }
    void internalPost(QVector<QVariant> &values, const QVector<QVariant> *old) override;
    void internalDelete(const QVector<QVariant> &values) override;

private:
    struct Handle;
    struct Record {
        int number = 0;            // record number in the file (0-based)
        QVector<QVariant> values;  // in column order
    };

    int findRecord(const QVector<QVariant> &fieldValues) const;
    void writeRecord(int number, const QVector<QByteArray> &texts, const QVector<bool> &write);

    QString m_fileName;
    std::unique_ptr<Handle> m_handle;
    QVector<DbfFieldDef> m_columns;
    QVector<int> m_offsets;       // of each column within a record
    QVector<int> m_fieldOf;       // dataset field of each column (-1: not shown)
    QByteArray m_codePage;
    bool m_fileReadOnly = false;
    // The live records of the file as stored; a row being changed or deleted is
    // found here by its values (identical rows are interchangeable).
    std::vector<Record> m_records;
};

} // namespace db
