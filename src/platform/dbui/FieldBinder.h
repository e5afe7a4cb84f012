#pragma once
// Binds edit widgets to fields of a data source, as data-aware edit boxes do:
// each widget shows its field in the current record; a change by the user puts
// the dataset in edit state, and the text goes to the field (Field::setText)
// when the widget is left or Enter is pressed - at once for check boxes and
// combo-box choices - and in any case before the dataset posts. A text the
// field refuses stays in the widget and is told through onError; the post then
// fails with the same error, so nothing typed is lost or silently skipped.
// Widgets are read-only while the dataset or the field is; a line edit or a
// memo made read-only before it is bound only shows its field (a box of sums,
// the current row's codes), whatever the field, and Tab passes it over. A
// line edit of a number with a range is at least as wide as the widest
// number of the range.
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;

namespace db {

class FieldBinder : public QObject {
    Q_OBJECT
public:
    explicit FieldBinder(DataSource *source = nullptr, QObject *parent = nullptr);
    ~FieldBinder() override;

    DataSource *dataSource() const { return m_source; }
    void setDataSource(DataSource *source);

    // Display text when the edit is not focused, edit text while it is.
    void bind(QLineEdit *edit, const QString &fieldName);
    // Memo: lines are stored with CR LF between them.
    void bind(QPlainTextEdit *memo, const QString &fieldName);
    // Editable or not; a choice from the list is written at once.
    void bind(QComboBox *combo, const QString &fieldName);
    // A Boolean field is ticked when true. A text field is ticked when its text
    // is one of `valueChecked`, not ticked when one of `valueUnchecked`
    // (several texts may be given separated by ';', compared without regard to
    // case; the first one is written), and shown partly ticked otherwise (NULL).
    void bind(QCheckBox *box, const QString &fieldName, const QString &valueChecked = QStringLiteral("T"),
              const QString &valueUnchecked = QStringLiteral("N"));
    // Date, time or date-and-time fields; NULL shows the minimum date as blank
    // (a blank special-value text is set when the widget has none).
    void bind(QDateTimeEdit *edit, const QString &fieldName);
    // NULL shows the minimum; writing the minimum while the widget has a
    // special-value text clears the field.
    void bind(QSpinBox *spin, const QString &fieldName);
    void bind(QDoubleSpinBox *spin, const QString &fieldName);
    void unbind(QWidget *widget);

    // A text its field refused, with the field's message (no dialog here).
    std::function<void(QWidget *widget, const QString &message)> onError;

    // Writes what was typed and not yet written into the fields; throws the
    // first refusal (the dataset runs this before it posts).
    void updateRecord();
    // Shows the current record again, dropping what was typed and not written.
    void refresh();
    // True while a widget holds typed text not yet written.
    bool hasPendingEdits() const;
    // The field a widget is bound to (nullptr: not bound here, or no such field).
    Field *boundField(const QWidget *widget) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Kind { Line, Memo, Combo, Check, DateTime, Spin, DoubleSpin };
    struct Binding {
        QPointer<QWidget> widget;
        QString fieldName;
        Kind kind = Kind::Line;
        QStringList checked, unchecked;
        bool pending = false;
        bool showsOnly = false;   // read-only when bound: never edits its field
    };

    Binding &add(QWidget *widget, const QString &fieldName, Kind kind);
    Binding *find(const QObject *widget) const;
    Field *field(const Binding &b) const;
    bool editable(const Field *f) const;
    void show(Binding &b);
    void showAll(bool dropPending);
    void userChanged(Binding &b, bool writeNow);
    void write(Binding &b);       // throws
    void tryWrite(Binding &b);    // tells onError
    void attach();
    // Connect a widget's signal: a change by the user (written at once with
    // `writeNow`), or the end of its editing (the typed text is written).
    template <class Sender, class Signal>
    void onChanged(Sender *sender, Signal signal, QWidget *widget, bool writeNow);
    template <class Sender, class Signal>
    void onFinished(Sender *sender, Signal signal, QWidget *widget);

    QPointer<DataSource> m_source;
    QPointer<DataSet> m_writerTarget;
    std::vector<std::unique_ptr<Binding>> m_bindings;
    QList<QMetaObject::Connection> m_connections;
    const Binding *m_starting = nullptr;   // the widget whose change is starting the edit
    bool m_loading = false;
};

} // namespace db
