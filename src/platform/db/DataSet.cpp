/*
 * Implements a data set held in memory: m_rows owns the rows, and m_view points at those the
 * filter accepts, in index order. A subclass supplies the storage through internalOpen(),
 * internalPost(), internalDelete() and internalClose(), while the code here checks states, runs
 * handlers and keeps the cursor. An edit works on a copy in m_buf, which post() gives to the
 * storage first and only then puts into the rows. m_state decides which record activeBuffer()
 * hands out, so calculation, filtering and display texts borrow it for a moment and put it back.
 * Whatever shifts positions in the view must drop or mend the locate cache.
 */
#include "platform/db/DataSet.h"

#include "platform/base/Errors.h"
#include "platform/db/Collation.h"
#include "platform/db/FilterExpression.h"

#include <QHash>
#include <algorithm>
#include <iterator>

namespace db {

// Blanks around a name are cut and empty parts dropped: "A; B;" gives A and B, and an empty text
// gives an empty list.
QStringList splitFieldNames(const QString &names)
{
    QStringList out;
    for (const QString &p : names.split(QLatin1Char(';'))) {
        const QString t = p.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

// The index behind an exact locate(). It holds only for these fields, this case mode and the
// present order of the view, because its values are positions in m_view.
struct DataSet::LocateCache {
    QVector<int> fields;
    bool ci = false;
    QHash<QString, int> first;   // key -> first view index
};

DataSet::DataSet(QObject *owner) : QObject(owner) {}

DataSet::~DataSet()
{
    // Subclasses close themselves; here only the memory goes.
    m_state = DataSetState::Inactive;
}

// ---- fields -------------------------------------------------------------------------

Field &DataSet::fields(int i) const
{
    if (i < 0 || i >= int(m_fields.size()))
        throw EDatabaseError(QStringLiteral("%1: indeks pola %2 poza zakresem").arg(name()).arg(i));
    return *m_fields[size_t(i)];
}

// Finds a field with letter case ignored: first in the cache, under the exact spelling asked for,
// then by a scan of m_fields. A closed data set also answers with its declared fields; that answer
// is not cached, since the cache holds positions in m_fields.
Field *DataSet::findField(const QString &n) const
{
    // Rows are read and filled by their fields' names: a name asked once is
    // found again without comparing it with every field's.
    if (const auto i = m_polaWgNazwy.constFind(n); i != m_polaWgNazwy.cend())
        return m_fields[size_t(*i)].get();
    for (const auto &f : m_fields)
        if (f->fieldName().compare(n, Qt::CaseInsensitive) == 0) {
            // Each spelling gets its own entry: "Id" and "ID" are both stored and lead to the same
            // position.
            m_polaWgNazwy.insert(n, f->index());
            return f.get();
        }
    if (!active()) {
        for (const auto &f : m_declared)
            if (f->fieldName().compare(n, Qt::CaseInsensitive) == 0)
                return f.get();
    }
    return nullptr;
}

Field &DataSet::fieldByName(const QString &n) const
{
    if (Field *f = findField(n))
        return *f;
    throw EDatabaseError(QStringLiteral("%1: nie znaleziono pola '%2'").arg(name(), n));
}

// One name gives the bare value, several give a list in the order of the names. locate() accepts
// key values in the same two shapes, so a result can be passed on as a key.
QVariant DataSet::fieldValues(const QString &names) const
{
    const QStringList l = splitFieldNames(names);
    if (l.size() == 1)
        return fieldByName(l[0]).value();
    QVariantList out;
    for (const QString &n : l)
        out << fieldByName(n).value();
    return out;
}

QStringList DataSet::fieldNames() const
{
    QStringList out;
    for (const auto &f : m_fields)
        out << f->fieldName();
    return out;
}

// The reference is to the declared field, owned by m_declared, and stays good until clearFields().
// defineFields() later puts a copy of it into m_fields, so settings made before the first opening
// go along with it.
Field &DataSet::addField(const QString &n, FieldType type, int size, FieldKind kind)
{
    if (active())
        throw EDatabaseError(QStringLiteral("%1: pola można dodawać tylko do zamkniętego zbioru danych").arg(name()));
    auto f = std::make_unique<Field>(this, n, type, size, kind);
    // A position among the declared fields only; the copy in m_fields gets its own from place() in
    // defineFields().
    f->m_index = int(m_declared.size());
    Field &ref = *f;
    m_declared.push_back(std::move(f));
    return ref;
}

void DataSet::addFieldDefs(const QVector<FieldDef> &defs)
{
    for (const FieldDef &d : defs) {
        Field &f = addField(d.name, d.type, d.size);
        f.setRequired(d.required);
        f.setPrecision(d.precision);
    }
}

void DataSet::clearFields()
{
    if (active())
        throw EDatabaseError(QStringLiteral("%1: nie można usunąć pól otwartego zbioru danych").arg(name()));
    m_declared.clear();
}

// Describes the Data fields alone, from the live list when the set is open and from the declared
// one when it is closed.
QVector<FieldDef> DataSet::fieldDefs() const
{
    QVector<FieldDef> out;
    const auto &src = active() ? m_fields : m_declared;
    for (const auto &f : src)
        if (f->fieldKind() == FieldKind::Data)
            out.push_back({f->fieldName(), f->dataType(), f->size(), f->required(), f->precision()});
    return out;
}

// Builds m_fields and returns, for each storage column, the index of the Data field of that name,
// or -1. Declared Data fields replace the storage's columns altogether; without them a field is
// made for each column and the other declared fields follow. With columns ID, NAME, AGE and
// declared Data fields NAME, ID the result is 1, 0, -1.
QVector<int> DataSet::defineFields(const QVector<FieldDef> &storageColumns)
{
    // Field objects are kept across reopening when name and type stay the same,
    // so references held by callers (and their settings and handlers) survive.
    std::vector<std::unique_ptr<Field>> previous;
    // The old objects stay alive in `previous` while the new list is built; those nobody takes are
    // destroyed on return. The name cache is cleared with them because its positions are the old
    // ones.
    previous.swap(m_fields);
    m_polaWgNazwy.clear();
    // Moving a field out leaves a null in `previous`, which the test on p skips, so one old field
    // is not handed out twice.
    auto take = [&](const QString &n, FieldType t, FieldKind k) -> std::unique_ptr<Field> {
        for (auto &p : previous)
            if (p && p->fieldKind() == k && p->dataType() == t && p->fieldName().compare(n, Qt::CaseInsensitive) == 0)
                return std::move(p);
        return nullptr;
    };
    // A field's index must equal its place in m_fields: row values, the name cache and the
    // returned map all rely on it.
    auto place = [&](std::unique_ptr<Field> f) {
        f->m_ds = this;
        f->m_index = int(m_fields.size());
        m_fields.push_back(std::move(f));
    };
    bool declaredData = false;
    for (const auto &d : m_declared)
        declaredData = declaredData || d->fieldKind() == FieldKind::Data;
    if (declaredData) {
        for (const auto &d : m_declared) {
            auto f = take(d->fieldName(), d->dataType(), d->fieldKind());
            place(f ? std::move(f) : std::make_unique<Field>(*d));
        }
    } else {
        for (const FieldDef &c : storageColumns) {
            auto f = take(c.name, c.type, FieldKind::Data);
            if (!f) {
                f = std::make_unique<Field>(this, c.name, c.type, c.size, FieldKind::Data);
                f->setRequired(c.required);
                f->setPrecision(c.precision);
            } else {
                // A kept field takes the column's present size, while its required flag and
                // precision stay as they were.
                f->m_size = c.size;
            }
            place(std::move(f));
        }
        for (const auto &d : m_declared) {
            auto f = take(d->fieldName(), d->dataType(), d->fieldKind());
            place(f ? std::move(f) : std::make_unique<Field>(*d));
        }
    }
    QVector<int> map;
    map.reserve(storageColumns.size());
    for (const FieldDef &c : storageColumns) {
        // The search stops at the first field of the name, so two storage columns of one name get
        // the same index; loadStorageRows() has a separate way for that case.
        int idx = -1;
        for (const auto &f : m_fields)
            if (f->fieldKind() == FieldKind::Data && f->fieldName().compare(c.name, Qt::CaseInsensitive) == 0) {
                idx = f->index();
                break;
            }
        map << idx;
    }
    m_dataFieldCount = 0;
    for (const auto &f : m_fields)
        m_dataFieldCount += f->fieldKind() == FieldKind::Data ? 1 : 0;
    return map;
}

bool DataSet::hasCalcFields() const
{
    for (const auto &f : m_fields)
        if (f->isCalculated())
            return true;
    return false;
}

// ---- lifecycle -----------------------------------------------------------------------

void DataSet::open()
{
    // Opening an open set does nothing at all, the handlers included.
    if (active())
        return;
    if (beforeOpen)
        beforeOpen(*this);
    m_rows.clear();
    m_view.clear();
    m_filterExpr.reset();
    invalidateLocateCache();
    try {
        // The order of steps matters. The fields must exist before sortRows() looks them up by
        // name, and calculated values must be in the rows before rebuildView(), because the filter
        // and the ordering may use them.
        internalOpen();
        m_state = DataSetState::Browse;
        sortRows();
        if (hasCalcFields())
            for (auto &r : m_rows)
                calcRow(r->v);
        rebuildView(false);
    } catch (...) {
        m_state = DataSetState::Inactive;
        m_rows.clear();
        m_view.clear();
        // The storage may be only partly open at this point, so a subclass's internalClose() has
        // to cope with that.
        try {
            internalClose();
        } catch (...) {
            // The open's own failure is raised below; the data set is already reset.
        }
        throw;
    }
    emitSignal(&DataSet::stateChanged);
    emitSignal(&DataSet::dataSetChanged);
    if (afterOpen)
        afterOpen(*this);
}

void DataSet::close()
{
    if (!active())
        return;
    if (beforeClose)
        beforeClose(*this);
    // An unfinished edit is dropped without post() and without the cancel handlers. beforeClose
    // has already run, with the edit still open, and is the last chance to save it.
    if (isEditing()) {
        m_state = DataSetState::Browse;
        m_buf.clear();
        m_modified = false;
    }
    internalClose();
    m_state = DataSetState::Inactive;
    m_rows.clear();
    m_view.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    // Field objects stay until the next open: callers may still hold them.
    invalidateLocateCache();
    emitSignal(&DataSet::stateChanged);
    emitSignal(&DataSet::dataSetChanged);
    if (afterClose)
        afterClose(*this);
}

// With a primary index a bookmark also carries the key values, so its row can be found after a
// refresh has given the rows new serial numbers. Without one only the serial counts.
QStringList DataSet::bookmarkKeyFields() const
{
    if (const IndexDef *p = primaryIndex())
        return p->fields;
    return {};
}

void DataSet::refresh()
{
    if (!active())
        throw EDatabaseError(QStringLiteral("%1: zbiór danych nie jest otwarty").arg(name()));
    // Settles an open edit first: a changed record is posted, an unchanged one cancelled, before
    // its row is thrown away.
    checkBrowseMode();
    if (beforeRefresh)
        beforeRefresh(*this);
    if (!rereadsStorage()) {
        // Rows live only here: nothing to re-read; order and filter are applied again.
        rebuildView(true);
        emitSignal(&DataSet::dataSetChanged);
        if (afterRefresh)
            afterRefresh(*this);
        return;
    }
    // Must be taken before the rows go, as it is built from the current one.
    const Bookmark bm = getBookmark();
    // The fallback when that row has vanished: position 7 in a view that now has 5 rows becomes 4.
    const int oldRec = m_cur;
    m_rows.clear();
    m_view.clear();
    invalidateLocateCache();
    try {
        internalClose();
        internalOpen();
    } catch (...) {
        // The old rows are already gone, so a failed re-read leaves the set inactive and tells the
        // controls before the error goes on.
        m_state = DataSetState::Inactive;
        m_rows.clear();
        m_view.clear();
        emitSignal(&DataSet::stateChanged);
        emitSignal(&DataSet::dataSetChanged);
        throw;
    }
    // The parsed filter and the ordering positions were made for the fields before the re-read,
    // and internalOpen() may have built others.
    m_filterExpr.reset();
    sortRows();
    if (hasCalcFields())
        for (auto &r : m_rows)
            calcRow(r->v);
    rebuildView(false);
    if (!m_view.empty()) {
        // gotoBookmark() throws when the row is not in the view, hence the test. It also goes
        // through doScroll() with its handlers, whereas moveTo() only sets the position.
        if (bookmarkValid(bm))
            gotoBookmark(bm);
        else
            moveTo(std::clamp(oldRec, 0, int(m_view.size()) - 1));
    }
    emitSignal(&DataSet::dataSetChanged);
    if (afterRefresh)
        afterRefresh(*this);
}

// ---- rows ----------------------------------------------------------------------------------

void DataSet::clearRows()
{
    // Ends the edit first, so that the cancel handlers still find the rows. The method empties the
    // memory only; internalDelete() is not called for the rows.
    if (isEditing())
        cancel();
    m_rows.clear();
    m_view.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    invalidateLocateCache();
    emitSignal(&DataSet::dataSetChanged);
    emitSignal(&DataSet::scrolled);
}

// Narrower than appendWithDefaultsOnly(): with no new-record handler and no ordering either, a
// ready row can go straight to the end of the view.
bool DataSet::plainAppend() const
{
    return appendWithDefaultsOnly() && !onNewRecord && m_sortIdx.isEmpty();
}

// True when nothing but onNewRecord and the ordering has a say in a new row: no handler around
// insert or post, no calculated fields, no filter, no edit under way. appendLoadedRows() looks
// after none of these, so they have to be absent.
bool DataSet::appendWithDefaultsOnly() const
{
    return !beforeInsert && !afterInsert && !beforePost && !afterPost && !hasCalcFields() && !m_filtered && !isEditing();
}

// Runs onNewRecord on a scratch record and returns the values it leaves, one for each field,
// without inserting a row. The insert handlers and the signals of startEdit() are left out. With
// no handler all the values are empty.
QVector<QVariant> DataSet::newRecordValues()
{
    QVector<QVariant> wartosci(int(m_fields.size()));
    if (!onNewRecord)
        return wartosci;
    // The record as append() begins it, filled by the handler and taken
    // back, the dataset's own state and buffers restored on every path.
    struct Stan {
        DataSet &d;
        DataSetState stan = d.m_state;
        bool zmieniony = d.m_modified, naKoncu = d.m_insertAppend;
        int gdzie = d.m_insertAt;
        // Members are initialised in the order of declaration, so d is bound before the buffers
        // are moved out of it. The destructor gives everything back, also when the handler throws.
        QVector<QVariant> bufor = std::move(d.m_buf), dawny = std::move(d.m_oldBuf);
        ~Stan()
        {
            d.m_state = stan;
            d.m_modified = zmieniony;
            d.m_insertAppend = naKoncu;
            d.m_insertAt = gdzie;
            d.m_buf = std::move(bufor);
            d.m_oldBuf = std::move(dawny);
        }
    } stan{*this};
    m_buf = std::move(wartosci);
    m_oldBuf.clear();
    m_insertAppend = true;
    m_insertAt = -1;
    m_state = DataSetState::Insert;
    onNewRecord(*this);
    // The result is moved out of m_buf before the guard's destructor runs and puts the earlier
    // buffer back there.
    return std::move(m_buf);
}

// Puts the row at the end of the view without asking the filter or the ordering, so the caller
// must know that neither applies. The locate cache is extended rather than dropped.
void DataSet::appendLoadedRow(QVector<QVariant> &&values)
{
    loadRow(std::move(values));
    m_view.push_back(m_rows.back().get());
    noteRowAppended(int(m_view.size()) - 1);
}

// Adds ready rows in memory only: nothing is posted, no handler runs, no signal goes out and the
// filter is not asked. Without an ordering the rows go to the end one by one; with one they are
// sorted among themselves and merged into the view.
void DataSet::appendLoadedRows(std::vector<QVector<QVariant>> &&rows)
{
    if (rows.empty())
        return;
    // Growing m_rows does not move the rows themselves, which sit behind unique pointers, so the
    // pointers in m_view stay good.
    m_rows.reserve(m_rows.size() + rows.size());
    if (m_sortIdx.isEmpty()) {
        m_view.reserve(m_view.size() + rows.size());
        for (QVector<QVariant> &r : rows)
            appendLoadedRow(std::move(r));
        return;
    }
    // A post stands a row after every row whose key is not greater: the new
    // rows in their order among themselves, after the rows already there
    // of the same key.
    std::vector<Row *> nowe;
    nowe.reserve(rows.size());
    for (QVector<QVariant> &r : rows) {
        loadRow(std::move(r));
        nowe.push_back(m_rows.back().get());
    }
    const auto mniejszy = [this](const Row *a, const Row *b) { return compareRows(*a, *b) < 0; };
    // Rows read in the order they were written mostly stand in the order already.
    if (!std::is_sorted(nowe.begin(), nowe.end(), mniejszy))
        std::stable_sort(nowe.begin(), nowe.end(), mniejszy);
    // If the first new row does not belong before the last one in view, the whole block goes to
    // the end: keys 1 3 5 with 5 7 need no merge, 1 3 5 with 4 7 do. The cursor stays right, as
    // nothing in front of it moved.
    if (m_view.empty() || !mniejszy(nowe.front(), m_view.back())) {
        m_view.insert(m_view.end(), nowe.begin(), nowe.end());
        invalidateLocateCache();
        return;
    }
    // The merge shifts positions, so the current row is remembered by its address and looked up
    // again afterwards.
    const Row *biezacy = m_cur >= 0 && m_cur < int(m_view.size()) ? m_view[size_t(m_cur)] : nullptr;
    std::vector<Row *> widok;
    widok.reserve(m_view.size() + nowe.size());
    // On equal keys std::merge takes from the first range, which is why the present view must be
    // given first.
    std::merge(m_view.begin(), m_view.end(), nowe.begin(), nowe.end(), std::back_inserter(widok), mniejszy);
    m_view = std::move(widok);
    invalidateLocateCache();
    if (biezacy)
        setCurrentByRow(biezacy);
}

void DataSet::reserveRows(int n)
{
    // n must not be negative: the cast would turn it into a huge count.
    m_rows.reserve(size_t(n));
}

// Takes over the values and gives the row the next serial number, by which bookmarks know it. A
// short row is widened with empty values, so that every field's index is valid in it. The row
// enters m_rows only; the caller has to build or extend the view.
void DataSet::loadRow(QVector<QVariant> &&values)
{
    auto r = std::make_unique<Row>();
    r->v = std::move(values);
    // `values` are full-width (field order); see defineFields() for the mapping.
    if (r->v.size() < int(m_fields.size()))
        r->v.resize(int(m_fields.size()));
    r->serial = m_nextSerial++;
    m_rows.push_back(std::move(r));
}

// Gives the stored values even during an edit, or null when there is no current row. The buffer is
// reached through activeBuffer().
const QVector<QVariant> *DataSet::currentValues() const
{
    if (m_cur < 0 || m_cur >= int(m_view.size()))
        return nullptr;
    return &m_view[size_t(m_cur)]->v;
}

// While a filter handler runs, the result points into a stored row, so it must only be read then.
QVector<QVariant> *DataSet::activeBuffer()
{
    return const_cast<QVector<QVariant> *>(std::as_const(*this).activeBuffer());
}

// Picks the record for the present state: the borrowed one during calculation and filtering, the
// buffer during an edit or insert, otherwise the stored row. Null means there is nothing to read,
// as in a closed or empty set.
const QVector<QVariant> *DataSet::activeBuffer() const
{
    switch (m_state) {
    case DataSetState::CalcFields:
    case DataSetState::Filter:
        return m_calcTarget;
    case DataSetState::Edit:
    case DataSetState::Insert:
        return &m_buf;
    case DataSetState::Browse:
        return currentValues();
    default:
        return nullptr;
    }
}

QVariant DataSet::rowValue(int row, int fieldIndex) const { return rowValueRef(row, fieldIndex); }

// The reference points into a row or into the buffer and lasts only until that is changed. A row
// or field out of range gives one shared empty value, not an error.
const QVariant &DataSet::rowValueRef(int row, int fieldIndex) const
{
    static const QVariant brak;
    if (row < 0 || row >= int(m_view.size()))
        return brak;
    // Only an edited row shows the buffer: the record being inserted is not one
    // of the rows, and the row at the insert position is still the stored one.
    const QVector<QVariant> &w = row == m_cur && m_state == DataSetState::Edit ? m_buf : m_view[size_t(row)]->v;
    return fieldIndex >= 0 && fieldIndex < w.size() ? w.at(fieldIndex) : brak;
}

// The row before which the new record will stand, the number of rows for the end, or -1 when
// nothing is being inserted. In a view of 5 rows insert() at position 2 gives 2 and append() gives
// 5.
int DataSet::insertPosition() const
{
    if (m_state != DataSetState::Insert)
        return -1;
    const int n = int(m_view.size());
    return (m_insertAppend || m_insertAt < 0 || m_insertAt >= n) ? n : m_insertAt;
}

QString DataSet::rowDisplayText(int row, int fieldIndex) const
{
    const Field &f = fields(fieldIndex);
    if (row < 0 || row >= int(m_view.size()))
        return {};
    if (f.onGetText) {
        // Text handlers read the current record: show it through a calc-like context.
        auto *self = const_cast<DataSet *>(this);
        const DataSetState st = m_state;
        const QVector<QVariant> *tgt = m_calcTarget;
        // A copy, so that a handler which sets calculated fields writes into this record and
        // changes nothing stored.
        QVector<QVariant> copy = (row == m_cur && m_state == DataSetState::Edit) ? m_buf : m_view[size_t(row)]->v;
        self->m_calcTarget = &copy;
        self->m_state = DataSetState::CalcFields;
        QString s;
        try {
            s = f.onGetText(f, true);
        } catch (...) {
            // A display handler that fails shows the text empty; painting a grid must go on.
        }
        // Reached after a failed handler too, as the catch above lets nothing through; the set
        // would otherwise remain in the CalcFields state.
        self->m_state = st;
        self->m_calcTarget = tgt;
        return s;
    }
    return f.formatValue(rowValue(row, fieldIndex), true);
}

// Works out the calculated and lookup fields of one record in place. For that time activeBuffer()
// hands out this record, whatever the state was before, and state and target are put back on both
// ways out. Lookups are done before onCalcFields, so the handler can use their results.
void DataSet::calcRow(QVector<QVariant> &values)
{
    if (values.size() < int(m_fields.size()))
        values.resize(int(m_fields.size()));
    const DataSetState st = m_state;
    const QVector<QVariant> *tgt = m_calcTarget;
    m_calcTarget = &values;
    m_state = DataSetState::CalcFields;
    try {
        for (const auto &f : m_fields) {
            if (f->fieldKind() == FieldKind::Calculated) {
                // Emptied first, so that a field the handler does not set keeps nothing from an
                // earlier run.
                values[f->index()] = QVariant();
            } else if (f->fieldKind() == FieldKind::Lookup) {
                // Stays empty when the lookup set is absent or closed, which is not treated as an
                // error.
                QVariant res;
                if (f->lookupDataSet && f->lookupDataSet->active()) {
                    const QVariant key = fieldValues(f->keyFields);
                    res = f->lookupDataSet->lookup(f->lookupKeyFields, key, f->lookupResultField);
                }
                values[f->index()] = res;
            }
        }
        if (onCalcFields)
            onCalcFields(*this);
    } catch (...) {
        m_state = st;
        m_calcTarget = tgt;
        throw;
    }
    m_state = st;
    m_calcTarget = tgt;
}

// ---- filter and order --------------------------------------------------------------

bool DataSet::rowAccepted(const Row &r)
{
    // A row must pass both the filter text and the handler; the handler is not asked about a row
    // the text has refused.
    if (!m_filtered)
        return true;
    if (!m_filterText.trimmed().isEmpty()) {
        // Parsed at first use and kept for the following rows; open(), refresh() and setFilter()
        // drop it.
        if (!m_filterExpr)
            m_filterExpr = std::make_unique<FilterExpression>(*this, m_filterText);
        if (!m_filterExpr->matches(r.v, m_filterOptions))
            return false;
    }
    if (onFilterRecord) {
        const DataSetState st = m_state;
        const QVector<QVariant> *tgt = m_calcTarget;
        m_calcTarget = &r.v;
        m_state = DataSetState::Filter;
        bool accept = true;
        try {
            onFilterRecord(*this, accept);
        } catch (...) {
            m_state = st;
            m_calcTarget = tgt;
            throw;
        }
        m_state = st;
        m_calcTarget = tgt;
        return accept;
    }
    return true;
}

// Filters all rows, then sorts with a stable sort, so rows of equal keys keep their order from
// m_rows. The cursor goes to the first row, unless keepPosition is set and the old current row is
// still in the view.
void DataSet::rebuildView(bool keepPosition)
{
    const Row *current = keepPosition ? (m_cur >= 0 && m_cur < int(m_view.size()) ? m_view[size_t(m_cur)] : nullptr) : nullptr;
    m_view.clear();
    m_view.reserve(m_rows.size());
    for (auto &r : m_rows)
        if (rowAccepted(*r))
            m_view.push_back(r.get());
    if (!m_sortIdx.isEmpty())
        std::stable_sort(m_view.begin(), m_view.end(), [this](const Row *a, const Row *b) { return compareRows(*a, *b) < 0; });
    invalidateLocateCache();
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    if (current)
        setCurrentByRow(current);
}

// Searches by address. When the row is not in the view, the cursor stays where the caller has put
// it, which after rebuildView() is the first row.
void DataSet::setCurrentByRow(const Row *r)
{
    for (size_t i = 0; i < m_view.size(); ++i)
        if (m_view[i] == r) {
            m_cur = int(i);
            m_bof = m_eof = false;
            return;
        }
}

// If parsing the new expression throws, m_filterText is still the old one and the old filter stays
// in force. On a closed set the text is stored unchecked and parsed when the first row is tested.
void DataSet::setFilter(const QString &expression)
{
    if (expression == m_filterText)
        return;
    // Validate now when the fields are known.
    if (active() && !expression.trimmed().isEmpty())
        FilterExpression(*this, expression);
    m_filterText = expression;
    m_filterExpr.reset();
    if (active() && m_filtered) {
        // An open edit has to be settled before rebuildView() resets the cursor, because post()
        // finds the edited row through m_cur.
        checkBrowseMode();
        rebuildView(false);
        emitSignal(&DataSet::dataSetChanged);
        emitSignal(&DataSet::scrolled);
    }
}

void DataSet::setFiltered(bool f)
{
    if (f == m_filtered)
        return;
    m_filtered = f;
    if (active()) {
        checkBrowseMode();
        rebuildView(false);
        emitSignal(&DataSet::dataSetChanged);
        emitSignal(&DataSet::scrolled);
    }
}

void DataSet::setFilterOptions(int o)
{
    if (o == m_filterOptions)
        return;
    m_filterOptions = o;
    if (active() && m_filtered) {
        rebuildView(false);
        emitSignal(&DataSet::dataSetChanged);
    }
}

void DataSet::setOnFilterRecord(std::function<void(DataSet &, bool &)> f)
{
    onFilterRecord = std::move(f);
    if (active() && m_filtered) {
        rebuildView(false);
        emitSignal(&DataSet::dataSetChanged);
    }
}

// Null when no index is marked primary. The pointer leads into m_indexDefs, so it must not be kept
// across addIndex().
const IndexDef *DataSet::primaryIndex() const
{
    for (const IndexDef &d : m_indexDefs)
        if (d.primary)
            return &d;
    return nullptr;
}

// An index of the same name, letter case ignored, is replaced. The ordering in use was copied by
// setIndexName() and does not follow the change.
void DataSet::addIndex(const IndexDef &def)
{
    for (IndexDef &d : m_indexDefs)
        if (d.name.compare(def.name, Qt::CaseInsensitive) == 0) {
            d = def;
            return;
        }
    m_indexDefs.push_back(def);
}

// An empty name brings back the storage order, and an unknown one throws before anything has
// changed. The index has one descending flag for all its fields: with three fields a descending
// index gives true, true, true.
void DataSet::setIndexName(const QString &n)
{
    if (n.isEmpty()) {
        m_indexName.clear();
        m_indexFields.clear();
        m_sortCi = false;
    } else {
        const IndexDef *found = nullptr;
        for (const IndexDef &d : m_indexDefs)
            if (d.name.compare(n, Qt::CaseInsensitive) == 0)
                found = &d;
        if (!found)
            throw EDatabaseError(QStringLiteral("%1: nie znaleziono indeksu '%2'").arg(name(), n));
        m_indexName = found->name;
        m_indexFields = found->fields;
        m_sortCi = found->caseInsensitive;
        m_sortDesc = QVector<bool>(found->fields.size(), found->descending);
    }
    if (active()) {
        checkBrowseMode();
        // sortRows() has to come first, since rebuildView() orders by the positions it puts into
        // m_sortIdx.
        sortRows();
        rebuildView(true);
        emitSignal(&DataSet::dataSetChanged);
    }
}

// An ordering by field names alone, ascending and tied to no defined index; an empty text gives
// the storage order.
void DataSet::setIndexFieldNames(const QString &names)
{
    m_indexName.clear();
    m_indexFields = splitFieldNames(names);
    m_sortCi = false;
    m_sortDesc = QVector<bool>(m_indexFields.size(), false);
    if (active()) {
        checkBrowseMode();
        sortRows();
        rebuildView(true);
        emitSignal(&DataSet::dataSetChanged);
    }
}

// The first field that differs decides. Its sign is turned for a descending field, and 0 means
// that the ordering does not tell the rows apart.
int DataSet::compareRows(const Row &a, const Row &b) const
{
    for (int i = 0; i < m_sortIdx.size(); ++i) {
        const int fi = m_sortIdx[i];
        int c = compareFieldValues(a.v.at(fi), b.v.at(fi), int(m_fields[size_t(fi)]->dataType()), m_sortCi);
        if (c != 0)
            return m_sortDesc.value(i) ? -c : c;
    }
    return 0;
}

void DataSet::sortRows()
{
    // Resolves the ordering fields; the storage keeps its natural order and only
    // the view is sorted.
    m_sortIdx.clear();
    for (const QString &n : m_indexFields) {
        const Field *f = findField(n);
        if (!f)
            throw EDatabaseError(QStringLiteral("%1: nie znaleziono pola indeksu '%2'").arg(name(), n));
        m_sortIdx << f->index();
    }
}

// ---- navigation -------------------------------------------------------------------------

void DataSet::doScroll(const std::function<void()> &move)
{
    if (!active())
        throw EDatabaseError(QStringLiteral("%1: zbiór danych nie jest otwarty").arg(name()));
    checkBrowseMode();
    if (beforeScroll)
        beforeScroll(*this);
    // Read only now, because settling an edit and the beforeScroll handler may both move the
    // cursor.
    const int before = m_cur;
    const bool b = m_bof, e = m_eof;
    move();
    // The signal goes out only when something changed: the first next() on the last row sets m_eof
    // and is announced, a second one is not. afterScroll runs in both cases.
    if (before != m_cur || b != m_bof || e != m_eof) {
        emitSignal(&DataSet::scrolled);
    }
    if (afterScroll)
        afterScroll(*this);
}

void DataSet::first()
{
    doScroll([this] {
        m_cur = m_view.empty() ? -1 : 0;
        m_bof = true;
        m_eof = m_view.empty();
    });
}

void DataSet::last()
{
    doScroll([this] {
        m_cur = int(m_view.size()) - 1;
        m_eof = true;
        m_bof = m_view.empty();
    });
}

void DataSet::next()
{
    doScroll([this] {
        if (m_cur + 1 < int(m_view.size())) {
            ++m_cur;
            m_bof = m_eof = false;
        } else {
            // The cursor stays on the last row and only the flag changes, so a loop that runs
            // until eof ends with that row still current.
            m_eof = true;
        }
    });
}

void DataSet::prior()
{
    doScroll([this] {
        if (m_cur > 0) {
            --m_cur;
            m_bof = m_eof = false;
        } else {
            m_bof = true;
        }
    });
}

// Returns the distance really covered, with its sign. At position 7 of 10 rows, moveBy(5) stops at
// 9 and returns 2; as 2 is not the 5 asked for, m_eof is set.
int DataSet::moveBy(int distance)
{
    int moved = 0;
    doScroll([&] {
        // The inner max keeps the upper bound at 0 for an empty view, because std::clamp needs a
        // lower bound that is not above the upper one.
        const int target = std::clamp(m_cur + distance, 0, std::max(0, int(m_view.size()) - 1));
        moved = m_view.empty() ? 0 : target - m_cur;
        m_cur = m_view.empty() ? -1 : target;
        m_bof = m_view.empty() || (distance < 0 && moved != distance);
        m_eof = m_view.empty() || (distance > 0 && moved != distance);
    });
    return moved;
}

void DataSet::setRecNo(int n)
{
    if (m_view.empty())
        return;
    doScroll([&] {
        // Record numbers count from 1, positions from 0; a number out of range is moved to the
        // nearest row.
        m_cur = std::clamp(n - 1, 0, int(m_view.size()) - 1);
        m_bof = m_eof = false;
    });
}

// Sets the position and nothing else: the range is not checked, no handler runs and an open edit
// is not settled. The caller must pass a valid position.
void DataSet::moveTo(int viewIndex)
{
    m_cur = viewIndex;
    m_bof = m_eof = false;
}

// ---- editing -----------------------------------------------------------------------------

void DataSet::startEdit(bool inserting, bool appending)
{
    if (!active())
        throw EDatabaseError(QStringLiteral("%1: zbiór danych nie jest otwarty").arg(name()));
    if (!canModify())
        throw EDatabaseError(QStringLiteral("%1: nie można modyfikować zbioru danych tylko do odczytu").arg(name()));
    // Has to stand before checkBrowseMode(), which would post or cancel the very record being
    // edited. An insert does go through it, so the earlier record is settled first.
    if (!inserting && isEditing())
        return;   // already editing this record
    checkBrowseMode();
    if (inserting) {
        if (beforeInsert)
            beforeInsert(*this);
        m_buf = QVector<QVariant>(int(m_fields.size()));
        m_oldBuf.clear();
        m_insertAppend = appending;
        // insert() remembers the row to stand before, read after the earlier record was settled.
        // In an empty view m_cur is -1, which post() takes as the end.
        m_insertAt = appending ? -1 : m_cur;
        m_state = DataSetState::Insert;
        m_modified = false;
        emitSignal(&DataSet::stateChanged);
        if (onNewRecord) {
            onNewRecord(*this);
        }
        // Values set by onNewRecord do not count as changes: leaving the record untouched makes
        // checkBrowseMode() cancel it instead of posting it.
        m_modified = false;
        if (autoCalcFields && hasCalcFields())
            calcRow(m_buf);
        emitSignal(&DataSet::dataSetChanged);
        if (afterInsert)
            afterInsert(*this);
        return;
    }
    if (isEditing())
        return;
    if (m_view.empty()) {
        // Editing an empty dataset inserts a row.
        startEdit(true, true);
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    for (;;) {
        try {
            // The edit works on this copy, so cancel() need not touch the row. m_oldBuf keeps the
            // values from before the edit for internalPost() and for the locate cache.
            m_buf = m_view[size_t(m_cur)]->v;
            m_oldBuf = m_buf;
            break;
        } catch (const std::exception &e) {
            // The handler answers through a: Retry repeats the step, Abort ends in EAbort, and
            // anything else passes the original error on. post() and deleteRecord() follow the
            // same rule.
            DataAction a = DataAction::Fail;
            runError(onEditError, e, a);
            if (a == DataAction::Retry)
                continue;
            if (a == DataAction::Abort)
                throw EAbort();
            throw;
        }
    }
    m_state = DataSetState::Edit;
    m_modified = false;
    emitSignal(&DataSet::stateChanged);
    if (afterEdit)
        afterEdit(*this);
}

void DataSet::append() { startEdit(true, true); }
void DataSet::insert() { startEdit(true, false); }
void DataSet::edit() { startEdit(false, false); }

// A value passes conversion, the range check and onValidate before it reaches m_buf, so a refusal
// leaves the buffer as it was. In the CalcFields state it is only converted and goes straight into
// the record being calculated.
void DataSet::setFieldValue(Field &f, const QVariant &v)
{
    if (m_state == DataSetState::CalcFields) {
        if (!f.isCalculated())
            throw EDatabaseError(QStringLiteral("%1: pole '%2' nie jest polem obliczanym").arg(name(), f.fieldName()));
        (*const_cast<QVector<QVariant> *>(m_calcTarget))[f.index()] = f.convert(v);
        return;
    }
    if (!isEditing())
        throw EDatabaseError(QStringLiteral("%1: zbiór danych nie jest w trybie edycji ani wstawiania").arg(name()));
    if (f.readOnly() && f.fieldKind() == FieldKind::Data)
        throw EDatabaseError(QStringLiteral("Pole '%1' nie może być modyfikowane").arg(f.fieldName()));
    const QVariant nv = f.convert(v);
    // An empty value is not held against the limits; whether a field may stay empty is decided in
    // post().
    if (!nv.isNull() && isNumericType(f.dataType()) && (f.minValue().isValid() || f.maxValue().isValid())) {
        // Currency is held as a scaled whole number, so it is turned into an amount before it
        // meets the limits.
        const double d = f.dataType() == FieldType::Currency ? Currency::fromScaled(nv.toLongLong()).toDouble() : nv.toDouble();
        if ((f.minValue().isValid() && d < f.minValue().toDouble()) || (f.maxValue().isValid() && d > f.maxValue().toDouble())) {
            // Amounts as amounts: "100 000 000 000,00", never "1e+11".
            const auto liczba = [&f](double x) {
                return f.dataType() == FieldType::Float || f.dataType() == FieldType::Currency || f.dataType() == FieldType::BCD
                           ? formatFloat(QStringLiteral("### ### ### ### ### ##0.00###"), x)
                           : QString::number(qint64(x));
            };
            // The field named as the form shows it (a caption in lines on one line).
            const QString nazwa = f.displayLabel().split(QLatin1Char('\n')).join(QLatin1Char(' ')).simplified();
            throw EDatabaseError(QStringLiteral("Wartość %1 w polu \"%2\" spoza zakresu %3 do %4")
                                     .arg(liczba(d), nazwa, f.minValue().isValid() ? liczba(f.minValue().toDouble()) : QString(),
                                          f.maxValue().isValid() ? liczba(f.maxValue().toDouble()) : QString()));
        }
    }
    if (f.onValidate)
        f.onValidate(f, nv);
    m_buf[f.index()] = nv;
    m_modified = true;
    // Values that onCalcFields sets during this call take the CalcFields branch at the top and
    // return there, so the calculation does not start itself again.
    if (autoCalcFields && f.fieldKind() == FieldKind::Data && hasCalcFields())
        calcRow(m_buf);
    if (f.onChange)
        f.onChange(f);
    // This signal carries a field, so emitSignal() cannot send it. Held back, it is made up for by
    // the general signals of enableControls().
    if (m_disableCount == 0)
        emit recordChanged(&f);
    else
        m_pendingChange = true;
}

// Without a handler the action stays as the caller set it, Fail, and the error goes on.
void DataSet::runError(const ErrorEvent &h, const std::exception &e, DataAction &a)
{
    if (h)
        h(*this, e, a);
}

// Checks the record, gives it to the storage and only then changes the rows. An error up to and
// including internalPost() leaves the state and m_buf as they are, so the edit stays open and can
// be corrected and posted again.
void DataSet::post()
{
    if (!isEditing())
        return;
    // Brings in what the controls still hold; it must come before beforePost and the check of
    // required fields, which would otherwise see old values.
    updateRecord();
    if (beforePost)
        beforePost(*this);
    // AutoInc fields are left out of the check, so such a field may reach internalPost() empty.
    for (const auto &f : m_fields)
        if (f->fieldKind() == FieldKind::Data && f->required() && f->dataType() != FieldType::AutoInc) {
            const QVariant &v = m_buf.at(f->index());
            if (!v.isValid() || v.isNull())
                throw EDatabaseError(QStringLiteral("Pole '%1' musi mieć wartość").arg(f->displayLabel()));
        }
    const bool inserting = m_state == DataSetState::Insert;
    for (;;) {
        try {
            // Copied anew for each try, so a retry starts from the same old values. A null pointer
            // tells internalPost() that the record is new.
            QVector<QVariant> old = m_oldBuf;
            internalPost(m_buf, inserting ? nullptr : &old);
            break;
        } catch (const std::exception &e) {
            DataAction a = DataAction::Fail;
            runError(onPostError, e, a);
            if (a == DataAction::Retry)
                continue;
            if (a == DataAction::Abort)
                throw EAbort();
            throw;
        }
    }
    // With autoCalcFields off, this is where the calculated fields catch up with the edited
    // values.
    if (hasCalcFields())
        calcRow(m_buf);
    Row *target = nullptr;
    const int oldCur = m_cur;
    if (inserting) {
        auto r = std::make_unique<Row>();
        r->v = std::move(m_buf);
        r->serial = m_nextSerial++;
        m_lastInserted = r->serial;
        target = r.get();
        const bool atEnd = m_insertAppend || m_insertAt < 0 || m_insertAt >= int(m_view.size());
        if (atEnd) {
            m_rows.push_back(std::move(r));
        } else {
            // The position in m_rows can differ from the one in the view when a filter or an
            // ordering is on, so the row is found by address. Inserting X at B into A B C gives A
            // X B C.
            const Row *before = m_view[size_t(m_insertAt)];
            auto pos = std::find_if(m_rows.begin(), m_rows.end(), [before](const auto &p) { return p.get() == before; });
            m_rows.insert(pos, std::move(r));
        }
    } else {
        target = m_view[size_t(m_cur)];
        target->v = std::move(m_buf);
        // Taken out before its new place is sought: the binary search below needs the remaining
        // rows in order, and this row's key may have changed.
        m_view.erase(m_view.begin() + m_cur);
    }
    m_buf.clear();
    const QVector<QVariant> oldValues = std::move(m_oldBuf);
    m_oldBuf.clear();
    m_modified = false;
    // Set before the row is placed: in the Edit state rowValueRef() would still read the current
    // row from m_buf, which is empty by now.
    m_state = DataSetState::Browse;
    // Place the row in the view: by the order when sorted, else where it was
    // (or where it was inserted); a row the filter refuses leaves the view.
    if (rowAccepted(*target)) {
        size_t pos;
        // upper_bound finds the place after all rows of the same key: with keys 1 3 3 5 a new 3
        // goes to position 3.
        if (!m_sortIdx.isEmpty())
            pos = size_t(std::upper_bound(m_view.begin(), m_view.end(), target,
                                          [this](const Row *a, const Row *b) { return compareRows(*a, *b) < 0; })
                         - m_view.begin());
        else if (inserting)
            pos = (m_insertAppend || m_insertAt < 0) ? m_view.size() : std::min(size_t(m_insertAt), m_view.size());
        else
            pos = std::min(size_t(std::max(oldCur, 0)), m_view.size());
        // Has to precede the two note calls, which read the row's new key from m_view at this
        // position.
        m_view.insert(m_view.begin() + long(pos), target);
        if (inserting)
            noteRowAppended(int(pos));
        else
            noteRowEdited(int(pos), oldCur, oldValues);
        moveTo(int(pos));
    } else if (!m_view.empty()) {
        invalidateLocateCache();
        // When an edited row has left the view, the cursor goes to the row that took its position,
        // or to the last one.
        moveTo(std::clamp(oldCur, 0, int(m_view.size()) - 1));
    } else {
        invalidateLocateCache();
        m_cur = -1;
        m_bof = m_eof = true;
    }
    emitSignal(&DataSet::stateChanged);
    emitSignal(&DataSet::dataSetChanged);
    if (afterPost)
        afterPost(*this);
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    if (beforeCancel)
        beforeCancel(*this);
    // The stored row was never changed, so dropping the buffers undoes the edit. After an insert
    // m_cur still points at the row that was current before it.
    m_buf.clear();
    m_oldBuf.clear();
    m_modified = false;
    m_state = DataSetState::Browse;
    if (m_cur >= int(m_view.size()))
        m_cur = int(m_view.size()) - 1;
    emitSignal(&DataSet::stateChanged);
    emitSignal(&DataSet::dataSetChanged);
    if (afterCancel)
        afterCancel(*this);
}

// Called before the cursor or the view changes. The controls write first, because a text one of
// them still holds may set m_modified and so decide between post() and cancel(). An error from
// post() passes through and stops the caller's action.
void DataSet::checkBrowseMode()
{
    if (!active())
        return;
    if (isEditing()) {
        updateRecord();
        if (m_modified)
            post();
        else
            cancel();
    }
}

void DataSet::deleteRecord()
{
    if (!active())
        throw EDatabaseError(QStringLiteral("%1: zbiór danych nie jest otwarty").arg(name()));
    // A record being inserted has no stored row yet, so deleting it means no more than cancelling
    // it.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_view.empty())
        throw EDatabaseError(QStringLiteral("%1: nie można wykonać operacji na pustym zbiorze danych").arg(name()));
    if (!canModify())
        throw EDatabaseError(QStringLiteral("%1: nie można modyfikować zbioru danych tylko do odczytu").arg(name()));
    // The changes are dropped, not posted, as the row is about to go.
    if (m_state == DataSetState::Edit)
        cancel();
    if (beforeDelete)
        beforeDelete(*this);
    // The address outlives the change of the view and serves to find the row in m_rows. Memory is
    // changed only after internalDelete() has succeeded.
    Row *r = m_view[size_t(m_cur)];
    for (;;) {
        try {
            internalDelete(r->v);
            break;
        } catch (const std::exception &e) {
            DataAction a = DataAction::Fail;
            runError(onDeleteError, e, a);
            if (a == DataAction::Retry)
                continue;
            if (a == DataAction::Abort)
                throw EAbort();
            throw;
        }
    }
    // The pointer leaves the view before the erase from m_rows destroys the row it leads to.
    m_view.erase(m_view.begin() + m_cur);
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [r](const auto &p) { return p.get() == r; });
    if (it != m_rows.end())
        m_rows.erase(it);
    invalidateLocateCache();
    // The cursor keeps its number and so lands on the following row; only at the end does it step
    // back: deleting position 4 of 5 rows leaves it at 3.
    if (m_cur >= int(m_view.size()))
        m_cur = int(m_view.size()) - 1;
    m_bof = m_cur <= 0 && m_view.empty();
    m_eof = m_view.empty();
    emitSignal(&DataSet::dataSetChanged);
    if (afterDelete)
        afterDelete(*this);
}

// Hands the values to the Data fields in field order; other fields use up none. An invalid value
// skips its field, which keeps its default, as do the fields beyond the end of the list. Surplus
// values are ignored.
void DataSet::fillAndPost(const QVariantList &values)
{
    int i = 0;
    for (const auto &f : m_fields) {
        if (f->fieldKind() != FieldKind::Data)
            continue;
        if (i >= values.size())
            break;
        const QVariant &v = values[i++];
        if (v.isValid())
            setFieldValue(*f, v);
    }
    post();
}

void DataSet::appendRecord(const QVariantList &values)
{
    append();
    fillAndPost(values);
}

void DataSet::insertRecord(const QVariantList &values)
{
    insert();
    fillAndPost(values);
}

// Turns rows from the order of the storage columns into field order in one of three ways: as they
// are when both orders agree, by swaps within each row when no two columns share a field, and by
// copying into a new row otherwise. The plan is made once from the map of defineFields() and used
// for every row.
void DataSet::loadStorageRows(const QVector<FieldDef> &cols, std::vector<QVector<QVariant>> &&rows)
{
    const QVector<int> map = defineFields(cols);
    const int width = fieldCount();
    // The width must agree too: with two columns and a calculated field after them the map is 0,
    // 1, but the rows are one value short.
    bool identity = map.size() == width;
    for (int i = 0; identity && i < map.size(); ++i)
        identity = map[i] == i;
    reserveRows(int(rows.size()));
    if (identity) {
        for (auto &r : rows)
            loadRow(std::move(r));
        return;
    }
    // The same rearrangement for every row, worked out once: the storage
    // columns a field takes (the others are dropped), then the swaps that put
    // each row's values in field order within the row itself, and the fields
    // that convert a value whose type differs from its column's.
    const int n = int(map.size());
    const size_t szerokosc = size_t(std::max(width, 0));
    std::vector<int> cel(szerokosc, -1);   // cel[position] = where the value at that position goes
    std::vector<char> zajete(szerokosc, 0);
    QVector<int> porzuc;                 // storage columns no field takes
    // The test on n also keeps i within cel and zajete below, which have one entry per field.
    bool rozne = n <= width;             // no two columns go to one field
    for (int i = 0; rozne && i < n; ++i) {
        if (map[i] >= 0) {
            rozne = !zajete[map[i]];
            cel[i] = map[i];
            zajete[map[i]] = 1;
        } else {
            porzuc << i;
        }
    }
    if (!rozne) {
        // Columns of one name (the last one's value stands), copied row by row.
        for (auto &r : rows) {
            QVector<QVariant> v(width);
            for (int i = 0; i < n; ++i)
                if (map[i] >= 0)
                    v[map[i]] = fields(map[i]).dataType() == cols[i].type ? r[i] : fields(map[i]).convert(r[i]);
            loadRow(std::move(v));
        }
        return;
    }
    // The positions left over (dropped columns, the calculated fields' places)
    // hold empty values: they fill the places no column takes.
    int wolne = 0;
    // Completes cel so that each position has exactly one target. There are as many free places as
    // positions without one, and wolne only grows, so none is given twice. A map of 2, 0, -1 with
    // three fields becomes 2, 0, 1.
    for (int i = 0; i < width; ++i) {
        if (cel[i] >= 0)
            continue;
        while (zajete[wolne])
            ++wolne;
        cel[i] = wolne++;
    }
    QVector<QPair<int, int>> zamiany;
    std::vector<char> gotowe(szerokosc, 0);
    for (int i = 0; i < width; ++i) {
        if (gotowe[i])
            continue;
        // One cycle: the value at i goes to cel[i], whose value goes on, ... back to i.
        for (int j = cel[i]; j != i; j = cel[j]) {
            // Position i serves as the hand-over place. For cel 2, 0, 1 the swaps are (0, 2) and
            // (0, 1): the row a, b, empty becomes empty, b, a and then b, empty, a, with a at 2
            // and b at 0 as asked.
            zamiany << qMakePair(i, j);
            gotowe[j] = 1;
        }
        gotowe[i] = 1;
    }
    QVector<QPair<int, Field *>> konwersje;
    for (int i = 0; i < n; ++i)
        if (map[i] >= 0 && fields(map[i]).dataType() != cols[i].type)
            konwersje << qMakePair(map[i], &fields(map[i]));
    for (auto &r : rows) {
        // Emptied before the swaps, because these values are moved to the fields that no column
        // fills.
        for (int i : std::as_const(porzuc))
            r[i] = QVariant();
        r.resize(width);
        for (const auto &[a, b] : std::as_const(zamiany))
            r[a].swap(r[b]);
        // Follows the swaps, since k is a position in field order.
        for (const auto &[k, f] : std::as_const(konwersje))
            r[k] = f->convert(r[k]);
        loadRow(std::move(r));
    }
}

// ---- bookmarks -------------------------------------------------------------------------------

Bookmark DataSet::getBookmark() const
{
    Bookmark b;
    if (m_cur < 0 || m_cur >= int(m_view.size()))
        return b;
    const Row *r = m_view[size_t(m_cur)];
    b.serial = r->serial;
    for (const QString &k : bookmarkKeyFields()) {
        const Field *f = findField(k);
        if (!f) {
            // A partial key could match the wrong row, so the bookmark then relies on the serial
            // alone.
            b.key.clear();
            break;
        }
        b.key << r->v.at(f->index());
    }
    return b;
}

// Asks about the view only: a row hidden by the filter is not valid. The serial is tried first,
// then the key, which still finds the row after a refresh.
bool DataSet::bookmarkValid(const Bookmark &b) const
{
    if (b.isNull() || !active())
        return false;
    for (const Row *r : m_view)
        if (r->serial == b.serial)
            return true;
    if (!b.key.isEmpty()) {
        const QStringList keys = bookmarkKeyFields();
        // The primary index may have been redefined since the bookmark was taken, and then the key
        // cannot be compared.
        if (keys.size() != b.key.size())
            return false;
        QVector<int> idx;
        for (const QString &k : keys) {
            const Field *f = findField(k);
            if (!f)
                return false;
            idx << f->index();
        }
        for (const Row *r : m_view) {
            bool eq = true;
            for (int i = 0; i < idx.size() && eq; ++i)
                eq = compareFieldValues(r->v.at(idx[i]), b.key[i], int(m_fields[size_t(idx[i])]->dataType()), false) == 0;
            if (eq)
                return true;
        }
    }
    return false;
}

void DataSet::gotoBookmark(const Bookmark &b)
{
    if (b.isNull())
        throw EDatabaseError(QStringLiteral("%1: pusta zakładka").arg(name()));
    doScroll([&] {
        // Search outward from the current row: bookmarks usually point nearby.
        const int n = int(m_view.size());
        const int c = std::max(m_cur, 0);
        for (int d = 0; d < n; ++d) {
            // From c = 4 the order is 4, 3, 5, 2, 6, 1. As d runs up to n, the whole view is
            // covered from any starting row.
            for (int idx : {c + d, c - d - 1}) {
                if (idx >= 0 && idx < n && m_view[size_t(idx)]->serial == b.serial) {
                    moveTo(idx);
                    return;
                }
            }
        }
        // No row has the serial, as happens after a refresh, so the key decides, searched from the
        // top.
        if (!b.key.isEmpty()) {
            const QStringList keys = bookmarkKeyFields();
            if (keys.size() == b.key.size()) {
                QVector<int> idx;
                for (const QString &k : keys)
                    if (const Field *f = findField(k))
                        idx << f->index();
                if (idx.size() == keys.size()) {
                    for (int i = 0; i < n; ++i) {
                        bool eq = true;
                        for (int k = 0; k < idx.size() && eq; ++k)
                            eq = compareFieldValues(m_view[size_t(i)]->v.at(idx[k]), b.key[k],
                                                    int(m_fields[size_t(idx[k])]->dataType()), false) == 0;
                        if (eq) {
                            moveTo(i);
                            return;
                        }
                    }
                }
            }
        }
        // Thrown from within the move: beforeScroll has run by then, but the cursor has not moved
        // and afterScroll does not follow.
        throw EDatabaseError(QStringLiteral("%1: nie znaleziono rekordu").arg(name()));
    });
}

// ---- locate ---------------------------------------------------------------------------------

QVector<int> DataSet::fieldIndexes(const QString &names, bool throwIfMissing) const
{
    QVector<int> out;
    for (const QString &n : splitFieldNames(names)) {
        const Field *f = findField(n);
        if (!f) {
            // Without the exception one unknown name empties the whole result, so the caller does
            // not get a key that is too short.
            if (throwIfMissing)
                throw EDatabaseError(QStringLiteral("%1: nie znaleziono pola '%2'").arg(name(), n));
            return {};
        }
        out << f->index();
    }
    return out;
}

namespace {

// Writes a value as text for the keys of the locate cache. Rows and searched values both pass
// through here, so any change to the form applies to both sides at once.
QString canonical(const QVariant &v, FieldType t, bool ci)
{
    // A mark of its own keeps an empty database value apart from an empty text.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("\x01");
    switch (t) {
    case FieldType::Float: case FieldType::BCD:
        // 17 significant digits are enough to tell any two different doubles apart.
        return QString::number(v.toDouble(), 'g', 17);
    case FieldType::Date:
        return v.toDate().toString(Qt::ISODate);
    case FieldType::DateTime:
        return v.toDateTime().toString(Qt::ISODateWithMs);
    case FieldType::Time:
        return v.toTime().toString(Qt::ISODateWithMs);
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        if (isIntegerType(t) || t == FieldType::Currency)
            return QString::number(v.toLongLong());
        return ci ? v.toString().toUpper() : v.toString();
    }
}

} // namespace

QString DataSet::locateKey(const QVector<int> &idx, const QVector<QVariant> &vals, bool ci) const
{
    QString k;
    for (int i = 0; i < idx.size(); ++i) {
        // The separator keeps the parts apart: "ab" with "c" and "a" with "bc" would otherwise
        // give the same key.
        if (i)
            k += QChar(0x1F);
        k += canonical(vals.at(i), m_fields[size_t(idx[i])]->dataType(), ci);
    }
    return k;
}

void DataSet::invalidateLocateCache()
{
    m_locateCache.reset();
}

// Callers must have made sure that m_locateCache exists, as its field list and case mode are used
// here without a test.
QString DataSet::locateKeyOfRow(const QVector<QVariant> &row) const
{
    const QVector<int> &idx = m_locateCache->fields;
    QVector<QVariant> vals(idx.size());
    for (int i = 0; i < idx.size(); ++i)
        vals[i] = row.value(idx[i]);
    return locateKey(idx, vals, m_locateCache->ci);
}

void DataSet::noteRowAppended(int pos)
{
    if (!m_locateCache)
        return;
    // Only a row placed after every other keeps the positions of the index.
    if (pos != int(m_view.size()) - 1) {
        invalidateLocateCache();
        return;
    }
    const QString key = locateKeyOfRow(m_view[size_t(pos)]->v);
    // A key that is already known keeps its earlier row, because locate() has to find the first
    // one.
    if (!m_locateCache->first.contains(key))
        m_locateCache->first.insert(key, pos);
}

void DataSet::noteRowEdited(int pos, int oldPos, const QVector<QVariant> &oldValues)
{
    if (!m_locateCache)
        return;
    // A row that moved has shifted those between its old and new place, so the stored positions no
    // longer hold.
    if (pos != oldPos || oldValues.isEmpty()) {
        invalidateLocateCache();
        return;
    }
    const QString oldKey = locateKeyOfRow(oldValues);
    const QString newKey = locateKeyOfRow(m_view[size_t(pos)]->v);
    if (oldKey == newKey)
        return;
    // The row was the first of its old key: which row comes next is not known.
    if (m_locateCache->first.value(oldKey, -1) == pos) {
        invalidateLocateCache();
        return;
    }
    // The row now competes for its new key: at position 3 it replaces a first row stored as 8, but
    // leaves one stored as 2.
    const int firstNew = m_locateCache->first.value(newKey, -1);
    if (firstNew < 0 || firstNew > pos)
        m_locateCache->first.insert(newKey, pos);
}

// An exact search goes through the cache, a partial one reads the view row by row. Without a match
// the cursor stays where it is, although an open edit has been posted or cancelled by then.
bool DataSet::locate(const QString &keyFields, const QVariant &keyValues, int options)
{
    if (!active())
        throw EDatabaseError(QStringLiteral("%1: zbiór danych nie jest otwarty").arg(name()));
    checkBrowseMode();
    const QVector<int> idx = fieldIndexes(keyFields, true);
    QVariantList given;
    if (idx.size() == 1 && keyValues.typeId() != QMetaType::QVariantList)
        given << keyValues;
    else
        given = keyValues.toList();
    if (given.size() != idx.size())
        throw EDatabaseError(QStringLiteral("%1: liczba wartości nie zgadza się z liczbą pól klucza").arg(name()));
    QVector<QVariant> want(idx.size());
    for (int i = 0; i < idx.size(); ++i) {
        try {
            // Brings the value to the field's own type, so that its key is written in the same
            // form as the keys of the rows.
            want[i] = m_fields[size_t(idx[i])]->convert(given[i]);
        } catch (const Exception &) {
            return false;   // a value the field cannot hold matches no row
        }
    }
    const bool ci = options & loCaseInsensitive;
    const bool partial = options & loPartialKey;
    int found = -1;
    if (!partial) {
        // Only one index is kept at a time: other fields or another case mode replace it. Building
        // it takes one pass over the view, and later searches with the same settings need just a
        // hash lookup.
        if (!m_locateCache || m_locateCache->fields != idx || m_locateCache->ci != ci) {
            m_locateCache = std::make_unique<LocateCache>();
            m_locateCache->fields = idx;
            m_locateCache->ci = ci;
            m_locateCache->first.reserve(int(m_view.size()));
            // Walk backwards: insert() replaces, so the first occurrence wins.
            QVector<QVariant> vals(idx.size());
            for (int r = int(m_view.size()) - 1; r >= 0; --r) {
                for (int i = 0; i < idx.size(); ++i)
                    vals[i] = m_view[size_t(r)]->v.at(idx[i]);
                m_locateCache->first.insert(locateKey(idx, vals, ci), r);
            }
        }
        found = m_locateCache->first.value(locateKey(idx, want, ci), -1);
    } else {
        for (int r = 0; r < int(m_view.size()) && found < 0; ++r) {
            bool eq = true;
            for (int i = 0; i < idx.size() && eq; ++i) {
                const QVariant &v = m_view[size_t(r)]->v.at(idx[i]);
                const FieldType t = m_fields[size_t(idx[i])]->dataType();
                // Only texts match by their beginning; other types must be equal in this mode too.
                // A null wanted value takes the other branch, as its empty text would be the
                // beginning of every value.
                if (isStringType(t) && !want[i].isNull()) {
                    const QString a = v.toString(), b = want[i].toString();
                    eq = a.startsWith(b, ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
                } else {
                    eq = compareFieldValues(v, want[i], int(t), ci) == 0;
                }
            }
            if (eq)
                found = r;
        }
    }
    if (found < 0)
        return false;
    // The edit was settled at the start of the method; a post at this point could shift the rows
    // and make the found position wrong.
    doScroll([&] { moveTo(found); });
    return true;
}

// Reads fields from the row with the given key and puts the cursor back, as calcRow() needs for
// lookup fields. The result is empty when the set is closed or no row matches.
QVariant DataSet::lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields)
{
    if (!active())
        return {};
    const int saved = m_cur;
    const bool b = m_bof, e = m_eof;
    // Locate without scroll events, then come back.
    Event bs = std::move(beforeScroll), as = std::move(afterScroll);
    // A moved-from std::function has no defined content, so both handlers are cleared explicitly.
    beforeScroll = nullptr;
    afterScroll = nullptr;
    // Holds back the signals of the search, and also keeps updateRecord() from calling the
    // controls' writers.
    ++m_disableCount;
    QVariant out;
    try {
        if (locate(keyFields, keyValues, 0))
            out = fieldValues(resultFields);
    } catch (...) {
        --m_disableCount;
        beforeScroll = std::move(bs);
        afterScroll = std::move(as);
        throw;
    }
    --m_disableCount;
    beforeScroll = std::move(bs);
    afterScroll = std::move(as);
    // Set directly, not through doScroll(), so the way back raises no scroll events either.
    m_cur = saved;
    m_bof = b;
    m_eof = e;
    return out;
}

// ---- controls -----------------------------------------------------------------------------

void DataSet::addRecordWriter(QObject *control, std::function<void()> write)
{
    // One writer for each control: registering again replaces the earlier one.
    removeRecordWriter(control);
    m_recordWriters.push_back({control, std::move(write)});
}

void DataSet::removeRecordWriter(QObject *control)
{
    // Entries whose control has become null are dropped in the same pass.
    std::erase_if(m_recordWriters, [control](const RecordWriter &w) { return !w.control || w.control == control; });
}

void DataSet::updateRecord()
{
    // While the controls are disabled their contents are not collected into the record.
    if (!isEditing() || m_disableCount > 0)
        return;
    std::erase_if(m_recordWriters, [](const RecordWriter &w) { return !w.control; });
    // A writer may add or remove writers: run over a copy.
    const std::vector<RecordWriter> writers = m_recordWriters;
    // The state is asked again before each writer, because one of them may end the edit.
    for (const RecordWriter &w : writers)
        if (w.control && isEditing())
            w.write();
}

void DataSet::disableControls()
{
    // Calls nest: each needs its own enableControls(), and only the last of those lets the signals
    // through.
    ++m_disableCount;
}

void DataSet::enableControls()
{
    // A call with nothing disabled is ignored. However many changes were held back, one
    // dataSetChanged and one scrolled stand for them.
    if (m_disableCount > 0 && --m_disableCount == 0 && m_pendingChange) {
        m_pendingChange = false;
        emit dataSetChanged();
        emit scrolled();
    }
}

void DataSet::emitSignal(void (DataSet::*sig)())
{
    // Only the fact of a change is kept, not which signal it was.
    if (m_disableCount > 0) {
        m_pendingChange = true;
        return;
    }
    (this->*sig)();
}

void DataSet::notifyControls(void (DataSet::*sig)())
{
    emitSignal(sig);
}

} // namespace db
