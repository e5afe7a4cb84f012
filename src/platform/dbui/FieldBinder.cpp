/*
 * Keeps edit widgets and the fields of a data source's current record in step, in both directions.
 * Signals of the source lead to show(), which loads a widget from its field. Signals of a widget
 * lead to userChanged(), which marks the binding pending and starts the edit, and then to write(),
 * which hands the content to the field. A pending widget keeps its content through show(), and
 * only a pending one is written. The flag m_loading stops changes made by show() from counting as
 * typing. The dataset can also ask for pending content through the record writer that attach()
 * registers.
 */
#include "platform/dbui/FieldBinder.h"

#include "platform/base/Errors.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/dbui/ErrorText.h"
#include "platform/dbui/RangeWidth.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <algorithm>
#include <exception>

namespace db {

namespace {

QStringList checkValues(const QString &values)
{
    // "T; Y" gives the two texts "T" and "Y"; the order is kept because write() stores the first
    // one.
    QStringList out;
    for (const QString &v : values.split(QLatin1Char(';')))
        out << v.trimmed();
    return out;
}

bool matches(const QStringList &values, const QString &text)
{
    for (const QString &v : values)
        if (v.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Shows a number in a spin box: NULL as the minimum; `value` reads the field.
template <class Spin, class Read>
void showNumber(Spin *e, bool canEdit, bool withValue, bool isNull, Read value)
{
    e->setReadOnly(!canEdit);
    // value() is called only when isNull is false, so the caller may pass a lambda that
    // dereferences a field pointer which is null when isNull is true.
    if (withValue)
        e->setValue(isNull ? e->minimum() : value());
}

// Writes a spin box's number; the minimum clears the field when the box
// shows a special-value text for it.
template <class Spin>
void writeNumber(const Spin *e, Field *f)
{
    // In a box from 0 to 100 that has a special-value text, 0 makes the field NULL; without that
    // text 0 is an ordinary number and is stored as 0.
    if (e->value() == e->minimum() && !e->specialValueText().isEmpty())
        f->clear();
    else
        f->setValue(e->value());
}

// A box that only shows its field is no stop of Tab (what is typed there
// would go nowhere); a click still takes it, its text to be selected and copied.
void takeOutOfTabChain(QWidget *w)
{
    // A policy of tab and click becomes click alone, and one of tab alone becomes no focus at all.
    // A widget that Tab did not reach keeps its policy.
    if (w->focusPolicy() & Qt::TabFocus)
        w->setFocusPolicy(w->focusPolicy() & Qt::ClickFocus ? Qt::ClickFocus : Qt::NoFocus);
}

// A box of a number with a range is wide enough for the widest number the
// field holds, sign included: the largest and the most negative amount are
// shown whole, never scrolled out at the left.
void fitRange(QLineEdit *e, const Field &f)
{
    const int text = widestRangeText(f, e->font());
    if (text == 0)
        return;
    const QFontMetrics fm(e->font());
    // What the box takes besides its text (frame, margins, the cursor), as its size hint counts it.
    const int around = e->sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x')) + 2;
    // The minimum only grows, so a wider one set elsewhere stays. With 120 pixels of text and 12
    // around it, a minimum of 100 becomes 132. The size hint does not depend on the minimum width,
    // so running this on each show() does not widen the box further.
    if (text + around > e->minimumWidth())
        e->setMinimumWidth(text + around);
}

} // namespace

FieldBinder::FieldBinder(DataSource *source, QObject *parent) : QObject(parent)
{
    setDataSource(source);
}

FieldBinder::~FieldBinder()
{
    // The registered writer captures this binder, so it must go before the binder does. The
    // pointer is null if the dataset was destroyed first.
    if (m_writerTarget)
        m_writerTarget->removeRecordWriter(this);
}

void FieldBinder::setDataSource(DataSource *source)
{
    // The old source may live on, and its signals would still refresh the widgets, so its
    // connections are cut before the new ones are made.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        // Another dataset, changed data or a move of the cursor drops unwritten text, since it
        // belonged to what was shown before. A change of state or of a field's value within the
        // record keeps it; otherwise starting an edit or setting one field would wipe what is
        // typed in another widget.
        m_connections << connect(source, &DataSource::dataSetReplaced, this, &FieldBinder::attach)
                      << connect(source, &DataSource::dataSetChanged, this, [this] { showAll(true); })
                      << connect(source, &DataSource::scrolled, this, [this] { showAll(true); })
                      << connect(source, &DataSource::stateChanged, this, [this] { showAll(false); })
                      << connect(source, &DataSource::recordChanged, this, [this] { showAll(false); });
    }
    // Also runs for a null source: the writer is then taken off the old dataset and the widgets
    // turn blank.
    attach();
}

void FieldBinder::attach()
{
    DataSet *ds = m_source ? m_source->dataSet() : nullptr;
    // The writer is registered anew only when the dataset really differs, so it is never
    // registered twice with the same one; the widgets are refreshed either way.
    if (ds != m_writerTarget) {
        if (m_writerTarget)
            m_writerTarget->removeRecordWriter(this);
        m_writerTarget = ds;
        if (ds)
            ds->addRecordWriter(this, [this] {
                // Checked at the time of the call, because the source can be cleared or disabled
                // while the writer stays registered.
                if (m_source && m_source->enabled())
                    updateRecord();
            });
    }
    showAll(true);
}

// ---- binding --------------------------------------------------------------------------

FieldBinder::Binding &FieldBinder::add(QWidget *widget, const QString &fieldName, Kind kind)
{
    // A widget has at most one binding: binding it again replaces the old one together with its
    // connections, so a change is not handled twice.
    unbind(widget);
    auto b = std::make_unique<Binding>();
    b->widget = widget;
    b->fieldName = fieldName;
    b->kind = kind;
    Binding &ref = *b;
    // The vector owns the bindings through pointers, so the reference returned here, and
    // m_starting, stay valid when the vector grows.
    m_bindings.push_back(std::move(b));
    connect(widget, &QObject::destroyed, this, [this, widget] {
        // QPointer is already cleared when destroyed() is emitted, so the entry of the dying
        // widget is recognised by its null pointer.
        std::erase_if(m_bindings, [widget](const auto &p) { return p->widget == nullptr || p->widget == widget; });
    });
    return ref;
}

void FieldBinder::unbind(QWidget *widget)
{
    if (!widget)
        return;
    widget->removeEventFilter(this);
    disconnect(widget, nullptr, this, nullptr);
    // The line edit inside an editable combo box has its own filter and connections, which cutting
    // those of the combo box does not remove.
    if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->lineEdit()) {
        combo->lineEdit()->removeEventFilter(this);
        disconnect(combo->lineEdit(), nullptr, this, nullptr);
    }
    std::erase_if(m_bindings, [widget](const auto &p) { return p->widget == widget; });
}

FieldBinder::Binding *FieldBinder::find(const QObject *widget) const
{
    for (const auto &b : m_bindings) {
        if (b->widget == widget)
            return b.get();
        // Events and signals of an editable combo box come from its inner line edit, which must
        // lead to the binding of the combo box.
        if (auto *combo = qobject_cast<QComboBox *>(b->widget.data()); combo && combo->lineEdit() == widget)
            return b.get();
    }
    return nullptr;
}

template <class Sender, class Signal>
void FieldBinder::onChanged(Sender *sender, Signal signal, QWidget *widget, bool writeNow)
{
    connect(sender, signal, this, [this, widget, writeNow] {
        // The binding is looked up when the signal arrives, not captured, so a handler never holds
        // a reference to one that was removed.
        if (Binding *b = find(widget))
            userChanged(*b, writeNow);
    });
}

template <class Sender, class Signal>
void FieldBinder::onFinished(Sender *sender, Signal signal, QWidget *widget)
{
    connect(sender, signal, this, [this, widget] {
        if (Binding *b = find(widget))
            tryWrite(*b);
    });
}

void FieldBinder::bind(QLineEdit *edit, const QString &fieldName)
{
    Binding &b = add(edit, fieldName, Kind::Line);
    // Must be read before show(), which sets the read-only state itself according to the dataset
    // and the field.
    b.showsOnly = edit->isReadOnly();
    if (b.showsOnly)
        takeOutOfTabChain(edit);
    edit->installEventFilter(this);
    onChanged(edit, &QLineEdit::textEdited, edit, false);
    onFinished(edit, &QLineEdit::editingFinished, edit);
    show(b);
}

void FieldBinder::bind(QPlainTextEdit *memo, const QString &fieldName)
{
    Binding &b = add(memo, fieldName, Kind::Memo);
    b.showsOnly = memo->isReadOnly();
    if (b.showsOnly)
        takeOutOfTabChain(memo);
    memo->installEventFilter(this);
    // A plain text edit has no signal for the end of editing; its text is written when
    // eventFilter() sees the focus leave.
    onChanged(memo, &QPlainTextEdit::textChanged, memo, false);
    show(b);
}

void FieldBinder::bind(QComboBox *combo, const QString &fieldName)
{
    Binding &b = add(combo, fieldName, Kind::Combo);
    onChanged(combo, &QComboBox::textActivated, combo, true);
    if (QLineEdit *line = combo->lineEdit()) {
        line->installEventFilter(this);
        onChanged(line, &QLineEdit::textEdited, combo, false);
        onFinished(line, &QLineEdit::editingFinished, combo);
    }
    show(b);
}

void FieldBinder::bind(QCheckBox *box, const QString &fieldName, const QString &valueChecked, const QString &valueUnchecked)
{
    Binding &b = add(box, fieldName, Kind::Check);
    b.checked = checkValues(valueChecked);
    b.unchecked = checkValues(valueUnchecked);
    onChanged(box, &QCheckBox::clicked, box, true);
    show(b);
}

void FieldBinder::bind(QDateTimeEdit *edit, const QString &fieldName)
{
    Binding &b = add(edit, fieldName, Kind::DateTime);
    // Qt shows the special-value text at the minimum only if it is not empty, so a single space
    // makes a NULL look blank.
    if (edit->specialValueText().isEmpty())
        edit->setSpecialValueText(QStringLiteral(" "));
    onChanged(edit, &QDateTimeEdit::dateTimeChanged, edit, false);
    onFinished(edit, &QAbstractSpinBox::editingFinished, edit);
    show(b);
}

void FieldBinder::bind(QSpinBox *spin, const QString &fieldName)
{
    Binding &b = add(spin, fieldName, Kind::Spin);
    onChanged(spin, &QSpinBox::valueChanged, spin, false);
    onFinished(spin, &QAbstractSpinBox::editingFinished, spin);
    show(b);
}

void FieldBinder::bind(QDoubleSpinBox *spin, const QString &fieldName)
{
    Binding &b = add(spin, fieldName, Kind::DoubleSpin);
    onChanged(spin, &QDoubleSpinBox::valueChanged, spin, false);
    onFinished(spin, &QAbstractSpinBox::editingFinished, spin);
    show(b);
}

// ---- showing ---------------------------------------------------------------------------

Field *FieldBinder::field(const Binding &b) const
{
    DataSet *ds = m_source ? m_source->dataSet() : nullptr;
    // A closed dataset counts as having no field, which leaves the widgets blank and not editable.
    // The field is found by name on each call, so no field pointer is kept from one call to the
    // next.
    if (!ds || !ds->active())
        return nullptr;
    return ds->findField(b.fieldName);
}

bool FieldBinder::editable(const Field *f) const
{
    const DataSet *ds = f ? f->dataSet() : nullptr;
    return ds && ds->active() && ds->canModify() && !f->readOnly() && !f->isCalculated();
}

void FieldBinder::showAll(bool dropPending)
{
    for (const auto &b : m_bindings) {
        // The widget whose change is just starting an edit is left alone, or the refresh caused by
        // edit() could drop the very text that started it.
        if (b.get() == m_starting)
            continue;
        if (dropPending)
            b->pending = false;
        show(*b);
    }
}

void FieldBinder::refresh()
{
    // Unlike showAll(true), this does not spare the widget that is starting an edit.
    for (const auto &b : m_bindings) {
        b->pending = false;
        show(*b);
    }
}

Field *FieldBinder::boundField(const QWidget *widget) const
{
    const Binding *b = find(widget);
    return b ? field(*b) : nullptr;
}

bool FieldBinder::hasPendingEdits() const
{
    for (const auto &b : m_bindings)
        if (b->pending)
            return true;
    return false;
}

void FieldBinder::show(Binding &b)
{
    QWidget *w = b.widget;
    if (!w)
        return;
    // Setting a value makes some widgets emit the same signal as typing does. The rollback
    // restores the former flag, so a nested show() does not end the loading of the outer one.
    QScopedValueRollback loading(m_loading, true);
    const Field *f = field(b);
    const bool canEdit = editable(f) && !b.showsOnly;
    const bool withValue = !b.pending;   // typed text stays until written or dropped
    const bool isNull = !f || f->isNull();
    switch (b.kind) {
    case Kind::Line: {
        auto *e = static_cast<QLineEdit *>(w);
        e->setReadOnly(!canEdit);
        // For a text field of size 10 the box takes at most ten characters; with size 0 the limit
        // of the box is left as it was.
        if (f && (f->dataType() == FieldType::String || f->dataType() == FieldType::FixedChar) && f->size() > 0)
            e->setMaxLength(f->size());
        if (f)
            fitRange(e, *f);
        if (withValue) {
            const QString text = !f ? QString() : (e->hasFocus() && canEdit ? f->text() : f->displayText());
            // Setting even the same text would move the cursor and clear the selection and undo
            // history, so it is done only on a difference.
            if (e->text() != text)
                e->setText(text);
        }
        break;
    }
    case Kind::Memo: {
        auto *e = static_cast<QPlainTextEdit *>(w);
        e->setReadOnly(!canEdit);
        if (withValue) {
            QString text = f ? f->text() : QString();
            // The widget's text has bare line feeds, so without this a memo of several lines would
            // always compare as different and be reloaded on each refresh.
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            if (e->toPlainText() != text)
                e->setPlainText(text);
        }
        break;
    }
    case Kind::Combo: {
        auto *e = static_cast<QComboBox *>(w);
        if (e->lineEdit())
            e->lineEdit()->setReadOnly(!canEdit);
        if (withValue) {
            const QString text = f ? f->text() : QString();
            if (e->isEditable())
                e->setEditText(text);
            else
                e->setCurrentIndex(e->findText(text, Qt::MatchFixedString));
        }
        break;
    }
    case Kind::Check: {
        auto *e = static_cast<QCheckBox *>(w);
        if (withValue) {
            // Stays so for a NULL, for no field and for a text in neither list. The trimmed text
            // "y " matches "Y".
            Qt::CheckState state = Qt::PartiallyChecked;
            if (!isNull) {
                if (f->dataType() == FieldType::Boolean) {
                    state = f->asBoolean() ? Qt::Checked : Qt::Unchecked;
                } else {
                    const QString text = f->text().trimmed();
                    if (matches(b.checked, text))
                        state = Qt::Checked;
                    else if (matches(b.unchecked, text))
                        state = Qt::Unchecked;
                }
            }
            e->setCheckState(state);
            // The user only ticks and unticks; the third state shows a value
            // that is neither.
            e->setTristate(state == Qt::PartiallyChecked);
        }
        break;
    }
    case Kind::DateTime: {
        auto *e = static_cast<QDateTimeEdit *>(w);
        e->setReadOnly(!canEdit);
        if (withValue) {
            // The minimum stands for NULL here, and write() reads it back the same way.
            if (isNull)
                e->setDateTime(e->minimumDateTime());
            else if (f->dataType() == FieldType::Time)
                e->setTime(f->asTime());
            else if (f->dataType() == FieldType::Date)
                e->setDate(f->asDate());
            else
                e->setDateTime(f->asDateTime());
        }
        break;
    }
    case Kind::Spin:
        showNumber(static_cast<QSpinBox *>(w), canEdit, withValue, isNull, [f] { return f->asInteger(); });
        break;
    case Kind::DoubleSpin:
        showNumber(static_cast<QDoubleSpinBox *>(w), canEdit, withValue, isNull, [f] { return f->asFloat(); });
        break;
    }
}

// ---- writing ---------------------------------------------------------------------------

void FieldBinder::userChanged(Binding &b, bool writeNow)
{
    // Signals such as textChanged and valueChanged also fire when show() fills the widget; without
    // this check, merely scrolling would start an edit.
    if (m_loading)
        return;
    Field *f = field(b);
    // Check boxes and list-only combo boxes are not made read-only by show(), so the user can
    // still change them; reloading the field takes that change back.
    if (!editable(f)) {
        b.pending = false;
        show(b);   // read-only: the widget goes back to the field
        return;
    }
    b.pending = true;
    DataSet *ds = f->dataSet();
    if (!ds->isEditing()) {
        // edit() can trigger a refresh of all widgets while it runs; this mark makes showAll()
        // pass over the one being typed in. It is cleared on both ways out, or later refreshes
        // would keep skipping the widget.
        m_starting = &b;
        try {
            ds->edit();
        } catch (const std::exception &e) {
            // The edit did not start: the widget goes back to the field; an
            // abort is silent.
            m_starting = nullptr;
            b.pending = false;
            show(b);
            if (onError && !dynamic_cast<const EAbort *>(&e))
                onError(b.widget, errorText(e));
            return;
        }
        m_starting = nullptr;
        // The binding is still pending, so this updates the read-only state and leaves the typed
        // content.
        show(b);   // read-only state of the record being edited
    }
    if (writeNow)
        tryWrite(b);
}

void FieldBinder::write(Binding &b)
{
    if (!b.pending || !b.widget)
        return;
    Field *f = field(b);
    // Without a field there is nowhere to put the text, so it is dropped rather than left pending
    // for good.
    if (!f) {
        b.pending = false;
        return;
    }
    DataSet *ds = f->dataSet();
    // The binding is still pending here, so a state change brought on by edit() does not overwrite
    // the text. A failure of edit() goes to the caller and leaves the text pending.
    if (!ds->isEditing())
        ds->edit();
    QWidget *w = b.widget;
    // Not pending while the field takes the value: the widget then shows the
    // field's own text of it.
    b.pending = false;
    try {
        switch (b.kind) {
        case Kind::Line:
            f->setText(static_cast<QLineEdit *>(w)->text());
            break;
        case Kind::Memo: {
            QString text = static_cast<QPlainTextEdit *>(w)->toPlainText();
            // The reverse of what show() does: "a", line feed, "b" is three characters in the
            // widget and four in the field.
            text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
            f->setText(text);
            break;
        }
        case Kind::Combo:
            f->setText(static_cast<QComboBox *>(w)->currentText());
            break;
        case Kind::Check: {
            const Qt::CheckState state = static_cast<QCheckBox *>(w)->checkState();
            if (state == Qt::PartiallyChecked)
                f->clear();
            else if (f->dataType() == FieldType::Boolean)
                f->setAsBoolean(state == Qt::Checked);
            else
                f->setText((state == Qt::Checked ? b.checked : b.unchecked).value(0));
            break;
        }
        case Kind::DateTime: {
            auto *e = static_cast<QDateTimeEdit *>(w);
            if (e->dateTime() == e->minimumDateTime())
                f->clear();
            else if (f->dataType() == FieldType::Time)
                f->setValue(e->time());
            else if (f->dataType() == FieldType::Date)
                f->setAsDate(e->date());
            else
                f->setAsDateTime(e->dateTime());
            break;
        }
        case Kind::Spin:
            writeNumber(static_cast<QSpinBox *>(w), f);
            break;
        case Kind::DoubleSpin:
            writeNumber(static_cast<QDoubleSpinBox *>(w), f);
            break;
        }
    } catch (...) {
        // The refused content counts as unwritten again, so a refresh for a state change leaves it
        // in place and the next write tries it once more.
        b.pending = true;
        throw;
    }
    // Shows the value as the field now holds it, which may be formatted differently from what was
    // typed.
    show(b);
}

void FieldBinder::tryWrite(Binding &b)
{
    // Leaving a line edit brings both a focus event and editingFinished; after a successful write
    // the second finds nothing to do.
    if (!b.pending)
        return;
    // Called from signal handlers and the event filter, where an exception must not escape into
    // Qt's event handling. Code that needs to know of the failure calls write() instead.
    try {
        write(b);
    } catch (const EAbort &) {
        // The silent abort: the user chose to stop or was told already.
    } catch (const std::exception &e) {
        if (onError)
            onError(b.widget, errorText(e));
    }
}

void FieldBinder::updateRecord()
{
    std::exception_ptr first;
    // Collected beforehand because a write can run handlers that bind or unbind widgets, which
    // would upset a loop over m_bindings itself.
    std::vector<const Binding *> pending;
    for (const auto &b : m_bindings)
        if (b->pending)
            pending.push_back(b.get());
    for (const Binding *p : pending) {
        // A handler run by an earlier write may have unbound a widget.
        const auto it = std::find_if(m_bindings.begin(), m_bindings.end(), [p](const auto &b) { return b.get() == p; });
        if (it == m_bindings.end())
            continue;
        try {
            write(**it);
        } catch (...) {
            // A refusal does not stop the loop. If the second of three pending texts is refused,
            // the first and third still reach their fields, the second stays pending, and its
            // error is thrown at the end.
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

bool FieldBinder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (Binding *b = find(watched)) {
            // The focus has already moved when this event arrives, so the show() at the end of a
            // successful write picks the display text.
            if (event->type() == QEvent::FocusOut && b->pending)
                tryWrite(*b);   // memo edits are written here; line edits also on Enter
            else if (!b->pending && b->kind == Kind::Line)
                show(*b);       // edit text while focused, display text when left
        }
    }
    // The event is only observed; the widget still gets it for its own focus handling.
    return QObject::eventFilter(watched, event);
}

} // namespace db
