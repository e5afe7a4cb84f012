#include "platform/dbui/DataGrid.h"

#include "platform/base/Errors.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/dbui/DataSetCursorSync.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/ErrorText.h"
#include "platform/dbui/RangeWidth.h"
#include "platform/ui/DialogService.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

namespace db {

struct DataGrid::Rejection {
    QPersistentModelIndex index;
    QString text;
    QString message;
};

// The cell editor's delegate: notes which editor is open and keeps the text a
// field refused, so that the grid can give it back to the user.
class DataGridDelegate : public QStyledItemDelegate {
public:
    explicit DataGridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *editor() const { return m_editor; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        m_limitedCell = QPersistentModelIndex();
        if (auto *line = qobject_cast<QLineEdit *>(w)) {
            const Field *f = m_grid->m_model->field(index.column());
            if (f && (f->dataType() == FieldType::String || f->dataType() == FieldType::FixedChar) && f->size() > 0) {
                line->setMaxLength(f->size());
                m_limitedCell = QPersistentModelIndex(index);
            }
            // The first key typed puts the record in edit state, so that the
            // text is part of a post made before the cell is left.
            QObject::connect(line, &QLineEdit::textEdited, m_grid, [grid = m_grid] { grid->beginEdit(); });
            line->installEventFilter(const_cast<DataGridDelegate *>(this));
        }
        m_editor = w;
        clicked = false;
        return w;
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        // A character typed into a text field already full is refused with
        // a word (a line edit drops it without a sign, and what follows it
        // would be taken for the next cell's): the editor is closed, the user
        // told, and the cell opened again with its text selected.
        auto *line = qobject_cast<QLineEdit *>(object);
        // The first click on a cell whose editor the keys opened (Tab, Enter,
        // typing: its whole text selected) is taken as the click that opens
        // it: the text stays selected, so that what is typed replaces it
        // rather than being added at the place clicked. A later click places
        // the cursor, to type over a part of the text.
        if (line && line == m_editor && event->type() == QEvent::MouseButtonPress && !clicked) {
            clicked = true;
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier && !line->text().isEmpty()
                && line->selectedText() == line->text())
                return true;
        }
        if (line && line == m_editor && event->type() == QEvent::KeyPress && m_limitedCell.isValid()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && text.size() == 1 && text.at(0).isPrint()
                && !line->hasSelectedText() && line->text().size() >= line->maxLength()) {
                m_grid->noteRejected(m_limitedCell, line->text(),
                                     tooLong(m_grid->columnTitle(m_limitedCell.column()), line->maxLength()));
                m_grid->closeEditor(line, QAbstractItemDelegate::NoHint);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    static QString tooLong(const QString &label, int size)
    {
        const int last = size % 10, lastTwo = size % 100;
        const QString chars = size == 1 ? QStringLiteral("znak")
            : (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) ? QStringLiteral("znaki")
                                                                         : QStringLiteral("znaków");
        return QStringLiteral("Pole „%1” przyjmuje najwyżej %2 %3; nadmiarowy znak nie został wpisany.")
            .arg(label)
            .arg(size)
            .arg(chars);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const QMetaProperty user = editor->metaObject()->userProperty();
        const QVariant value = user.isValid() ? user.read(editor) : QVariant();
        if (model->setData(index, value, Qt::EditRole))
            return;
        const QString message = m_grid->m_model->lastError();
        if (!message.isEmpty())
            m_grid->noteRejected(index, value.toString(), message);
    }

private:
    DataGrid *m_grid;
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_limitedCell;   // the cell of an editor whose text has a limit

public:
    QPersistentModelIndex opened;   // a cell edited while the cursor stood in a hidden column
    mutable bool clicked = false;   // a click has reached the open editor (or opened it)
};

DataGrid::DataGrid(QWidget *parent) : DataGrid(nullptr, parent) {}

DataGrid::DataGrid(DataSource *source, QWidget *parent) : QTableView(parent)
{
    m_model = new DataSetModel(this);
    m_delegate = new DataGridDelegate(this);
    setItemDelegate(m_delegate);
    setModel(m_model);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    m_sync = new DataSetCursorSync(this, m_model);
    m_sync->onError = [this](const QString &message) { report(message); };
    m_sync->mayLeaveRow = [this] { return !m_rejection; };
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const QWidget *focus = QApplication::focusWidget();
        m_editorHadFocus = state() == EditingState && focus && viewport()->isAncestorOf(focus);
        m_resetting = true;
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::onModelReset);
    // A column of a number with a range shows its widest number whole,
    // however the form or the person sizes it.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (const int width = rangeWidth(column); width > size && !horizontalHeader()->isSectionHidden(column))
            setColumnWidth(column, width);
    });
    setDataSource(source);
}

DataGrid::~DataGrid()
{
    if (m_writerTarget)
        m_writerTarget->removeRecordWriter(this);
}

DataSource *DataGrid::dataSource() const
{
    return m_model->dataSource();
}

void DataGrid::setDataSource(DataSource *source)
{
    disconnect(m_replaced);
    m_model->setDataSource(source);
    if (source)
        m_replaced = connect(source, &DataSource::dataSetReplaced, this, &DataGrid::attachWriter);
    attachWriter();
    m_sync->followDataSet();
}

void DataGrid::attachWriter()
{
    DataSet *ds = m_model->dataSet();
    if (ds == m_writerTarget)
        return;
    if (m_writerTarget)
        m_writerTarget->removeRecordWriter(this);
    m_writerTarget = ds;
    if (ds)
        ds->addRecordWriter(this, [this] { writeEditor(); });
}

QString DataGrid::columnTitle(int column) const
{
    const auto tytul = [this](int c) {
        return m_model->headerData(c, Qt::Horizontal).toString().simplified();
    };
    const QString t = tytul(column);
    if (!t.isEmpty() || column < 0 || column >= m_model->columnCount())
        return t;
    // An untitled column goes on the titled one before it (the paragraph's
    // fourth digit after the paragraph).
    const QHeaderView *h = horizontalHeader();
    for (int v = h->visualIndex(column) - 1; v >= 0; --v) {
        const int c = h->logicalIndex(v);
        if (!isColumnHidden(c) && !tytul(c).isEmpty())
            return tytul(c) + QStringLiteral(" (cd.)");
    }
    const Field *f = m_model->field(column);
    return f ? f->fieldName() : QString();
}

void DataGrid::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setEditTriggers(readOnly ? NoEditTriggers : (DoubleClicked | EditKeyPressed | AnyKeyPressed));
}

bool DataGrid::editable() const
{
    const DataSet *ds = m_model->dataSet();
    return !m_readOnly && ds && ds->active() && ds->canModify();
}

void DataGrid::report(const QString &message)
{
    if (onError)
        onError(message);
    else
        ui::dialogs().messageDialog(ui::DialogKind::Error, message);
}

bool DataGrid::run(const std::function<void(DataSet &)> &action)
{
    DataSet *ds = m_model->dataSet();
    if (!ds)
        return false;
    try {
        action(*ds);
        return true;
    } catch (const EAbort &) {
        return false;   // whoever aborted has told the user already
    } catch (const std::exception &e) {
        report(errorText(e));
        return false;
    }
}

// ---- the cell editor ----------------------------------------------------------------

void DataGrid::beginEdit()
{
    DataSet *ds = m_model->dataSet();
    if (!ds || ds->isEditing())
        return;
    if (!run([](DataSet &d) { d.edit(); }))
        if (QWidget *editor = m_delegate->editor())
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void DataGrid::noteRejected(const QModelIndex &index, const QString &text, const QString &message)
{
    m_rejection = std::make_unique<Rejection>(Rejection{index, text, message});
}

void DataGrid::writeEditor()
{
    // Run by the dataset before a post: the text being typed is part of the record.
    QWidget *editor = m_delegate->editor();
    if (m_writing || !editor || state() != EditingState)
        return;
    const DataSource *source = m_model->dataSource();
    if (!source || !source->enabled())
        return;
    m_rejection.reset();
    m_writing = true;
    commitData(editor);
    m_writing = false;
    if (m_rejection) {
        const QString message = m_rejection->message;
        m_rejection.reset();
        throw EDatabaseError(message);   // the editor keeps its text
    }
}

bool DataGrid::commitEditor()
{
    QWidget *editor = m_delegate->editor();
    if (!editor || state() != EditingState)
        return true;
    m_rejection.reset();
    commitData(editor);
    const bool ok = !m_rejection;
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return ok;
}

bool DataGrid::editorTyped() const
{
    if (m_rejection)
        return true;
    if (state() != EditingState || !m_delegate->editor())
        return false;
    const auto *line = qobject_cast<const QLineEdit *>(m_delegate->editor());
    return !line || line->isModified();
}

void DataGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // An editor opened away from a hidden cursor: the cursor comes to it
    // before the key that closed it moves on.
    if (const QPersistentModelIndex cell = std::exchange(m_delegate->opened, {}); cell.isValid() && currentIndex() != cell)
        setCurrentIndex(cell);
    if (m_rejection && !m_writing) {
        // The field refused the text: stay in the cell, give the text back and
        // say why, once the view has finished with the editor.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        QMetaObject::invokeMethod(this, &DataGrid::reopenRejected, Qt::QueuedConnection);
        return;
    }
    // Tab (Shift+Tab) out of the editor of the last (first) cell that takes
    // typing leaves the grid as it does without an editor, instead of
    // opening the same cell again.
    if ((hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) && editable()
        && currentIndex().isValid() && !nextTypedCell(currentIndex(), hint == QAbstractItemDelegate::EditNextItem).isValid()) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        leave(hint == QAbstractItemDelegate::EditNextItem);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

bool DataGrid::leave(bool forward)
{
    // Past the view's own Tab handling, which would move the cursor instead.
    return QAbstractScrollArea::focusNextPrevChild(forward);
}

void DataGrid::reopenRejected()
{
    if (!m_rejection)
        return;
    // Told before the cell opens again: a box over an open editor takes its
    // focus, which would hand the refused text to the field once more.
    const Rejection r = *m_rejection;
    m_rejection.reset();
    const QPersistentModelIndex cell(r.index);
    report(r.message);
    if (!cell.isValid() || cell.model() != m_model || !editable() || !isVisible())
        return;
    // The box took the window's activation along: the cell gets it back,
    // with the refused text selected, so that what is typed next replaces it.
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    setCurrentIndex(cell);
    if (edit(cell, AllEditTriggers, nullptr))
        if (auto *line = qobject_cast<QLineEdit *>(m_delegate->editor())) {
            line->setText(r.text);
            line->selectAll();
            line->setFocus(Qt::OtherFocusReason);
        }
}

// ---- keys ----------------------------------------------------------------------------------

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    DataSet *ds = m_model->dataSet();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (!ds || !ds->active() || m_rejection) {
        QTableView::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Insert:
        if (mods == Qt::NoModifier && editable()) {
            if (commitEditor()) {
                run([](DataSet &d) { d.insert(); });
                toFirstTypedColumn();
            }
            event->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (mods == Qt::ControlModifier && editable()) {
            event->accept();
            if (ds->state() == DataSetState::Insert) {
                run([](DataSet &d) { d.cancel(); });
                return;
            }
            if (ds->isEmpty())
                return;
            if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation, QStringLiteral("Usunąć rekord?"),
                                            ui::Button::Ok | ui::Button::Cancel)
                == ui::Button::Ok)
                run([](DataSet &d) { d.deleteRecord(); });
            return;
        }
        break;
    case Qt::Key_Escape:
        // In a cell editor Escape drops the editor's text (the delegate takes it);
        // outside it, the record's changes.
        if (mods == Qt::NoModifier && state() != EditingState && ds->isEditing()) {
            run([](DataSet &d) { d.cancel(); });
            event->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods == Qt::NoModifier && state() != EditingState && editable() && currentIndex().isValid()
            && (m_model->flags(currentIndex()) & Qt::ItemIsEditable)) {
            edit(currentIndex(), EditKeyPressed, event);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Up:
        // Up on the first row moves nowhere, yet leaves the record as any
        // move does: what was typed is posted (sums and panels follow it).
        if (mods == Qt::NoModifier && editable() && currentIndex().row() <= 0 && ds->isEditing()
            && !(ds->state() == DataSetState::Insert && !ds->modified() && state() != EditingState)) {
            event->accept();
            if (commitEditor())
                run([](DataSet &d) { d.post(); });
            return;
        }
        break;
    case Qt::Key_Down:
        if (mods == Qt::NoModifier && editable()
            && (m_model->rowCount() == 0 || currentIndex().row() == m_model->rowCount() - 1)) {
            event->accept();
            if (!commitEditor())
                return;
            // An untouched new record at the end is not followed by another.
            if (ds->state() == DataSetState::Insert && !ds->modified() && m_model->currentRow() == m_model->rowCount() - 1)
                return;
            run([](DataSet &d) { d.append(); });
            toFirstTypedColumn();
            return;
        }
        break;
    default:
        // A character typed into a cell the form computes or keeps locked
        // is refused in words, not lost.
        if (editable() && state() != EditingState && !(mods & (Qt::ControlModifier | Qt::AltModifier))
            && event->text().size() == 1 && event->text().at(0).isPrint() && takesTyping) {
            const QModelIndex i = currentIndex();
            if (i.isValid() && m_model->rowCount() > 0 && !isColumnHidden(i.column())
                && (m_model->flags(i) & Qt::ItemIsEditable) && !takesTyping(i)) {
                event->accept();
                refuseTyping(i);
                return;
            }
        }
        // Typing into an empty grid begins its first record, the text going
        // into the cell the new record stands in.
        if (m_model->rowCount() == 0 && editable() && !(mods & (Qt::ControlModifier | Qt::AltModifier))
            && event->text().size() == 1 && event->text().at(0).isPrint()) {
            run([](DataSet &d) { d.append(); });
            if (m_model->rowCount() == 0)
                return;   // the new record was refused
            toFirstTypedColumn();
        }
        break;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::refuseTyping(const QModelIndex &cell)
{
    const QString kolumna = cell.isValid() ? columnTitle(cell.column()) : QString();
    report(QStringLiteral("W komórce kolumny \"%1\" tego wiersza nie można wpisywać: jej wartość wylicza program "
                          "albo jest ona zablokowana.")
               .arg(kolumna));
}

QModelIndex DataGrid::firstTypedCell(int row) const
{
    // The first column shown that takes text (else the first shown).
    int firstShown = -1, column = -1;
    for (int c = 0; c < m_model->columnCount() && column < 0; ++c) {
        if (isColumnHidden(c))
            continue;
        if (firstShown < 0)
            firstShown = c;
        if (m_model->flags(m_model->index(row, c)) & Qt::ItemIsEditable)
            column = c;
    }
    if (column < 0)
        column = firstShown;
    return column >= 0 ? m_model->index(row, column) : QModelIndex();
}

void DataGrid::toFirstTypedColumn()
{
    // A record begun from the keyboard stands in a column shown: when the
    // cursor has none yet (an empty grid) or stands in a hidden one, the
    // first column shown that takes text (else the first shown).
    const QModelIndex i = currentIndex();
    if (m_model->rowCount() == 0 || (i.isValid() && !isColumnHidden(i.column())))
        return;
    const QModelIndex cell = firstTypedCell(std::max(m_model->currentRow(), 0));
    if (cell.isValid())
        setCurrentIndex(cell);
}

bool DataGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A hidden column (a key, a link) never takes what is typed: the cursor
    // stands there when the grid got the keyboard before any cell was chosen
    // (a grid whose rows exist, a cursor put on a row by code), and the key
    // or the click goes to the row's first cell a person sees. The cursor
    // follows it when the editor closes: moved before, a form following the
    // cursor would close the editor the key went into.
    // An editor a click opens (a double click) has had its click: the next
    // one places the cursor.
    const bool mouse = trigger == DoubleClicked || trigger == SelectedClicked;
    if (!index.isValid() || !isColumnHidden(index.column())) {
        if (!QTableView::edit(index, trigger, event))
            return false;
        m_delegate->clicked = m_delegate->clicked || mouse;
        return true;
    }
    const QModelIndex cell = firstTypedCell(index.row());
    if (!cell.isValid() || !QTableView::edit(cell, trigger, event))
        return false;
    m_delegate->opened = cell;
    m_delegate->clicked = m_delegate->clicked || mouse;
    return true;
}

QModelIndex DataGrid::nextTypedCell(const QModelIndex &from, bool forward) const
{
    const int rows = m_model->rowCount(), columns = m_model->columnCount();
    if (!from.isValid() || rows == 0 || columns == 0)
        return {};
    // Visual order of the columns shown.
    QList<int> shown;
    for (int v = 0; v < columns; ++v)
        if (const int c = horizontalHeader()->logicalIndex(v); c >= 0 && !isColumnHidden(c))
            shown << c;
    if (shown.isEmpty())
        return {};
    qsizetype at = shown.indexOf(from.column());
    int row = from.row();
    for (qsizetype steps = qsizetype(rows) * shown.size(); steps > 0; --steps) {
        if (forward) {
            if (++at >= shown.size()) {
                at = 0;
                if (++row >= rows)
                    return {};
            }
        } else if (--at < 0) {
            at = shown.size() - 1;
            if (--row < 0)
                return {};
        }
        const QModelIndex cell = m_model->index(row, shown.at(at));
        if ((m_model->flags(cell) & Qt::ItemIsEditable) && (!takesTyping || takesTyping(cell)))
            return cell;
    }
    return {};
}

void DataGrid::focusInEvent(QFocusEvent *event)
{
    // The keyboard taken back from the editor a reset hides: the cursor comes
    // back with the rows, in the column it stood in, instead of the first
    // cell the view would choose for a grid without a current cell.
    if (m_resetting && !currentIndex().isValid()) {
        QAbstractScrollArea::focusInEvent(event);
        viewport()->update();
        return;
    }
    // Entered with Tab or Shift+Tab while the cursor stands in a cell that
    // takes no typing (one a click or the code left it on): the keys go on to
    // the nearest cell that does, in the direction of the key, else the other.
    const QModelIndex i = currentIndex();
    const bool tab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (tab && i.isValid() && editable() && state() != EditingState
        && !((m_model->flags(i) & Qt::ItemIsEditable) && !isColumnHidden(i.column()) && (!takesTyping || takesTyping(i)))) {
        const bool forward = event->reason() == Qt::TabFocusReason;
        QModelIndex cell = nextTypedCell(i, forward);
        if (!cell.isValid())
            cell = nextTypedCell(i, !forward);
        if (cell.isValid())
            setCurrentIndex(cell);
    }
    QTableView::focusInEvent(event);
}

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if ((action == MoveNext || action == MovePrevious) && editable() && currentIndex().isValid()) {
        const QModelIndex cell = nextTypedCell(currentIndex(), action == MoveNext);
        return cell.isValid() ? cell : currentIndex();
    }
    return QTableView::moveCursor(action, modifiers);
}

// ---- columns --------------------------------------------------------------------------------

bool DataGrid::focusNextPrevChild(bool next)
{
    // The editor a reset hides hands the keyboard on as Tab would: the grid
    // keeps it (no cell is moved to while the rows are put back).
    if (m_resetting) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QTableView::focusNextPrevChild(next);
}

void DataGrid::onModelReset()
{
    m_resetting = false;
    // A reset closes the cell editor (a post or a cancel by code): the keyboard
    // comes back to the grid instead of staying with the hidden editor.
    if (m_editorHadFocus) {
        m_editorHadFocus = false;
        setFocus();
    }
    QStringList layout;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (const Field *f = m_model->field(c))
            layout << f->fieldName();
    if (layout != m_layout) {
        m_layout = layout;
        applyFieldWidths();
    }
}

void DataGrid::applyFieldWidths()
{
    const QFontMetrics cells(font());
    // A title is drawn in bold while its column is selected: wide enough for that.
    QFont pogrubiona = horizontalHeader()->font();
    pogrubiona.setBold(pogrubiona.bold() || horizontalHeader()->highlightSections());
    const QFontMetrics titles(pogrubiona);
    const int digit = cells.horizontalAdvance(QLatin1Char('0'));
    const int cellMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const int titleMargin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const Field *f = m_model->field(c);
        if (!f)
            continue;
        const int width = std::max(f->displayWidth() * digit + cellMargin,
                                   titles.horizontalAdvance(f->displayLabel()) + titleMargin);
        setColumnWidth(c, width);
    }
    keepRangesWhole();
}

int DataGrid::rangeWidth(int column) const
{
    const Field *f = m_model ? m_model->field(column) : nullptr;
    const int text = f ? widestRangeText(*f, font()) : 0;
    return text == 0 ? 0 : text + 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
}

void DataGrid::keepRangesWhole()
{
    for (int c = 0; m_model && c < m_model->columnCount(); ++c)
        if (const int width = rangeWidth(c); width > columnWidth(c))
            setColumnWidth(c, width);
}

void DataGrid::showEvent(QShowEvent *event)
{
    // The ranges a form gave its fields after the columns were laid out.
    keepRangesWhole();
    QTableView::showEvent(event);
}

} // namespace db
