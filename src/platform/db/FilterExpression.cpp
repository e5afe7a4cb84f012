/*
 * Turns a filter text into a tree of conditions and tests dataset rows against it. The lexer hands
 * out one token at a time, and the recursive-descent parser builds the nodes from them, resolving
 * field names to indexes and converting constants to the field's type. Syntax errors, unknown
 * fields and bad constants therefore raise EDatabaseError while the expression is being built,
 * before a row is tested. Matching then walks the finished tree for each row, reading values by
 * field index and comparing them by the field's type.
 */
#include "platform/db/FilterExpression.h"

#include "platform/base/Errors.h"
#include "platform/db/Collation.h"
#include "platform/db/DataSet.h"

namespace db {

// Three-way comparison returning a negative number, 0 or a positive number. A null sorts before
// any value and two nulls are equal, so the order is defined for nulls as well. The ci flag
// affects only the text comparison.
int compareFieldValues(const QVariant &a, const QVariant &b, int type, bool ci)
{
    const bool na = !a.isValid() || a.isNull(), nb = !b.isValid() || b.isNull();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    const auto t = FieldType(type);
    // Values of an Unknown type are compared as text only if at least one of them is a string;
    // otherwise they drop through to the numeric comparison in the default branch.
    if (isStringType(t) || t == FieldType::Unknown) {
        if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString || t != FieldType::Unknown) {
            const QString sa = a.toString(), sb = b.toString();
            return ci ? polishCompareCi(sa, sb) : polishCompare(sa, sb);
        }
    }
    switch (t) {
    case FieldType::Date: {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case FieldType::DateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case FieldType::Time: {
        const QTime x = a.toTime(), y = b.toTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Compared as 64-bit integers, because a double can't tell neighbouring values apart above
    // 2^53.
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::Word: case FieldType::AutoInc:
    case FieldType::LargeInt: case FieldType::Currency: case FieldType::Boolean: {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    default: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    }
}

// One condition or connective of the tree. And and Or use both children, Not uses only l, and
// Compare and IsNull are leaves that use field. When constant is false, literal holds the index of
// a second field instead of a value.
struct FilterExpression::Node {
    enum Kind { And, Or, Not, Compare, IsNull, Const } kind = Const;
    std::unique_ptr<Node> l, r;
    // Compare
    int field = -1;
    QString op;          // = <> < > <= >=
    QVariant literal;    // converted to the field type
    QString rawText;     // literal as written (text)
    bool partial = false;
    bool constant = true;
};

namespace {

// The text in s comes without its quotes or brackets, so t is what tells the quoted text 'null'
// from the bare word null.
struct Token {
    enum T { End, Ident, String, Number, Op, LParen, RParen } t = End;
    QString s;
};

class Lexer {
public:
    // Reads the first token at once, so peek() is valid from the start and the parser always has
    // one token of lookahead.
    explicit Lexer(const QString &s) : m_s(s) { advance(); }
    const Token &peek() const { return m_tok; }
    Token take()
    {
        Token t = m_tok;
        advance();
        return t;
    }

private:
    void advance()
    {
        while (m_pos < m_s.size() && m_s.at(m_pos).isSpace())
            ++m_pos;
        // The default token is End, so taking tokens past the end of the text keeps returning End
        // instead of reading out of range.
        m_tok = Token();
        if (m_pos >= m_s.size())
            return;
        const QChar c = m_s.at(m_pos);
        if (c == u'\'' || c == u'"') {
            const QChar q = c;
            QString v;
            ++m_pos;
            while (m_pos < m_s.size()) {
                if (m_s.at(m_pos) == q) {
                    // A doubled quote stands for one quote inside the text: 'O''Hara' yields
                    // O'Hara. The other kind of quote needs no doubling.
                    if (m_pos + 1 < m_s.size() && m_s.at(m_pos + 1) == q) {
                        v += q;
                        m_pos += 2;
                        continue;
                    }
                    break;
                }
                v += m_s.at(m_pos++);
            }
            if (m_pos >= m_s.size())
                throw EDatabaseError(QStringLiteral("Niezamknięty tekst w wyrażeniu filtru: %1").arg(m_s));
            ++m_pos;
            m_tok = {Token::String, v};
            return;
        }
        if (c == u'(') { ++m_pos; m_tok = {Token::LParen, QStringLiteral("(")}; return; }
        if (c == u')') { ++m_pos; m_tok = {Token::RParen, QStringLiteral(")")}; return; }
        if (c == u'<' || c == u'>' || c == u'=' || c == u'!') {
            QString op(c);
            ++m_pos;
            if (m_pos < m_s.size() && (m_s.at(m_pos) == u'=' || (c == u'<' && m_s.at(m_pos) == u'>'))) {
                op += m_s.at(m_pos);
                ++m_pos;
            }
            // Both spellings of "not equal" become one here, so the parser and the evaluation test
            // only for <>.
            if (op == QLatin1String("!="))
                op = QStringLiteral("<>");
            m_tok = {Token::Op, op};
            return;
        }
        // There is no arithmetic in the grammar, so a minus can only be a sign and must stand
        // directly before a digit: -5 is one number, while "- 5" is refused.
        if (c.isDigit() || ((c == u'-' || c == u'.') && m_pos + 1 < m_s.size() && m_s.at(m_pos + 1).isDigit())) {
            qsizetype st = m_pos++;
            while (m_pos < m_s.size() && (m_s.at(m_pos).isDigit() || m_s.at(m_pos) == u'.'))
                ++m_pos;
            m_tok = {Token::Number, m_s.mid(st, m_pos - st)};
            return;
        }
        if (c.isLetter() || c == u'_' || c == u'[') {
            // Brackets take everything up to the closing one as the name, unchanged, which allows
            // field names with spaces or punctuation.
            if (c == u'[') {
                const qsizetype end = m_s.indexOf(u']', m_pos);
                if (end < 0)
                    throw EDatabaseError(QStringLiteral("Błędne wyrażenie filtru: %1").arg(m_s));
                m_tok = {Token::Ident, m_s.mid(m_pos + 1, end - m_pos - 1)};
                m_pos = end + 1;
                return;
            }
            qsizetype st = m_pos;
            while (m_pos < m_s.size() && (m_s.at(m_pos).isLetterOrNumber() || m_s.at(m_pos) == u'_' || m_s.at(m_pos) == u'$'))
                ++m_pos;
            m_tok = {Token::Ident, m_s.mid(st, m_pos - st)};
            return;
        }
        throw EDatabaseError(QStringLiteral("Błędne wyrażenie filtru: %1").arg(m_s));
    }

    QString m_s;
    qsizetype m_pos = 0;
    Token m_tok;
};

using NodePtr = std::unique_ptr<FilterExpression::Node>;

// Recursive descent with one method per precedence level: parseOr calls parseAnd, which calls
// parseNot, which calls parsePrimary. Thus "A=1 or B=2 and C=3" becomes Or(A=1, And(B=2, C=3)).
// The whole text is kept for the error messages.
class Parser {
public:
    Parser(const DataSet &ds, const QString &text) : m_ds(ds), m_text(text), m_lex(text) {}

    NodePtr parse()
    {
        NodePtr n = parseOr();
        // Without this check a text such as "A=1 B=2" would be accepted and everything after the
        // first condition silently ignored.
        if (m_lex.peek().t != Token::End)
            fail();
        return n;
    }

private:
    [[noreturn]] void fail() const
    {
        throw EDatabaseError(QStringLiteral("Błędne wyrażenie filtru: %1").arg(m_text));
    }
    // Consumes the word only when it matches, in any letter case; otherwise the token stays for
    // the next rule to try.
    bool keyword(const char *kw)
    {
        if (m_lex.peek().t == Token::Ident && m_lex.peek().s.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0) {
            m_lex.take();
            return true;
        }
        return false;
    }
    NodePtr parseOr()
    {
        NodePtr l = parseAnd();
        // Folding each new operand into l makes chains left-associative and keeps them out of the
        // recursion; parseAnd does the same.
        while (keyword("or")) {
            auto n = std::make_unique<FilterExpression::Node>();
            n->kind = FilterExpression::Node::Or;
            n->l = std::move(l);
            n->r = parseAnd();
            l = std::move(n);
        }
        return l;
    }
    NodePtr parseAnd()
    {
        NodePtr l = parseNot();
        while (keyword("and")) {
            auto n = std::make_unique<FilterExpression::Node>();
            n->kind = FilterExpression::Node::And;
            n->l = std::move(l);
            n->r = parseNot();
            l = std::move(n);
        }
        return l;
    }
    NodePtr parseNot()
    {
        // Recursing into parseNot allows repeated negation, and since it binds tighter than "and",
        // "not A=1 and B=2" negates only the first comparison.
        if (keyword("not")) {
            auto n = std::make_unique<FilterExpression::Node>();
            n->kind = FilterExpression::Node::Not;
            n->l = parseNot();
            return n;
        }
        return parsePrimary();
    }
    NodePtr parsePrimary()
    {
        if (m_lex.peek().t == Token::LParen) {
            m_lex.take();
            NodePtr n = parseOr();
            if (m_lex.take().t != Token::RParen)
                fail();
            return n;
        }
        // operand op operand; one side must be a field
        Token a = m_lex.take();
        // "is" arrives as an ordinary identifier, so it has to be recognised before the operator
        // check below, which accepts only symbol operators.
        if (a.t == Token::Ident && m_lex.peek().t == Token::Ident
            && m_lex.peek().s.compare(QLatin1String("is"), Qt::CaseInsensitive) == 0) {
            m_lex.take();
            const bool neg = keyword("not");
            if (!keyword("null"))
                fail();
            auto n = std::make_unique<FilterExpression::Node>();
            n->kind = FilterExpression::Node::IsNull;
            n->field = fieldIndex(a.s);
            if (neg) {
                auto m = std::make_unique<FilterExpression::Node>();
                m->kind = FilterExpression::Node::Not;
                m->l = std::move(n);
                return m;
            }
            return n;
        }
        const Token op = m_lex.take();
        if (op.t != Token::Op)
            fail();
        Token b = m_lex.take();
        QString o = op.s;
        const bool aField = a.t == Token::Ident && !isNullWord(a);
        const bool bField = b.t == Token::Ident && !isNullWord(b);
        // Evaluation expects the field on the left, so a reversed comparison is turned round and
        // its operator mirrored: "5 < QTY" becomes "QTY > 5". The operators = and <> are symmetric
        // and stay as they are. Two constants are refused.
        if (!aField && bField) {
            std::swap(a, b);
            if (o == QLatin1String("<")) o = QStringLiteral(">");
            else if (o == QLatin1String(">")) o = QStringLiteral("<");
            else if (o == QLatin1String("<=")) o = QStringLiteral(">=");
            else if (o == QLatin1String(">=")) o = QStringLiteral("<=");
        } else if (!aField) {
            fail();
        }
        auto n = std::make_unique<FilterExpression::Node>();
        n->field = fieldIndex(a.s);
        // "= null" and "<> null" become the same nodes as "is null" and "is not null"; ordering
        // against null has no meaning here and is an error.
        if (isNullWord(b)) {
            if (o != QLatin1String("=") && o != QLatin1String("<>"))
                fail();
            n->kind = FilterExpression::Node::IsNull;
            if (o == QLatin1String("<>")) {
                auto m = std::make_unique<FilterExpression::Node>();
                m->kind = FilterExpression::Node::Not;
                m->l = std::move(n);
                return m;
            }
            return n;
        }
        if (b.t == Token::Ident) {
            // field against field: keep the other field's index in literal
            n->kind = FilterExpression::Node::Compare;
            n->op = o;
            n->constant = false;
            n->literal = fieldIndex(b.s);
            return n;
        }
        if (o == QLatin1String("="))
            o = QStringLiteral("=");
        n->kind = FilterExpression::Node::Compare;
        n->op = o;
        n->rawText = b.s;
        const Field &f = m_ds.fields(n->field);
        // A trailing asterisk marks a prefix match but stays in the literal, because whether it
        // acts as a wildcard depends on the options given at matching time.
        if (isStringType(f.dataType())) {
            n->partial = b.s.endsWith(QLatin1Char('*'));
            n->literal = b.s;
        } else {
            // Converting once here spares the work for each row, and the conversion error is
            // replaced by one that quotes the value and the whole expression.
            try {
                n->literal = f.convert(b.t == Token::Number ? QVariant(b.s) : QVariant(b.s));
            } catch (const Exception &) {
                throw EDatabaseError(QStringLiteral("Błędna wartość '%1' w wyrażeniu filtru: %2").arg(b.s, m_text));
            }
        }
        return n;
    }
    static bool isNullWord(const Token &t)
    {
        return t.t == Token::Ident && t.s.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0;
    }
    // The index is fixed at parse time, so an expression must be built again if the dataset's
    // fields are added, removed or reordered.
    int fieldIndex(const QString &name) const
    {
        const Field *f = m_ds.findField(name);
        if (!f)
            throw EDatabaseError(QStringLiteral("Nie znaleziono pola '%1' (wyrażenie filtru: %2)").arg(name, m_text));
        return f->index();
    }

    const DataSet &m_ds;
    QString m_text;
    Lexer m_lex;
};

// Evaluates one node recursively; And and Or skip the right side once the left decides. The row
// must hold its values in field-index order.
bool evalNode(const DataSet &ds, const FilterExpression::Node &n, const QVector<QVariant> &row, int options)
{
    using N = FilterExpression::Node;
    switch (n.kind) {
    case N::And: return evalNode(ds, *n.l, row, options) && evalNode(ds, *n.r, row, options);
    case N::Or: return evalNode(ds, *n.l, row, options) || evalNode(ds, *n.r, row, options);
    case N::Not: return !evalNode(ds, *n.l, row, options);
    case N::IsNull: {
        const QVariant &v = row.at(n.field);
        // An empty text counts as null, in line with the text comparison below, where a null
        // equals ''.
        return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
    }
    case N::Const: return true;
    case N::Compare: break;
    }
    const Field &f = ds.fields(n.field);
    const QVariant &v = row.at(n.field);
    const bool ci = options & foCaseInsensitive;
    int c;
    if (!n.constant) {
        // Both values are compared by the left field's type. The null order of compareFieldValues
        // applies directly here: two nulls are equal, and a null is less than any value.
        c = compareFieldValues(v, row.at(n.literal.toInt()), int(f.dataType()), ci);
    } else if (isStringType(f.dataType())) {
        QString lit = n.literal.toString();
        QString val = v.isNull() ? QString() : v.toString();
        // Cuts the value to the length of the prefix: for 'Kow*', "Kowalski" becomes "Kow" and
        // compares equal. A lone '*' leaves two empty texts, so with = it matches every row, nulls
        // included.
        if (n.partial && !(options & foNoPartialCompare)) {
            lit.chop(1);
            val = val.left(lit.size());
        }
        c = ci ? polishCompareCi(val, lit) : polishCompare(val, lit);
    } else {
        c = compareFieldValues(v, n.literal, int(f.dataType()), ci);
        // Overrides the null order of compareFieldValues, by which a null quantity would satisfy
        // "QTY < 5". With a null on one side only <> holds, and not when both are null.
        if (v.isNull() || n.literal.isNull())
            return n.op == QLatin1String("<>") ? !(v.isNull() && n.literal.isNull()) : false;
    }
    if (n.op == QLatin1String("=")) return c == 0;
    if (n.op == QLatin1String("<>")) return c != 0;
    if (n.op == QLatin1String("<")) return c < 0;
    if (n.op == QLatin1String(">")) return c > 0;
    if (n.op == QLatin1String("<=")) return c <= 0;
    if (n.op == QLatin1String(">=")) return c >= 0;
    return false;
}

} // namespace

// A blank text builds no tree, and matches() then accepts every row.
FilterExpression::FilterExpression(const DataSet &ds, const QString &text) : m_ds(ds)
{
    if (!text.trimmed().isEmpty())
        m_root = Parser(ds, text).parse();
}

// Defined after Node because destroying a unique_ptr to it needs the complete type.
FilterExpression::~FilterExpression() = default;

// The options are bit flags read at each call, so one parsed expression can be matched with or
// without case sensitivity and prefix matching.
bool FilterExpression::matches(const QVector<QVariant> &row, int options) const
{
    return !m_root || evalNode(m_ds, *m_root, row, options);
}

} // namespace db
