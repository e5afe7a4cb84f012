#pragma once
// A dBase III/IV table (.dbf file): the tables of the export archives.
//
// Open reads the file's fields and every record that is not marked deleted;
// each post and delete is written to the file at once (an insert appends a
// record, a delete marks the record deleted) and a failed write raises.
//
// Field types: C -> String (size = width), N with decimals and F -> Float,
// N without decimals -> Integer (LargeInt when 10 or more characters wide;
// a fraction there, "1.5", is an error, never rounded),
// D -> Date, L -> Boolean (T/Y true, F/N false, '?' or blank NULL), M -> Memo
// (the text in the table's .DBT file, see PlikMemo; a table with memo fields
// is marked dBase III with memo). Blank text, numbers and dates, and empty
// memo texts read as NULL. Text is read in the code page the file's header
// names: 852 (mark 0x64) or 1250 (mark 0xC8 or 0x57, or no mark); under any other mark
// a text with national characters is an error. Text is written in code page
// 1250 only (a file of another code page is not written to); a character that
// code page lacks is an error. A number of asterisks (a value its writer could
// not fit) and a header record count other than the records the file holds
// are errors, never read as NULL or as fewer rows.
//
// Numbers are written with '.' whatever the user's locale, rounded half away
// from zero to the field's decimals (the row then holds the rounded value); a
// number that does not fit the field's width is an error, never cut; so is a
// text longer than its field (a field's value is not cut to the width).
#include "platform/db/DataSet.h"
#include "platform/db/PlikMemo.h"

#include <QByteArray>
#include <QFile>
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
    int m_codePageNumber = 1250;   // 1250, 852, or 0 for a mark the table does not know
    bool m_fileReadOnly = false;
    // The live records of the file as stored; a row being changed or deleted is
    // found here by its values (identical rows are interchangeable).
    std::vector<Record> m_records;
};

// A dBase file read one record at a time, for files from outside that may be
// large: nothing of the records is kept, each is read from the file when asked
// for. The header is checked as DbfTable checks it (fields, record length,
// record count against the file's size) before any record is read, and
// values are read as DbfTable reads them (code page, numbers, memo texts).
// Failures raise EDatabaseError with a Polish message naming the file.
class DbfCzytnik {
public:
    explicit DbfCzytnik(const QString &plik);
    ~DbfCzytnik();
    DbfCzytnik(const DbfCzytnik &) = delete;
    DbfCzytnik &operator=(const DbfCzytnik &) = delete;

    const QString &plik() const { return m_plik; }
    const QVector<DbfFieldDef> &pola() const { return m_pola; }
    // Records of the file, those marked deleted included.
    qint64 liczbaRekordow() const { return m_liczba; }

    // The bytes of a record (the deletion mark first).
    QByteArray rekord(qint64 numer);
    static bool usuniety(const QByteArray &rekord) { return !rekord.isEmpty() && rekord.at(0) == '*'; }
    // One field of a record given by rekord(numer).
    QVariant wartosc(const QByteArray &rekord, int pole, qint64 numer);
    // The field's bytes as the record holds them, blanks around them left
    // out: what a message about the value shows.
    QByteArray tekstPola(const QByteArray &rekord, int pole) const;

private:
    QString m_plik;
    std::unique_ptr<QFile> m_f;
    QVector<DbfFieldDef> m_pola;
    QVector<int> m_offsety;
    qint64 m_liczba = 0;
    qint64 m_naglowek = 0;
    int m_dlugosc = 0;
    int m_strona = 1250;
    std::unique_ptr<PlikMemo> m_memo;   // opened when a memo text is first asked for
};

} // namespace db
