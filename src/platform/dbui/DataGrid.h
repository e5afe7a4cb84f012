#pragma once
// The data grid: a table view over a data source whose current row is the
// dataset's cursor. Keys as in a data-aware grid: Insert inserts a record at
// the current row, Down on the last row appends one (not again on an untouched
// new record), Escape cancels the record's changes (the first Escape in a cell
// editor only drops the editor's text), Enter opens the cell editor or writes
// its text, Ctrl+Delete deletes the record after a confirmation, typing into an
// empty grid appends its first record, Tab and Shift+Tab of an editable grid
// skip the cells that take no typing (what would be typed there is lost), and
// the grid entered with them goes on from such a cell to the nearest that
// takes typing. The first click on a cell whose editor the keys opened keeps
// its text selected, so that typing replaces it; a later click places the
// cursor. Leaving the row posts the record. Column widths follow the fields' display widths;
// a column of a number with a range is never narrower than its widest number.
#include "platform/db/DataSet.h"

#include <QPointer>
#include <QTableView>
#include <functional>
#include <memory>

namespace db {

class DataSetCursorSync;
class DataSetModel;
class DataSource;
class DataGridDelegate;

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    explicit DataGrid(DataSource *source, QWidget *parent = nullptr);
    ~DataGrid() override;

    using QTableView::edit;

    DataSource *dataSource() const;
    void setDataSource(DataSource *source);
    DataSetModel *dataModel() const { return m_model; }

    // A read-only grid shows and moves but never edits, inserts or deletes.
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    // Failures the grid meets (a refused post, text a field cannot take).
    // Without a handler they are shown in an error dialog.
    std::function<void(const QString &message)> onError;

    // Whether a cell takes typing beyond its column's own rule (a form's
    // computed or blocked rows take none). Unset: every cell of a column
    // that takes typing does.
    std::function<bool(const QModelIndex &cell)> takesTyping;
    // The cell Tab (`forward`) or Shift+Tab goes to from `from` in an
    // editable grid: the next cell shown that takes typing, row by row; an
    // invalid index when there is none (the cursor stays).
    QModelIndex nextTypedCell(const QModelIndex &from, bool forward) const;
    // Tells the person that the cell takes no typing (the program computes
    // it, or the form keeps it locked): a character typed there is never
    // dropped without a word. A cell of an editable column that takesTyping
    // turns down gets it by itself; a form whose own key handling stops the
    // key first calls it.
    void refuseTyping(const QModelIndex &cell);

    // Hands the keyboard to the window's next control (`forward`) or its
    // previous one, as Tab and Shift+Tab do past the grid's last and first
    // cells that take typing; false when no control takes it.
    bool leave(bool forward);

    // A column as a person reads it in messages: its title on one line; an
    // untitled one as the titled column before it, " (cd.)" added.
    QString columnTitle(int column) const;

    // Column widths from the fields' display widths (done by itself whenever
    // the columns change).
    void applyFieldWidths();

    // Writes the open cell editor's text to its field and closes the editor;
    // false (and the editor open again with the text) when the field refuses it.
    bool commitEditor();
    // Whether the grid holds text typed into a cell and not written yet: an
    // open editor's typed text, or refused text about to be given back (an
    // editor opened by moving on, untouched, holds none).
    bool editorTyped() const;

    // The width the widest number of the column's range takes in the cells'
    // font, their margins included (0: none).
    int rangeWidth(int column) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    // Tab and Shift+Tab of an editable grid go only to cells that take typing.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void keepRangesWhole();
    friend class DataGridDelegate;
    struct Rejection;

    void attachWriter();
    void beginEdit();
    void writeEditor();
    void noteRejected(const QModelIndex &index, const QString &text, const QString &message);
    void reopenRejected();
    void report(const QString &message);
    void onModelReset();
    bool editable() const;
    // The cursor of a record begun from the keyboard put in a column shown.
    void toFirstTypedColumn();
    QModelIndex firstTypedCell(int row) const;
    bool run(const std::function<void(DataSet &)> &action);

    DataSetModel *m_model = nullptr;
    DataGridDelegate *m_delegate = nullptr;
    DataSetCursorSync *m_sync = nullptr;
    QPointer<DataSet> m_writerTarget;
    QMetaObject::Connection m_replaced;
    std::unique_ptr<Rejection> m_rejection;
    QStringList m_layout;   // field names of the columns the widths were set for
    bool m_readOnly = false;
    bool m_writing = false;
    bool m_editorHadFocus = false;
    bool m_resetting = false;   // between the model's reset announced and done
};

} // namespace db
