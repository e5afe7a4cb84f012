#pragma once
// Expression filters in the syntax the modules use:
//   STATUS='0'
//   IdSpraw='12' and ROK='19' and Kwartal='A'
//   (TYP_JB <> 'G') or not (KOD = NULL)
//   NAZWA = 'Gmina*'        (trailing * compares a prefix unless switched off)
// Field names are case-insensitive; literals are quoted text or numbers and are
// converted to the field's type before comparing.
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace db {

class DataSet;

class FilterExpression {
public:
    // Throws EDatabaseError on a syntax error or an unknown field.
    FilterExpression(const DataSet &ds, const QString &text);
    ~FilterExpression();
    bool matches(const QVector<QVariant> &row, int options) const;

    struct Node;

private:
    const DataSet &m_ds;
    std::unique_ptr<Node> m_root;
};

// Compares two stored values of a field type; NULL sorts first.
int compareFieldValues(const QVariant &a, const QVariant &b, int fieldType, bool caseInsensitive);

} // namespace db
