#pragma once
// One field of a dataset: its definition and typed access to the value of the
// dataset's current record (the edit buffer while editing or inserting).
#include "platform/db/FieldType.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>

namespace db {

class DataSet;

enum class FieldKind { Data, Calculated, Lookup };

class Field {
public:
    Field(DataSet *ds, QString name, FieldType type, int size = 0, FieldKind kind = FieldKind::Data);

    // --- definition ---------------------------------------------------------
    DataSet *dataSet() const { return m_ds; }
    const QString &fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    int size() const { return m_size; }          // characters for text, scale for BCD
    int precision() const { return m_precision; }
    void setPrecision(int p) { m_precision = p; }
    FieldKind fieldKind() const { return m_kind; }
    bool isCalculated() const { return m_kind != FieldKind::Data; }
    int index() const { return m_index; }         // position among the dataset's fields
    int fieldNo() const { return m_index + 1; }

    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool r) { m_readOnly = r; }
    bool required() const { return m_required; }
    void setRequired(bool r) { m_required = r; }
    bool visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    QString displayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    void setDisplayLabel(const QString &l) { m_label = l; }
    int displayWidth() const;
    void setDisplayWidth(int w) { m_displayWidth = w; }
    // Formats: for numbers a pattern like "#,##0.00" or "0"; for dates "dd.mm.yyyy".
    const QString &displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &f) { m_displayFormat = f; }
    const QString &editFormat() const { return m_editFormat; }
    void setEditFormat(const QString &f) { m_editFormat = f; }
    const QString &editMask() const { return m_editMask; }
    void setEditMask(const QString &m) { m_editMask = m; }
    const QVariant &minValue() const { return m_min; }
    const QVariant &maxValue() const { return m_max; }
    void setMinValue(const QVariant &v) { m_min = v; }
    void setMaxValue(const QVariant &v) { m_max = v; }
    Qt::Alignment alignment() const;

    // Lookup definition (FieldKind::Lookup): value = lookupDataSet[lookupResultField]
    // of the row whose lookupKeyFields equal this dataset's keyFields.
    DataSet *lookupDataSet = nullptr;
    QString keyFields, lookupKeyFields, lookupResultField;

    // --- value of the current record -----------------------------------------
    bool isNull() const;
    void clear();
    QVariant value() const;               // null variant for NULL
    void setValue(const QVariant &v);      // converted to the field's type
    QVariant oldValue() const;             // value before the current edit

    QString asString() const;
    void setAsString(const QString &s);
    int asInteger() const;
    void setAsInteger(int v) { setValue(v); }
    qint64 asLargeInt() const;
    double asFloat() const;
    void setAsFloat(double v) { setValue(v); }
    Currency asCurrency() const;
    void setAsCurrency(Currency c);
    bool asBoolean() const;
    void setAsBoolean(bool b) { setValue(b); }
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    void setAsDateTime(const QDateTime &d) { setValue(d); }
    void setAsDate(const QDate &d) { setValue(d); }
    QVariant asVariant() const { return value(); }

    // Text as shown (display format, OnGetText) and as edited (edit format).
    QString displayText() const;
    QString text() const;
    void setText(const QString &s);        // OnSetText, else parse by type
    // The text a person typed while setText sets this number field from it
    // (what the validation may compare the value with); empty otherwise.
    const QString &typedText() const { return m_typedText; }

    // Converts a value to this field's storage form; throws EConvertError.
    QVariant convert(const QVariant &v) const;
    // Formats a stored value of this field as display (or edit) text.
    QString formatValue(const QVariant &v, bool display) const;

    // --- events ----------------------------------------------------------------
    std::function<void(Field &)> onChange;
    std::function<void(Field &, const QVariant &newValue)> onValidate;   // throw to refuse
    std::function<QString(const Field &, bool displayText)> onGetText;
    std::function<void(Field &, const QString &)> onSetText;

private:
    friend class DataSet;
    DataSet *m_ds;
    QString m_name;
    FieldType m_type;
    int m_size;
    int m_precision = 0;
    FieldKind m_kind;
    int m_index = -1;
    bool m_readOnly = false, m_required = false, m_visible = true;
    int m_displayWidth = 0;
    QString m_label, m_displayFormat, m_editFormat, m_editMask;
    QString m_typedText;
    QVariant m_min, m_max;
};

// Formats a number with a toolkit-style pattern ("#,##0.00", "0.00", "#,##0").
// Thousands separator blank, decimal separator comma: the program's Polish display.
// Optional decimal places ("0.00###") show the number's own digits (the
// shortest text that reads back as the same double), never the binary
// artefacts beyond them: 99999999999.99 is "99999999999,99".
QString formatFloat(const QString &pattern, double v);

} // namespace db
