#pragma once
// Named statement parameters and RX-style macros.
//
// Parameters are written ":NAME" in the statement; one name may occur several
// times and is bound at every occurrence. Macros are written "%NAME" and are
// replaced by their text before the statement is prepared ("0=0" by default).
// Neither is recognised inside quoted literals.
#include "platform/db/FieldType.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace db {

class Field;

class Param {
public:
    Param() = default;
    explicit Param(QString name) : m_name(std::move(name)) {}
    const QString &name() const { return m_name; }
    FieldType dataType() const { return m_type; }
    void setDataType(FieldType t) { m_type = t; }
    const QVariant &value() const { return m_value; }
    void setValue(const QVariant &v) { m_value = v; }
    bool isNull() const { return !m_value.isValid() || m_value.isNull(); }
    void clear() { m_value = QVariant(); }

    void setAsString(const QString &s) { m_type = FieldType::String; m_value = s; }
    void setAsInteger(int i) { m_type = FieldType::Integer; m_value = i; }
    void setAsFloat(double d) { m_type = FieldType::Float; m_value = d; }
    void setAsCurrency(Currency c) { m_type = FieldType::Currency; m_value = c.toDouble(); }
    void setAsBoolean(bool b) { m_type = FieldType::Boolean; m_value = b; }
    void setAsDate(const QDate &d) { m_type = FieldType::Date; m_value = d; }
    void setAsDateTime(const QDateTime &d) { m_type = FieldType::DateTime; m_value = d; }
    // Type and value from a field (a memory-table field, a master field...).
    void assignField(const Field &f);

    QString asString() const { return m_value.toString(); }
    int asInteger() const { return m_value.toInt(); }

    // The value in its declared type, as it is bound to the statement.
    QVariant typedValue() const;

private:
    QString m_name;
    FieldType m_type = FieldType::Unknown;
    QVariant m_value;
};

class Params {
public:
    int count() const { return int(m_items.size()); }
    Param &operator[](int i) { return m_items[i]; }
    const Param &operator[](int i) const { return m_items[i]; }
    Param *findParam(const QString &name);
    const Param *findParam(const QString &name) const;
    Param &paramByName(const QString &name);   // throws EDatabaseError
    QVariant paramValue(const QString &name) const { const Param *p = findParam(name); return p ? p->value() : QVariant(); }
    void setParamValue(const QString &name, const QVariant &v) { paramByName(name).setValue(v); }
    // Rebuilds the list from names, keeping values and types of names still present.
    void updateNames(const QStringList &names);
    void clear() { m_items.clear(); }
    QStringList names() const;
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    QVector<Param> m_items;
};

// A macro: its name and its text.
struct Macro {
    QString name;
    QString value = QStringLiteral("0=0");
};

class Macros {
public:
    int count() const { return int(m_items.size()); }
    Macro &operator[](int i) { return m_items[i]; }
    const Macro &operator[](int i) const { return m_items[i]; }
    Macro *findMacro(const QString &name);
    Macro &macroByName(const QString &name);   // throws EDatabaseError
    void setMacro(const QString &name, const QString &value) { macroByName(name).value = value; }
    void updateNames(const QStringList &names);
    QStringList names() const;

private:
    QVector<Macro> m_items;
};

namespace sql {

// The rules a statement's text is read by. Common: the program's own
// statements (texts in single quotes, names in double quotes, comments).
// SQLite and Firebird: each engine's own lexer, for a text from outside that
// the engine runs, with every literal and comment form the engine knows:
// on SQLite names in `..` and [..], blobs x'..' (ending at their first
// quote), a comment left open running to the end; on Firebird the texts
// q'<..>' (q or Q, a quote, a character that opens the text and the one
// that closes it, followed by a quote: (), [], {}, <> in pairs, any other
// closing itself), numbers ending where a letter follows them (1q'..' is a
// number and a text).
enum class Dialect { Common, SQLite, Firebird };

// What a scan of a statement meets outside quoted literals.
enum class Mark { Named, Positional, Comment };
// Walks the statement and calls `onMark` for every mark `marker` + name
// (":NAME", "%NAME"), with `positional` for every "?", and for every comment
// ("-- ..." to the end of the line, "/* ... */"); `pos` and `length` cover
// the whole mark or comment. Nothing inside quoted literals or comments is a mark.
void scanMarks(const QString &statement, QChar marker, bool positional,
               const std::function<void(Mark kind, qsizetype pos, qsizetype length)> &onMark,
               Dialect dialect = Dialect::Common);

// Names of the macros in a statement, in order of first occurrence.
QStringList macroNames(const QString &statement);
// The statement with every macro replaced by its value (unknown names stay).
QString expandMacros(const QString &statement, const Macros &macros);
// Names of the parameters, in order of first occurrence.
QStringList paramNames(const QString &statement);
// The statement with ":NAME" replaced by "?" (or by what `replacement` gives for
// the name), and the parameter name of each occurrence.
QString positional(const QString &statement, QStringList *occurrences,
                   const std::function<QString(const QString &name)> &replacement = {},
                   Dialect dialect = Dialect::Common);

// The words of the statement in their order, upper-cased: names, keywords
// and numbers outside quoted literals, quoted identifiers and comments.
QStringList words(const QString &statement, Dialect dialect = Dialect::Common);
// The first word (upper-cased), empty when the statement begins with anything else.
QString firstWord(const QString &statement, Dialect dialect = Dialect::Common);
// Where the first statement ends: its ";" outside literals and comments, or
// the text's end.
qsizetype firstStatementEnd(const QString &statement, Dialect dialect = Dialect::Common);
// Whether anything but comments follows a ";" that ends the first statement.
bool secondStatement(const QString &statement, Dialect dialect = Dialect::Common);
// The deepest nesting of parentheses, outside quoted texts and comments.
int nestingDepth(const QString &statement, Dialect dialect = Dialect::Common);
// The names written in quotes, as written (a doubled quote read as one):
// "..." (on SQLite also `...` and [...]).
QStringList quotedNames(const QString &statement, Dialect dialect = Dialect::Common);

// The statement with " COLLATE <collation>" after every term of each of its
// ORDER BY clauses (subqueries and window clauses included), before ASC, DESC
// and NULLS FIRST/LAST; a term that names a collation of its own is left as it
// is, and so is everything inside quoted literals and comments.
QString collatedOrderBy(const QString &statement, const QString &collation);

} // namespace sql

} // namespace db
