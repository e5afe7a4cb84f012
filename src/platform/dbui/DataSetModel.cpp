/*
 * Presents a dataset as a flat table for Qt views, with one column per visible field and one row
 * per record, plus an extra row while a record is being inserted. The layout is a snapshot that
 * reload() takes inside a model reset; the signals of the data source either trigger a new
 * snapshot when the dataset no longer matches it, or announce changed cells and the current row.
 * Reading maps a view row to a dataset row and takes the text from there or from the live fields.
 * Writing first moves the dataset's cursor to the cell's row, which may post another record, and
 * then goes through the field.
 */
#include "platform/dbui/DataSetModel.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/dbui/ErrorText.h"

namespace db {

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

DataSetModel::DataSetModel(DataSource *source, QObject *parent) : QAbstractTableModel(parent)
{
    setDataSource(source);
}

DataSetModel::~DataSetModel() = default;

DataSet *DataSetModel::dataSet() const
{
    return m_ds;
}

// Passing the source already in use does nothing, not even a reset. Otherwise the old source's
// connections are dropped by handle, so that it can no longer drive this model, and attach() takes
// up the new source's dataset.
void DataSetModel::setDataSource(DataSource *source)
{
    if (source == m_source)
        return;
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections << connect(source, &DataSource::dataSetReplaced, this, &DataSetModel::attach)
                      << connect(source, &DataSource::dataSetChanged, this, &DataSetModel::reload)
                      << connect(source, &DataSource::stateChanged, this, &DataSetModel::onStateChanged)
                      << connect(source, &DataSource::recordChanged, this, &DataSetModel::onRecordChanged)
                      << connect(source, &DataSource::scrolled, this, [this] { emit currentRowChanged(currentRow()); })
                      << connect(source, &QObject::destroyed, this, [this] {
                             // Cleared before attach(), which would otherwise ask a source already
                             // being destroyed for its dataset.
                             m_source = nullptr;
                             attach();
                         });
    }
    attach();
}

// Runs for a new source, a replaced dataset and a destroyed source. The old dataset's destroyed
// signal is disconnected first, or its later end would empty a model that by then shows another
// dataset.
void DataSetModel::attach()
{
    if (m_ds)
        disconnect(m_ds, &QObject::destroyed, this, nullptr);
    m_ds = m_source ? m_source->dataSet() : nullptr;
    if (m_ds)
        connect(m_ds, &QObject::destroyed, this, [this] {
            // Must be null before reload(), which would otherwise call into an object whose
            // destructor is already running.
            m_ds = nullptr;
            reload();
        });
    reload();
}

// Rebuilds the snapshot. m_columns maps columns to field indexes: with fields 0, 1, 2 and field 1
// hidden it holds 0, 2, so column 1 shows field 2. Five records and an insertion at 2 give six
// rows. An inactive or absent dataset leaves an empty table.
void DataSetModel::reload()
{
    beginResetModel();
    m_columns.clear();
    m_rows = 0;
    m_insertion = -1;
    if (m_ds && m_ds->active()) {
        for (int i = 0; i < m_ds->fieldCount(); ++i)
            if (m_ds->fields(i).visible())
                m_columns << i;
        m_insertion = m_ds->insertPosition();
        m_rows = m_ds->recordCount() + (m_insertion >= 0 ? 1 : 0);
    }
    endResetModel();
    // Emitted after the reset has ended, because a view loses its current index during a reset and
    // can only be put back on a row afterwards.
    emit currentRowChanged(currentRow());
}

void DataSetModel::onStateChanged()
{
    const bool active = m_ds && m_ds->active();
    const int insertion = active ? m_ds->insertPosition() : -1;
    const int rows = active ? m_ds->recordCount() + (insertion >= 0 ? 1 : 0) : 0;
    // The last condition catches fields that appeared after a snapshot that found no columns,
    // where neither the row count nor the insertion need differ.
    if (insertion != m_insertion || rows != m_rows || (active && m_columns.isEmpty() && m_ds->fieldCount() > 0)) {
        reload();
        return;
    }
    // Entering edit state changes no value (and a post or cancel resets the
    // model): nothing to repaint, and an open cell editor keeps its text.
    emit currentRowChanged(currentRow());
}

void DataSetModel::onRecordChanged(Field *changed)
{
    if (!m_ds || !m_ds->active())
        return;
    // currentRow() reads the dataset live while the rows here come from the snapshot, so the two
    // must agree on the insertion before a row number is used in dataChanged.
    if (m_ds->insertPosition() != m_insertion) {
        reload();
        return;
    }
    const int row = currentRow();
    if (row < 0 || row >= m_rows || m_columns.isEmpty())
        return;
    if (!changed) {
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
        return;
    }
    // Cell by cell: the changed field and the calculated ones that follow it.
    // A view puts a changed cell's value into an editor open on it, so the
    // other cells of the row must not be announced.
    for (int c = 0; c < m_columns.size(); ++c)
        if (const Field *f = field(c); f && (f == changed || f->isCalculated()))
            emit dataChanged(index(row, c), index(row, c));
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

Field *DataSetModel::field(int column) const
{
    if (!m_ds || column < 0 || column >= m_columns.size())
        return nullptr;
    const int fi = m_columns[column];
    // The index is checked again because the dataset's field list may have shrunk since the
    // snapshot was taken.
    return fi < m_ds->fieldCount() ? &m_ds->fields(fi) : nullptr;
}

// Searches the shown columns only, ignoring case; a hidden field gives -1 just as an unknown name
// does.
int DataSetModel::columnOf(const QString &fieldName) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (const Field *f = field(c); f && f->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Turns a view row into a dataset row, or -1 for the insertion row and rows out of range. With the
// insertion at 2, view rows 0 and 1 stay as they are, 2 gives -1 and 3 gives 2.
int DataSetModel::storedRow(int row) const
{
    if (row < 0 || row >= m_rows)
        return -1;
    if (m_insertion < 0 || row < m_insertion)
        return row;
    return row == m_insertion ? -1 : row - 1;
}

// The raw value of a field in a view row. The field is found by its dataset index, so a hidden one
// can be read too. The inserted record has no stored row yet, so its value comes from the field
// itself.
QVariant DataSetModel::value(int row, const Field &field) const
{
    if (!m_ds || !m_ds->active() || row < 0 || row >= m_rows || field.index() >= m_ds->fieldCount())
        return {};
    if (row == m_insertion)
        return m_ds->state() == DataSetState::Insert ? field.value() : QVariant();
    const int r = storedRow(row);
    return r >= 0 && r < m_ds->recordCount() ? m_ds->rowValue(r, field.index()) : QVariant();
}

int DataSetModel::currentRow() const
{
    if (!m_ds || !m_ds->active())
        return -1;
    // During an insert the current row is the extra row, in view numbering; otherwise there is no
    // extra row to allow for and the dataset's own number serves.
    if (m_ds->state() == DataSetState::Insert)
        return m_ds->insertPosition();
    return m_ds->currentRow();
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || !m_ds || !m_ds->active())
        return {};
    const Field *f = field(index.column());
    if (!f)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(f->alignment());
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const bool display = role == Qt::DisplayRole;
    const int r = storedRow(index.row());
    // Views call this while painting, and Qt does not support exceptions passing through its event
    // handling, so a value that fails to format gives an empty cell.
    try {
        if (r < 0) {
            // The record being inserted: its values are those of the fields.
            if (m_ds->state() != DataSetState::Insert)
                return {};
            return display ? f->displayText() : f->text();
        }
        if (r >= m_ds->recordCount())
            return {};
        if (display)
            return m_ds->rowDisplayText(r, f->index());
        // The fields hold the current record, unsaved changes included, so its edit text comes
        // from them. During an insert they hold the new record instead, and stored rows must be
        // read by row.
        if (r == m_ds->currentRow() && m_ds->state() != DataSetState::Insert)
            return f->text();
        return f->formatValue(m_ds->rowValue(r, f->index()), false);
    } catch (const std::exception &) {
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole)
            if (const Field *f = field(section))
                return f->displayLabel();
        return {};
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Shared by flags() and setData(), so a cell that views are told is not editable also refuses a
// direct write.
bool DataSetModel::canEdit(const Field &f) const
{
    return m_ds && m_ds->active() && m_ds->canModify() && !f.readOnly() && !f.isCalculated()
        && f.dataType() != FieldType::Blob;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (const Field *f = field(index.column()); f && canEdit(*f))
        fl |= Qt::ItemIsEditable;
    return fl;
}

// Takes a view row. A false result with an empty m_lastError means there is nothing to report: the
// row was not valid or the move was aborted silently.
bool DataSetModel::setCurrentRow(int row)
{
    m_lastError.clear();
    if (!m_ds || !m_ds->active() || row < 0 || row >= m_rows)
        return false;
    // Staying on the row must not post: setData() comes through here for each write and relies on
    // the open edit going on.
    if (row == currentRow())
        return true;
    int target = storedRow(row);
    if (target < 0)
        return false;   // the insertion row is always the current one
    try {
        if (m_ds->isEditing()) {
            // Leaving the row posts it (or drops an untouched one); the post may
            // move rows, so find the target again from where the record went.
            const bool inserting = m_ds->state() == DataSetState::Insert;
            // State, position and count are taken before checkBrowseMode(), which may change all
            // three; comparing them afterwards shows where the record went.
            const int from = m_ds->currentRow();
            const int before = m_ds->recordCount();
            m_ds->checkBrowseMode();
            const int after = m_ds->recordCount();
            const int at = m_ds->currentRow();
            if (inserting) {
                // The new record pushes down the rows from its place on: target 3 becomes 4 if it
                // landed at 1, and stays 3 if it landed at 5. An insert that was dropped leaves
                // the count, and so the target, unchanged.
                if (after == before + 1 && target >= at)
                    ++target;
            } else if (after == before - 1) {
                if (target > from)
                    --target;   // the posted record left the view (filter)
            } else if (after == before && at != from) {
                // The record moved, for instance by its sort order: count it out of its old place,
                // then into the new one. From 1 to 4, target 3 becomes 2 and stays there; from 4
                // to 1, target 3 becomes 4.
                if (target > from)
                    --target;
                if (target >= at)
                    ++target;
            }
        }
        // Record numbers start at 1, rows at 0.
        if (target != m_ds->currentRow())
            m_ds->setRecNo(target + 1);
    } catch (const EAbort &) {
        return false;   // a silent abort: whoever aborted has told the user
    } catch (const std::exception &e) {
        m_lastError = errorText(e);
        return false;
    }
    return true;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    m_lastError.clear();
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rows || !m_ds || !m_ds->active())
        return false;
    Field *f = field(index.column());
    if (!f)
        return false;
    if (!m_ds->canModify()) {
        m_lastError = QStringLiteral("Nie można modyfikować danych tylko do odczytu");
        return false;
    }
    if (!canEdit(*f)) {
        m_lastError = QStringLiteral("Pole '%1' nie może być modyfikowane").arg(f->displayLabel());
        return false;
    }
    // The field works on the current record, so the cursor must stand on the cell's row before its
    // text is compared or written. If the record left behind cannot be posted, nothing is written
    // and m_lastError keeps that reason.
    if (!setCurrentRow(index.row()))
        return false;
    try {
        // Text and an invalid value, taken as empty text, go through the field's text conversion;
        // other types are set as they are, without the check for unchanged content.
        if (value.typeId() == QMetaType::QString || !value.isValid()) {
            const QString text = value.toString();
            // Text the cell already had changes nothing: the record is not
            // put in edit state for an editor that was only opened and closed.
            if (text == f->text())
                return true;
            if (!m_ds->isEditing())
                m_ds->edit();
            f->setText(text);
        } else {
            if (!m_ds->isEditing())
                m_ds->edit();
            f->setValue(value);
        }
    } catch (const EAbort &) {
        return false;   // a silent abort: whoever aborted has told the user
    } catch (const std::exception &e) {
        m_lastError = errorText(e);
        return false;
    }
    return true;
}

} // namespace db
