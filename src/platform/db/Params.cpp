/*
 * Holds the parameters and macros of SQL statements and the scanners that find them in the text.
 * Every scanner rests on pieceEnd, which recognises literals, quoted names and comments of a
 * dialect, and on wordEnd, which passes names and numbers whole. scanMarks uses them to report
 * markers and comments, and through it names are listed, macros expanded and parameters replaced.
 * tokens uses them to cut a statement into pieces for the questions about its structure and for
 * adding collations to ORDER BY. Nothing here checks that a statement is valid: an unclosed quote
 * or block comment simply runs to the end of the text.
 */
#include "platform/db/Params.h"

#include "platform/base/Errors.h"
#include "platform/db/Field.h"

#include <algorithm>

namespace db {

void Param::assignField(const Field &f)
{
    // A parameter is only a value to send, so the counter type of the field is reduced to the
    // plain integer it holds.
    m_type = f.dataType() == FieldType::AutoInc ? FieldType::Integer : f.dataType();
    if (f.isNull())
        m_value = QVariant();
    else if (f.dataType() == FieldType::Currency)
        m_value = f.asFloat();
    else
        m_value = f.value();
}

// Converts the stored value to the parameter's declared type at the moment it is asked for; the
// stored value itself is left as it was set. A text that cannot be read as a number comes out as
// 0, as Qt's conversions give it.
QVariant Param::typedValue() const
{
    if (isNull())
        return {};
    // Tested before the declared type, so a Currency value comes out as a double even for a text
    // or integer parameter.
    if (m_value.userType() == qMetaTypeId<Currency>())
        return m_value.value<Currency>().toDouble();
    switch (m_type) {
    case FieldType::String: case FieldType::FixedChar: case FieldType::Memo:
        // A date in a text parameter gets a fixed year-month-day form, which also sorts correctly
        // as text.
        if (m_value.typeId() == QMetaType::QDate)
            return m_value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        return m_value.toString();
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::Word: case FieldType::AutoInc:
        return m_value.toInt();
    case FieldType::LargeInt:
        return m_value.toLongLong();
    case FieldType::Float: case FieldType::Currency: case FieldType::BCD: {
        if (m_value.typeId() == QMetaType::QString) {
            // Accepts a decimal comma as well as a point: " 12,5 " is trimmed, becomes "12.5" and
            // gives 12.5.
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
        // Only the first ten characters are read, the length of an ISO date, so a time after the
        // date does not spoil the conversion.
        if (m_value.typeId() == QMetaType::QString)
            return QDate::fromString(m_value.toString().left(10), Qt::ISODate);
        return m_value.toDate();
    case FieldType::DateTime:
        // A date alone becomes the first moment of that day in local time.
        if (m_value.typeId() == QMetaType::QDate)
            return m_value.toDate().startOfDay();
        return m_value.toDateTime();
    default:
        return m_value;
    }
}

// Names match without regard to letter case and the first match wins. The pointer goes into
// m_items, so it must not be kept across updateNames, which replaces the list.
Param *Params::findParam(const QString &name)
{
    for (Param &p : m_items)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const Param *Params::findParam(const QString &name) const
{
    // The cast only shares the search; the result is handed out as const again.
    return const_cast<Params *>(this)->findParam(name);
}

Param &Params::paramByName(const QString &name)
{
    if (Param *p = findParam(name))
        return *p;
    throw EDatabaseError(QStringLiteral("Nie znaleziono parametru '%1'").arg(name));
}

// Rebuilds the list in the order of `names`. A parameter already known keeps its value, type and
// old spelling, a new name starts as a fresh parameter, and one no longer named is dropped with
// its value.
void Params::updateNames(const QStringList &names)
{
    QVector<Param> out;
    for (const QString &n : names) {
        if (Param *old = findParam(n))
            out.push_back(*old);
        else
            out.push_back(Param(n));
    }
    // Replaced only after the loop, because findParam searches the old list on every turn.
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

// Follows the same rule as the parameters: known macros keep their value and spelling, others
// start with the name alone, and those not listed disappear.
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
    // Takes letters of any alphabet, not just ASCII, but not "$"; marker names are read with this
    // test in every dialect.
    return c.isLetterOrNumber() || c == u'_';
}

inline bool asciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A character of a name of the dialect (and of a number on SQLite, whose
// tokenizer takes letters after digits into the same token).
bool nameChar(QChar c, Dialect d)
{
    switch (d) {
    case Dialect::Common: return identChar(c);
    case Dialect::SQLite: return identChar(c) || c == u'$' || c.unicode() >= 0x80;
    case Dialect::Firebird:
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || asciiDigit(c) || c == u'_' || c == u'$';
    }
    return false;
}

// Where a quoted text or name that opens with `q` at `i` and closes with
// the same character, doubled inside it, ends (after its closing quote).
qsizetype quotedEnd(const QString &s, qsizetype i, QChar q)
{
    // In 'it''s' the quote at index 3 is followed by another, so both are skipped; the one at
    // index 6 stands alone and the result is 7. Without a closing quote the text runs to the end.
    const qsizetype n = s.size();
    for (qsizetype j = i + 1; j < n; ++j) {
        if (s.at(j) != q)
            continue;
        if (j + 1 < n && s.at(j + 1) == q) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return n;
}

// What begins at `i`, a token's start: a literal, a quoted name or a
// comment (its end and kind), or none of them (-1). The dialect's own forms:
// SQLite's `names`, [names] and x'..' (which ends at its first quote),
// Firebird's q'<..>' texts (from the character after the quote to the first
// closing one followed by a quote; pairs () [] {} <>; without that closing
// the q is a name and the quote opens a plain text). `bracketsQuote`: the
// Common dialect takes ` and [ as quotes too.
enum class Piece { None, Literal, Name, Comment };
qsizetype pieceEnd(const QString &s, qsizetype i, Dialect d, bool bracketsQuote, Piece *piece)
{
    const qsizetype n = s.size();
    const QChar c = s.at(i);
    const QChar next = i + 1 < n ? s.at(i + 1) : QChar();
    *piece = Piece::Comment;
    if (c == u'-' && next == u'-') {
        // The server ends it at a carriage return as well as at a new line.
        qsizetype e = i;
        // The line end itself is left outside the comment, so cutting the comment out does not
        // join two lines.
        while (e < n && s.at(e) != u'\n' && !(d == Dialect::Firebird && s.at(e) == u'\r'))
            ++e;
        return e;
    }
    if (c == u'/' && next == u'*') {
        const qsizetype k = s.indexOf(QLatin1String("*/"), i + 2);
        return k < 0 ? n : k + 2;
    }
    *piece = Piece::Literal;
    if (c == u'\'')
        return quotedEnd(s, i, c);
    if (d == Dialect::SQLite && (c == u'x' || c == u'X') && next == u'\'') {
        const qsizetype k = s.indexOf(u'\'', i + 2);
        return k < 0 ? n : k + 1;
    }
    if (d == Dialect::Firebird && (c == u'q' || c == u'Q') && next == u'\'' && i + 2 < n) {
        QChar zamkniecie = s.at(i + 2);
        switch (zamkniecie.unicode()) {
        case u'(': zamkniecie = u')'; break;
        case u'[': zamkniecie = u']'; break;
        case u'{': zamkniecie = u'}'; break;
        case u'<': zamkniecie = u'>'; break;
        default: break;
        }
        // A quote inside the text ends it only right after the closing character: q'<it's>' is one
        // literal, because the quote after "t" does not follow ">". When the loop finds no end,
        // the code falls through to -1 and the caller reads the q as a word.
        for (qsizetype j = i + 3; j + 1 < n; ++j)
            if (s.at(j) == zamkniecie && s.at(j + 1) == u'\'')
                return j + 2;
    }
    *piece = Piece::Name;
    if (c == u'"')
        return quotedEnd(s, i, c);
    if ((d == Dialect::SQLite || (d == Dialect::Common && bracketsQuote)) && c == u'`')
        return quotedEnd(s, i, c);
    if ((d == Dialect::SQLite || (d == Dialect::Common && bracketsQuote)) && c == u'[') {
        const qsizetype k = s.indexOf(u']', i + 1);
        return k < 0 ? n : k + 1;
    }
    *piece = Piece::None;
    return -1;
}

// Where a name or a number that begins at `i` ends. Firebird ends a number
// at the first character that cannot go on with it (1q'..' is a number and
// a text), SQLite and the Common dialect take the letters after it along.
qsizetype wordEnd(const QString &s, qsizetype i, Dialect d)
{
    // The character at `i` is taken unchecked, so `i` must be a valid index where a name or number
    // begins.
    const qsizetype n = s.size();
    qsizetype j = i + 1;
    if (d == Dialect::Firebird && asciiDigit(s.at(i))) {
        while (j < n && (asciiDigit(s.at(j)) || s.at(j) == u'.'))
            ++j;
        // An exponent counts only when a digit follows it, after an optional sign: 1e+5 is one
        // number, while 1ex ends after the 1 and leaves "ex" as a name.
        if (j < n && (s.at(j) == u'e' || s.at(j) == u'E')) {
            qsizetype k = j + 1;
            if (k < n && (s.at(k) == u'+' || s.at(k) == u'-'))
                ++k;
            if (k < n && asciiDigit(s.at(k))) {
                j = k;
                while (j < n && asciiDigit(s.at(j)))
                    ++j;
            }
        }
        return j;
    }
    while (j < n && nameChar(s.at(j), d))
        ++j;
    return j;
}

} // namespace

void scanMarks(const QString &s, QChar marker, bool positional,
               const std::function<void(Mark kind, qsizetype pos, qsizetype length)> &onMark, Dialect dialect)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        Piece piece = Piece::None;
        // In the Common dialect "[" and the backtick are not taken as quotes here, so markers
        // between square brackets are still found.
        const qsizetype e = pieceEnd(s, i, dialect, false, &piece);
        if (e >= 0) {
            if (piece == Piece::Comment)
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
            // Both colons are passed together; moving on by one would make the second colon of
            // a::b start a parameter named b.
            if (marker == u':' && i + 1 < n && s.at(i + 1) == u':') {
                i += 2;   // "::" is not a parameter
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && identChar(s.at(j)))
                ++j;
            // A marker with no name after it is reported as nothing and passed as an ordinary
            // character. The reported length includes the marker, so :id has length 3.
            if (j > i + 1) {
                onMark(Mark::Named, i, j - i);
                i = j;
                continue;
            }
        }
        // A name or number is passed whole: a quote after a letter of it
        // begins no literal of its own form (abq'..' is a name and a text).
        i = nameChar(c, dialect) ? wordEnd(s, i, dialect) : i + 1;
    }
}

namespace {

// A piece of the statement, given by its place in the text rather than by a copy, so it is useful
// only together with the string it was cut from. Numbers are of kind Word too.
struct Token {
    enum Kind { Word, Open, Close, Comma, Semicolon, Literal, Name, Other };
    Kind kind;
    qsizetype pos;
    qsizetype length;
};

// The statement cut into words, parentheses, commas, semicolons, literals,
// quoted names and the rest; comments are left out. The Common dialect
// reads ` and [ as quotes too.
QList<Token> tokens(const QString &s, Dialect d = Dialect::Common)
{
    QList<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Piece piece = Piece::None;
        const qsizetype e = pieceEnd(s, i, d, true, &piece);
        if (e >= 0) {
            if (piece != Piece::Comment)
                out << Token{piece == Piece::Name ? Token::Name : Token::Literal, i, e - i};
            i = e;
        } else if (nameChar(c, d) || (d == Dialect::Common && c == u'$')) {
            qsizetype j = wordEnd(s, i, d);
            // The Common dialect's name characters leave out "$", so the word is carried on across
            // it here; otherwise RDB$NAME would fall into three tokens.
            if (d == Dialect::Common)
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
void scan(const QString &s, QChar marker, F &&onMarker, Dialect d = Dialect::Common)
{
    scanMarks(
        s, marker, false,
        [&](Mark kind, qsizetype pos, qsizetype len) {
            // The length passed on leaves out the marker, so the name itself starts at pos + 1.
            if (kind == Mark::Named)
                onMarker(pos, len - 1);
        },
        d);
}

} // namespace

QStringList macroNames(const QString &statement)
{
    QStringList out;
    scan(statement, u'%', [&](qsizetype p, qsizetype len) {
        const QString n = statement.mid(p + 1, len);
        // Each name is listed once, in the order and spelling of its first use; a "%" inside a
        // literal, as in a LIKE pattern, is no macro.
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
        // An unknown macro stays in the text as written: `last` does not move, so the next copy
        // takes it along.
        if (!m)
            return;
        out += QStringView(statement).mid(last, p - last);
        // The value goes in as it is and is not scanned again, so a macro named inside a value is
        // not expanded. In "SELECT * FROM %tab" the marker is at 14 and the name has 3 characters,
        // so copying resumes at 18.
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
                   const std::function<QString(const QString &name)> &replacement, Dialect dialect)
{
    QString out;
    qsizetype last = 0;
    scan(
        statement, u':',
        [&](qsizetype p, qsizetype len) {
            const QString name = statement.mid(p + 1, len);
            out += QStringView(statement).mid(last, p - last);
            out += replacement ? replacement(name) : QStringLiteral("?");
            // Repeated names are listed every time, unlike in paramNames, because each placeholder
            // needs its own value: ":a + :b + :a" becomes "? + ? + ?" with a, b, a.
            if (occurrences)
                *occurrences << name;
            last = p + 1 + len;
        },
        dialect);
    out += QStringView(statement).mid(last);
    return out;
}

bool secondStatement(const QString &statement, Dialect dialect)
{
    bool koniec = false;
    for (const Token &t : tokens(statement, dialect)) {
        // Any token after a semicolon counts, but comments give no tokens: "SELECT 1; -- end" is
        // one statement, "SELECT 1; SELECT 2" is two.
        if (koniec)
            return true;
        koniec = t.kind == Token::Semicolon;
    }
    return false;
}

int nestingDepth(const QString &statement, Dialect dialect)
{
    int poziom = 0, najglebiej = 0;
    for (const Token &t : tokens(statement, dialect)) {
        // The depth is raised before it is compared, so "((a)+(b))" gives 2 and a statement
        // without parentheses gives 0.
        if (t.kind == Token::Open)
            najglebiej = std::max(najglebiej, ++poziom);
        else if (t.kind == Token::Close)
            --poziom;
    }
    return najglebiej;
}

QStringList quotedNames(const QString &statement, Dialect dialect)
{
    QStringList out;
    for (const Token &t : tokens(statement, dialect)) {
        // A quote that opens at the very last character gives a token of length 1, with no room
        // for the two quotes removed below.
        if (t.kind != Token::Name || t.length < 2)
            continue;
        const QChar q = statement.at(t.pos);
        // tokens also reads "[" and the backtick as quotes in the Common dialect, but only
        // double-quoted names are reported for it.
        if (dialect == Dialect::Common && q != u'"')
            continue;
        const QString w = statement.mid(t.pos + 1, t.length - 2);
        // Square brackets have no doubling inside them; in the other forms a doubled quote stands
        // for one, so "a""b" yields a"b.
        if (q == u'[')
            out << w;
        else
            out << QString(w).replace(QString(2, q), QString(q));
    }
    return out;
}

QString firstWord(const QString &statement, Dialect dialect)
{
    // The loop returns on its first turn: only the first token matters, and if it is not a word,
    // such as "(", the answer is empty. Leading comments are skipped.
    for (const Token &t : tokens(statement, dialect))
        return t.kind == Token::Word ? statement.mid(t.pos, t.length).toUpper() : QString();
    return QString();
}

qsizetype firstStatementEnd(const QString &statement, Dialect dialect)
{
    // The position excludes the semicolon, so "SELECT 1; SELECT 2" gives 8; one inside a literal
    // or a comment does not count.
    for (const Token &t : tokens(statement, dialect))
        if (t.kind == Token::Semicolon)
            return t.pos;
    return statement.size();
}

QStringList words(const QString &statement, Dialect dialect)
{
    QStringList out;
    // Quoted names and literals are left out, so a keyword found in the list was really written as
    // a bare word; repeats stay in the list.
    for (const Token &t : tokens(statement, dialect))
        if (t.kind == Token::Word)
            out << statement.mid(t.pos, t.length).toUpper();
    return out;
}

// Adds the collation to each ORDER BY term that names none, in subqueries and window clauses too.
// The places are collected from the tokens first and the text is changed only at the end. "ORDER
// BY a DESC, b" gets insertions at 10 and 18, which puts COLLATE before DESC and after b.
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
        // Only a COLLATE at the clause's own level excuses the term; one inside parentheses
        // belongs to an inner expression.
        int p = poziom;
        for (qsizetype i = a; i < b; ++i) {
            if (t.at(i).kind == Token::Open)
                ++p;
            else if (t.at(i).kind == Token::Close)
                --p;
            else if (p == poziom && word(i, "COLLATE"))
                return;
        }
        // Steps back over NULLS FIRST or LAST and then over ASC or DESC, since COLLATE belongs to
        // the expression and must stand before them.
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
    // A stack of clauses still being read, the innermost last; an ORDER BY in a subquery is
    // finished before the outer one goes on.
    QList<Klauzula> otwarte;
    int poziom = 0;
    // Runs one turn past the last token, so a clause that reaches the end of the statement is
    // closed as well; word() answers false for that index.
    for (qsizetype i = 0; i <= t.size(); ++i) {
        const bool koniec = i == t.size();
        if (!koniec && t.at(i).kind == Token::Open) {
            ++poziom;
            continue;
        }
        const bool zamkniecie = !koniec && t.at(i).kind == Token::Close;
        // Commas and end words count only at the clause's own level, so the comma in ORDER BY f(a,
        // b) does not split the term.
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
        // The level drops only after the clause inside the parentheses has been closed, which is
        // matched by that inner level.
        if (zamkniecie)
            --poziom;
        if (word(i, "ORDER") && word(i + 1, "BY")) {
            otwarte << Klauzula{poziom, i + 2};
            ++i;
        }
    }
    std::sort(wstawienia.begin(), wstawienia.end());
    QString out = statement;
    // Inserting from the last place to the first keeps the earlier positions valid, which is why
    // they must be in ascending order.
    for (qsizetype k = wstawienia.size() - 1; k >= 0; --k)
        out.insert(wstawienia.at(k), QStringLiteral(" COLLATE ") + collation);
    return out;
}

} // namespace sql

} // namespace db
