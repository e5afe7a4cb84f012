#include "platform/db/Params.h"

#include "platform/base/Errors.h"
#include "platform/db/Field.h"

#include <algorithm>

namespace db {

void Param::assignField(const Field &f)
{
    m_type = f.dataType() == FieldType::AutoInc ? FieldType::Integer : f.dataType();
    if (f.isNull())
        m_value = QVariant();
    else if (f.dataType() == FieldType::Currency)
        m_value = f.asFloat();
    else
        m_value = f.value();
}

QVariant Param::typedValue() const
{
    if (isNull())
        return {};
    if (m_value.userType() == qMetaTypeId<Currency>())
        return m_value.value<Currency>().toDouble();
    switch (m_type) {
    case FieldType::String: case FieldType::FixedChar: case FieldType::Memo:
        if (m_value.typeId() == QMetaType::QDate)
            return m_value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        return m_value.toString();
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::Word: case FieldType::AutoInc:
        return m_value.toInt();
    case FieldType::LargeInt:
        return m_value.toLongLong();
    case FieldType::Float: case FieldType::Currency: case FieldType::BCD: {
        if (m_value.typeId() == QMetaType::QString) {
            QString s = m_value.toString().trimmed();
            s.replace(QLatin1Char(','), QLatin1Char('.'));
            return s.toDouble();
        }
        return m_value.toDouble();
    }
    case FieldType::Boolean:
        return m_value.toBool();
    case FieldType::Date:
        if (m_value.typeId() == QMetaType::QDateTime)
            return m_value.toDateTime().date();
        if (m_value.typeId() == QMetaType::QString)
            return QDate::fromString(m_value.toString().left(10), Qt::ISODate);
        return m_value.toDate();
    case FieldType::DateTime:
        if (m_value.typeId() == QMetaType::QDate)
            return m_value.toDate().startOfDay();
        return m_value.toDateTime();
    default:
        return m_value;
    }
}

Param *Params::findParam(const QString &name)
{
    for (Param &p : m_items)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const Param *Params::findParam(const QString &name) const
{
    return const_cast<Params *>(this)->findParam(name);
}

Param &Params::paramByName(const QString &name)
{
    if (Param *p = findParam(name))
        return *p;
    throw EDatabaseError(QStringLiteral("Nie znaleziono parametru '%1'").arg(name));
}

void Params::updateNames(const QStringList &names)
{
    QVector<Param> out;
    for (const QString &n : names) {
        if (Param *old = findParam(n))
            out.push_back(*old);
        else
            out.push_back(Param(n));
    }
    m_items = std::move(out);
}

QStringList Params::names() const
{
    QStringList out;
    for (const Param &p : m_items)
        out << p.name();
    return out;
}

Macro *Macros::findMacro(const QString &name)
{
    for (Macro &m : m_items)
        if (m.name.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

Macro &Macros::macroByName(const QString &name)
{
    if (Macro *m = findMacro(name))
        return *m;
    throw EDatabaseError(QStringLiteral("Nie znaleziono makra '%1'").arg(name));
}

void Macros::updateNames(const QStringList &names)
{
    QVector<Macro> out;
    for (const QString &n : names) {
        if (Macro *old = findMacro(n))
            out.push_back(*old);
        else
            out.push_back(Macro{n});
    }
    m_items = std::move(out);
}

QStringList Macros::names() const
{
    QStringList out;
    for (const Macro &m : m_items)
        out << m.name;
    return out;
}

namespace sql {

namespace {

inline bool identChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

void scanMarks(const QString &s, QChar marker, bool positional,
               const std::function<void(Mark kind, qsizetype pos, qsizetype length)> &onMark)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        if (c == u'\'' || c == u'"') {
            const QChar q = c;
            ++i;
            while (i < n) {
                if (s.at(i) == q) {
                    if (i + 1 < n && s.at(i + 1) == q) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && s.at(i + 1) == u'-') {
            qsizetype e = i;
            while (e < n && s.at(e) != u'\n')
                ++e;
            onMark(Mark::Comment, i, e - i);
            i = e;
            continue;
        }
        if (c == u'/' && i + 1 < n && s.at(i + 1) == u'*') {
            const qsizetype k = s.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype e = k < 0 ? n : k + 2;
            onMark(Mark::Comment, i, e - i);
            i = e;
            continue;
        }
        if (positional && c == u'?') {
            onMark(Mark::Positional, i, 1);
            ++i;
            continue;
        }
        if (c == marker) {
            if (marker == u':' && i + 1 < n && s.at(i + 1) == u':') {
                i += 2;   // "::" is not a parameter
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && identChar(s.at(j)))
                ++j;
            if (j > i + 1) {
                onMark(Mark::Named, i, j - i);
                i = j;
                continue;
            }
        }
        ++i;
    }
}

namespace {

struct Token {
    enum Kind { Word, Open, Close, Comma, Semicolon, Other };
    Kind kind;
    qsizetype pos;
    qsizetype length;
};

// The statement cut into words, parentheses, commas, semicolons and the rest;
// quoted literals and identifiers are single "Other" tokens, comments are left out.
QList<Token> tokens(const QString &s)
{
    QList<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar q = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            while (j < n) {
                if (s.at(j) == q) {
                    if (q != u']' && j + 1 < n && s.at(j + 1) == q) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = std::min(j + 1, n);
            out << Token{Token::Other, i, j - i};
            i = j;
        } else if (c == u'-' && i + 1 < n && s.at(i + 1) == u'-') {
            while (i < n && s.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && s.at(i + 1) == u'*') {
            const qsizetype k = s.indexOf(QLatin1String("*/"), i + 2);
            i = k < 0 ? n : k + 2;
        } else if (identChar(c) || c == u'$') {
            qsizetype j = i + 1;
            while (j < n && (identChar(s.at(j)) || s.at(j) == u'$'))
                ++j;
            out << Token{Token::Word, i, j - i};
            i = j;
        } else {
            const Token::Kind k = c == u'(' ? Token::Open
                                  : c == u')' ? Token::Close
                                  : c == u',' ? Token::Comma
                                  : c == u';' ? Token::Semicolon
                                              : Token::Other;
            out << Token{k, i, 1};
            ++i;
        }
    }
    return out;
}

// Calls `onMarker(pos, nameLength)` for each marker (':' or '%') outside
// quotes and comments.
template<typename F>
void scan(const QString &s, QChar marker, F &&onMarker)
{
    scanMarks(s, marker, false, [&](Mark kind, qsizetype pos, qsizetype len) {
        if (kind == Mark::Named)
            onMarker(pos, len - 1);
    });
}

} // namespace

QStringList macroNames(const QString &statement)
{
    QStringList out;
    scan(statement, u'%', [&](qsizetype p, qsizetype len) {
        const QString n = statement.mid(p + 1, len);
        if (!out.contains(n, Qt::CaseInsensitive))
            out << n;
    });
    return out;
}

QString expandMacros(const QString &statement, const Macros &macros)
{
    QString out;
    qsizetype last = 0;
    scan(statement, u'%', [&](qsizetype p, qsizetype len) {
        const QString n = statement.mid(p + 1, len);
        const Macro *m = const_cast<Macros &>(macros).findMacro(n);
        if (!m)
            return;
        out += QStringView(statement).mid(last, p - last);
        out += m->value;
        last = p + 1 + len;
    });
    out += QStringView(statement).mid(last);
    return out;
}

QStringList paramNames(const QString &statement)
{
    QStringList out;
    scan(statement, u':', [&](qsizetype p, qsizetype len) {
        const QString n = statement.mid(p + 1, len);
        if (!out.contains(n, Qt::CaseInsensitive))
            out << n;
    });
    return out;
}

QString positional(const QString &statement, QStringList *occurrences,
                   const std::function<QString(const QString &name)> &replacement)
{
    QString out;
    qsizetype last = 0;
    scan(statement, u':', [&](qsizetype p, qsizetype len) {
        const QString name = statement.mid(p + 1, len);
        out += QStringView(statement).mid(last, p - last);
        out += replacement ? replacement(name) : QStringLiteral("?");
        if (occurrences)
            *occurrences << name;
        last = p + 1 + len;
    });
    out += QStringView(statement).mid(last);
    return out;
}

bool secondStatement(const QString &statement)
{
    bool koniec = false;
    for (const Token &t : tokens(statement)) {
        if (koniec)
            return true;
        koniec = t.kind == Token::Semicolon;
    }
    return false;
}

int nestingDepth(const QString &statement)
{
    int poziom = 0, najglebiej = 0;
    for (const Token &t : tokens(statement)) {
        if (t.kind == Token::Open)
            najglebiej = std::max(najglebiej, ++poziom);
        else if (t.kind == Token::Close)
            --poziom;
    }
    return najglebiej;
}

QStringList quotedNames(const QString &statement)
{
    QStringList out;
    for (const Token &t : tokens(statement))
        if (t.kind == Token::Other && t.length >= 2 && statement.at(t.pos) == u'"')
            out << statement.mid(t.pos + 1, t.length - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return out;
}

QStringList words(const QString &statement)
{
    QStringList out;
    for (const Token &t : tokens(statement))
        if (t.kind == Token::Word)
            out << statement.mid(t.pos, t.length).toUpper();
    return out;
}

QString collatedOrderBy(const QString &statement, const QString &collation)
{
    if (!statement.contains(QLatin1String("ORDER"), Qt::CaseInsensitive))
        return statement;
    const QList<Token> t = tokens(statement);
    const auto word = [&](qsizetype i, const char *w) {
        return i >= 0 && i < t.size() && t.at(i).kind == Token::Word
               && QStringView(statement).mid(t.at(i).pos, t.at(i).length).compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    };
    // What ends an ORDER BY clause at its own level besides ")", ";" and the end.
    static const char *const konce[] = {"LIMIT", "OFFSET", "FETCH", "FOR", "ROWS", "RANGE", "GROUPS", "UNION", "EXCEPT", "INTERSECT"};
    QList<qsizetype> wstawienia;
    // One term: tokens [a, b) at the clause's level `poziom`.
    const auto term = [&](qsizetype a, qsizetype b, int poziom) {
        int p = poziom;
        for (qsizetype i = a; i < b; ++i) {
            if (t.at(i).kind == Token::Open)
                ++p;
            else if (t.at(i).kind == Token::Close)
                --p;
            else if (p == poziom && word(i, "COLLATE"))
                return;
        }
        qsizetype e = b - 1;
        if ((word(e, "FIRST") || word(e, "LAST")) && word(e - 1, "NULLS"))
            e -= 2;
        if (word(e, "ASC") || word(e, "DESC"))
            --e;
        if (e >= a)
            wstawienia << t.at(e).pos + t.at(e).length;
    };
    struct Klauzula {
        int poziom;
        qsizetype poczatekWyrazenia;
    };
    QList<Klauzula> otwarte;
    int poziom = 0;
    for (qsizetype i = 0; i <= t.size(); ++i) {
        const bool koniec = i == t.size();
        if (!koniec && t.at(i).kind == Token::Open) {
            ++poziom;
            continue;
        }
        const bool zamkniecie = !koniec && t.at(i).kind == Token::Close;
        if (!otwarte.isEmpty() && otwarte.last().poziom == poziom) {
            Klauzula &k = otwarte.last();
            bool konczy = koniec || zamkniecie || t.at(i).kind == Token::Semicolon;
            for (const char *w : konce)
                konczy = konczy || word(i, w);
            if (konczy || t.at(i).kind == Token::Comma) {
                term(k.poczatekWyrazenia, i, poziom);
                k.poczatekWyrazenia = i + 1;
                if (konczy)
                    otwarte.removeLast();
            }
        }
        if (zamkniecie)
            --poziom;
        if (word(i, "ORDER") && word(i + 1, "BY")) {
            otwarte << Klauzula{poziom, i + 2};
            ++i;
        }
    }
    std::sort(wstawienia.begin(), wstawienia.end());
    QString out = statement;
    for (qsizetype k = wstawienia.size() - 1; k >= 0; --k)
        out.insert(wstawienia.at(k), QStringLiteral(" COLLATE ") + collation);
    return out;
}

} // namespace sql

} // namespace db
