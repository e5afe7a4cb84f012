#pragma once
// The dataset: a cursor over rows with typed fields, editing states, bookmarks,
// locate, expression filters, ordering and events. Rows are held in memory; the
// storage-specific classes (Query, Table, MemTable, DbfTable) fill them on open
// and write changes through on post and delete.
#include "platform/db/Field.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class FilterExpression;

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields, Filter };

// Locate options (combine with |).
enum LocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
// Filter options.
enum FilterOption { foCaseInsensitive = 0x1, foNoPartialCompare = 0x2 };

// What a post, delete or edit error handler wants done.
enum class DataAction { Fail, Abort, Retry };

// A record position that survives reordering and filtering. It stays valid
// while the row exists; `key` carries the row's key values (where the dataset
// has a key), so that a reopened table can find the same row again.
struct Bookmark {
    quint64 serial = 0;
    QVariantList key;
    bool isNull() const { return serial == 0; }
};

struct IndexDef {
    QString name;
    QStringList fields;
    bool primary = false;
    bool unique = false;
    bool descending = false;
    bool caseInsensitive = false;
};

// A field definition, used where the fields are declared before opening.
struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
    bool required = false;
    int precision = 0;
};

// The field a column of a declared type reads as ("VARCHAR(40)": String of
// 40; "NUMERIC(15,2)": BCD of precision 15 with the scale in size; "TEXT" or
// "BLOB SUB_TYPE TEXT": Memo), as statements read the local storage's
// columns; *known false (and String) for a type it does not know.
FieldDef fieldOfDeclaredType(const QString &name, const QString &declared, bool *known);

class DataSet : public QObject {
    Q_OBJECT
public:
    explicit DataSet(QObject *owner = nullptr);
    ~DataSet() override;

    // ---- lifecycle -------------------------------------------------------------
    void open();
    void close();
    bool active() const { return m_state != DataSetState::Inactive; }
    void setActive(bool a) { a ? open() : close(); }
    // Re-reads the rows and returns to the current record when it still exists.
    void refresh();
    DataSetState state() const { return m_state; }
    bool isEditing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }

    // ---- fields ----------------------------------------------------------------
    int fieldCount() const { return int(m_fields.size()); }
    Field &fields(int i) const;                  // positional access, Fields[i]
    Field *findField(const QString &name) const;  // case-insensitive, nullptr when missing
    Field &fieldByName(const QString &name) const; // throws EDatabaseError
    Field &operator[](const QString &name) const { return fieldByName(name); }
    QVariant fieldValues(const QString &names) const; // one value, or a list for "A;B"
    QStringList fieldNames() const;
    const std::vector<std::unique_ptr<Field>> &fieldList() const { return m_fields; }

    // Persistent fields: declared before opening (memory tables, calculated and
    // lookup fields of any dataset). Data fields of a query or table that are not
    // declared are created from the storage on open.
    Field &addField(const QString &name, FieldType type, int size = 0, FieldKind kind = FieldKind::Data);
    void addFieldDefs(const QVector<FieldDef> &defs);
    void clearFields();   // only while closed
    QVector<FieldDef> fieldDefs() const;

    // ---- navigation ------------------------------------------------------------
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_view.empty(); }
    int recordCount() const { return int(m_view.size()); }
    int recNo() const { return m_cur + 1; }        // 1-based, 0 when empty
    void setRecNo(int n);

    // ---- editing ---------------------------------------------------------------
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    void appendRecord(const QVariantList &values);
    void insertRecord(const QVariantList &values);
    void checkBrowseMode();   // posts a modified record, cancels an unmodified one
    bool modified() const { return m_modified; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool r) { m_readOnly = r; }
    bool canModify() const { return !m_readOnly && canModifyStorage(); }
    bool autoCalcFields = true;

    // ---- bookmarks ---------------------------------------------------------------
    Bookmark getBookmark() const;
    bool bookmarkValid(const Bookmark &b) const;
    void gotoBookmark(const Bookmark &b);   // throws EDatabaseError when not valid
    // The record last posted by insert() or append() (null: none yet), wherever
    // the order has put it since: a grid tells the row just keyed by it.
    Bookmark lastInserted() const { return Bookmark{m_lastInserted, {}}; }

    // ---- locate / lookup ---------------------------------------------------------
    // keyFields "A;B"; keyValues a single value or a QVariantList in field order.
    bool locate(const QString &keyFields, const QVariant &keyValues, int options = 0);
    QVariant lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields);

    // ---- filters ---------------------------------------------------------------
    const QString &filter() const { return m_filterText; }
    void setFilter(const QString &expression);    // throws EDatabaseError on bad syntax
    bool filtered() const { return m_filtered; }
    void setFiltered(bool f);
    int filterOptions() const { return m_filterOptions; }
    void setFilterOptions(int o);
    std::function<void(DataSet &, bool &accept)> onFilterRecord;
    void setOnFilterRecord(std::function<void(DataSet &, bool &)> f);   // re-applies the filter

    // ---- ordering --------------------------------------------------------------
    QString indexFieldNames() const { return m_indexFields.join(QLatin1Char(';')); }
    void setIndexFieldNames(const QString &names);
    const QVector<IndexDef> &indexDefs() const { return m_indexDefs; }
    void addIndex(const IndexDef &def);
    QString indexName() const { return m_indexName; }
    void setIndexName(const QString &name);   // empty: natural order
    const IndexDef *primaryIndex() const;

    // ---- controls --------------------------------------------------------------
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }
    int disableCount() const { return m_disableCount; }

    // ---- events ----------------------------------------------------------------
    using Event = std::function<void(DataSet &)>;
    using ErrorEvent = std::function<void(DataSet &, const std::exception &, DataAction &)>;
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, afterInsert, beforeEdit, afterEdit;
    Event beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete, beforeScroll, afterScroll;
    Event beforeRefresh, afterRefresh;
    Event onNewRecord, onCalcFields;
    ErrorEvent onPostError, onDeleteError, onEditError;

    // ---- for controls: direct row access without moving the cursor ----------------
    // Row 0-based within the view. While editing, the current row shows the edit
    // buffer; while inserting, the rows are the stored ones only: the record being
    // inserted is read through the fields and shown at insertPosition().
    QVariant rowValue(int row, int fieldIndex) const;
    // The same value without a copy, for loops over many rows; it stays valid
    // until the rows or the edit buffer change.
    const QVariant &rowValueRef(int row, int fieldIndex) const;
    QString rowDisplayText(int row, int fieldIndex) const;
    int currentRow() const { return m_cur; }
    // Where the record being inserted stands among the rows: the current row for
    // insert(), recordCount() for append() (or on an empty dataset); -1 when not
    // inserting.
    int insertPosition() const;

    // ---- for controls: writing pending edits ------------------------------------------
    // Controls that keep typed text until they are left (edit boxes, the grid's
    // cell editor) register a writer; updateRecord() runs the writers, so that
    // post() and checkBrowseMode() see what was typed. A writer throws to refuse
    // (text the field cannot take): the post fails with its error. Writers run
    // only while editing and while controls are enabled; one whose control was
    // destroyed is dropped.
    void addRecordWriter(QObject *control, std::function<void()> write);
    void removeRecordWriter(QObject *control);
    void updateRecord();

    // Name used in messages and the SQL log.
    QString name() const { return objectName(); }

signals:
    void dataSetChanged();              // opened, closed, rows or order replaced
    void recordChanged(db::Field *f);   // value(s) of the current record (f null: all)
    void stateChanged();
    void scrolled();                    // current record changed

protected:
    struct Row {
        QVector<QVariant> v;
        quint64 serial = 0;
    };

    // Storage hooks.
    virtual void internalOpen() = 0;              // create fields, then loadRow() for each row
    virtual void internalClose() {}
    virtual bool canModifyStorage() const { return true; }
    // False for datasets whose rows exist only in memory (refresh keeps them).
    virtual bool rereadsStorage() const { return true; }
    // Writes an inserted (old == nullptr) or changed row through to the storage; may
    // update `values` (generated keys). Throws on failure.
    virtual void internalPost(QVector<QVariant> &values, const QVector<QVariant> *old) {}
    virtual void internalDelete(const QVector<QVariant> &values) {}
    // Key of a row for bookmarks that survive a reopen (empty: none).
    virtual QStringList bookmarkKeyFields() const;

    // For subclasses, during internalOpen: creates the fields for the storage's
    // columns (or takes the declared persistent fields) and returns, for each
    // storage column, the index of its field (-1: not shown).
    QVector<int> defineFields(const QVector<FieldDef> &storageColumns);
    // defineFields() and loadRow() for a whole result read from the storage
    // (rows in storage-column order, converted to the column types).
    void loadStorageRows(const QVector<FieldDef> &storageColumns, std::vector<QVector<QVariant>> &&rows);
    void reserveRows(int n);
    // Drops every row without touching the storage (memory tables).
    void clearRows();
    // The stored rows, in storage order, whatever the filter shows (field order).
    int storedRowCount() const { return int(m_rows.size()); }
    const QVector<QVariant> &storedRow(int i) const { return m_rows[size_t(i)]->v; }
    // True when appending rows runs no handler and computes nothing, so rows may
    // be added directly (bulk loading).
    bool plainAppend() const;
    // True when appending a row runs no handler but the new record's defaults
    // (onNewRecord), computes nothing and stands the row by the order: rows
    // may then be added directly, each over the values newRecordValues()
    // gives it, by appendLoadedRows().
    bool appendWithDefaultsOnly() const;
    // The values a record begun by append() holds before anything is typed
    // into it: those onNewRecord sets (a field it leaves, empty). The dataset
    // stays as it was; the fields' read-only flags are the caller's.
    QVector<QVariant> newRecordValues();
    // Adds a full-width row after the last one, in browse state, without events.
    void appendLoadedRow(QVector<QVariant> &&values);
    // Adds full-width rows after the last one, in browse state, without
    // events, each placed in the view as a post of it places it: when the
    // view is sorted, by the order after the rows of the same key, else at
    // the end.
    void appendLoadedRows(std::vector<QVector<QVariant>> &&rows);
    // Adds a row; `values` are in field order (fieldCount() wide, converted to the
    // field types already).
    void loadRow(QVector<QVariant> &&values);
    int dataFieldCount() const { return m_dataFieldCount; }
    void notifyControls(void (DataSet::*sig)());
    void rebuildView(bool keepPosition);
    void setCurrentByRow(const Row *r);
    const QVector<QVariant> *currentValues() const;

private:
    friend class Field;
    friend class FilterExpression;

    QVector<QVariant> *activeBuffer();
    const QVector<QVariant> *activeBuffer() const;
    void setFieldValue(Field &f, const QVariant &v);
    void calcRow(QVector<QVariant> &values);
    bool hasCalcFields() const;
    bool rowAccepted(const Row &r);
    void sortRows();
    int compareRows(const Row &a, const Row &b) const;
    void moveTo(int viewIndex);
    void doScroll(const std::function<void()> &move);
    void invalidateLocateCache();
    // Keeps the locate index in step with a row placed by a post or a load.
    void noteRowAppended(int pos);
    void noteRowEdited(int pos, int oldPos, const QVector<QVariant> &oldValues);
    QString locateKeyOfRow(const QVector<QVariant> &row) const;
    void startEdit(bool inserting, bool appending);
    void fillAndPost(const QVariantList &values);
    QVector<int> fieldIndexes(const QString &names, bool throwIfMissing) const;
    QString locateKey(const QVector<int> &idx, const QVector<QVariant> &vals, bool ci) const;
    void runError(const ErrorEvent &h, const std::exception &e, DataAction &a);
    void emitSignal(void (DataSet::*sig)());

    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<std::unique_ptr<Field>> m_declared;   // persistent definitions
    int m_dataFieldCount = 0;
    std::vector<std::unique_ptr<Row>> m_rows;   // storage, in index order
    std::vector<Row *> m_view;                  // visible rows
    int m_cur = -1;
    bool m_bof = true, m_eof = true;
    DataSetState m_state = DataSetState::Inactive;
    QVector<QVariant> m_buf, m_oldBuf;
    bool m_modified = false;
    bool m_insertAppend = false;
    int m_insertAt = -1;
    const QVector<QVariant> *m_calcTarget = nullptr;   // row being calculated / filtered
    quint64 m_nextSerial = 1;
    quint64 m_lastInserted = 0;
    bool m_readOnly = false;

    QString m_filterText;
    std::unique_ptr<FilterExpression> m_filterExpr;
    bool m_filtered = false;
    int m_filterOptions = 0;

    QStringList m_indexFields;
    QVector<IndexDef> m_indexDefs;
    QString m_indexName;
    QVector<int> m_sortIdx;
    QVector<bool> m_sortDesc;
    bool m_sortCi = false;

    int m_disableCount = 0;
    bool m_pendingChange = false;

    struct LocateCache;
    std::unique_ptr<LocateCache> m_locateCache;

    // The fields found by name, by the name as asked (the fields of the open
    // dataset stand until they are defined again).
    mutable QHash<QString, int> m_polaWgNazwy;

    struct RecordWriter {
        QPointer<QObject> control;
        std::function<void()> write;
    };
    std::vector<RecordWriter> m_recordWriters;
};

// Splits "A;B;C" into names, skipping empty pieces.
QStringList splitFieldNames(const QString &names);

} // namespace db
