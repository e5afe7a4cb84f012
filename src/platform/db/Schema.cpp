/*
 * Reads a text description of the database's tables, views and triggers, works out the layout of a
 * given version and writes it as DDL for SQLite or Firebird; it also reads CSV data and inserts it
 * into a table. Catalogue::load hands the lines to a CatalogueReader and takes over what it read
 * once the whole text has passed the checks. layout and tableAt cut tables to a version and derive
 * buffer copies, and catalogueDdl puts the statements in an order that suits their dependencies.
 * For data, loadSeed takes the fields readCsv split and has seedValue turn them into the columns'
 * types.
 */
#include "platform/db/Schema.h"

#include "platform/db/Statement.h"

#include "platform/base/WersjaProgramu.h"
#include "platform/base/Errors.h"

#include <algorithm>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

#include <limits>

namespace db::schema {

namespace {

// Firebird 3 keeps names of at most 31 characters.
constexpr int MaxNameLength = 31;

const QString &bufferPrefix()
{
    static const QString p = QStringLiteral("BUF_");
    return p;
}

// A line of 0 names the source alone; it is used for errors that belong to the whole text and not
// to one place in it.
QString where(const QString &source, int line)
{
    const QString s = source.isEmpty() ? QStringLiteral("katalog") : source;
    return line > 0 ? QStringLiteral("%1, wiersz %2").arg(s).arg(line) : s;
}

[[noreturn]] void fail(const QString &source, int line, const QString &reason)
{
    throw EConvertError(QStringLiteral("Błąd w opisie schematu bazy (%1): %2").arg(where(source, line), reason));
}

// Small letters do not pass, so callers turn a name to upper case before they check it.
bool isName(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    return re.match(s).hasMatch();
}

// A name of 31 characters passes and one of 32 is refused. The names of buffer copies go through
// this check too, so the prefix BUF_ leaves at most 27 characters for the name of a table that has
// such a copy.
void checkName(const QString &name, const QString &what, const QString &source, int line)
{
    if (!isName(name))
        fail(source, line, QStringLiteral("niepoprawna nazwa %1 \"%2\"").arg(what, name));
    if (name.size() > MaxNameLength)
        fail(source, line, QStringLiteral("nazwa %1 \"%2\" jest dłuższa niż %3 znaki").arg(what, name).arg(MaxNameLength));
}

// Numbers joined by single dots: 7 and 7.12.3 pass, while "7." and "7.x" do not.
bool isVersion(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return re.match(s).hasMatch();
}

// Splits option text into tokens; a quoted token ('...' or "...") keeps its
// quotes and may hold blanks ('' inside single quotes is one quote).
QStringList tokens(const QString &text, const QString &source, int line)
{
    // A quote opens a quoted token only where a token begins; inside a word it is an ordinary
    // character. The text default 'a b' not null gives four tokens: default, 'a b', not and null.
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (text.at(i).isSpace()) {
            ++i;
            continue;
        }
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    fail(source, line, QStringLiteral("niezamknięty cudzysłów"));
                if (text.at(j) == c) {
                    // 'it''s' stays one token: at the second quote the next character is a quote
                    // too, so both are passed over and the search goes on to the last one.
                    if (c == QLatin1Char('\'') && j + 1 < n && text.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out << text.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        qsizetype j = i;
        while (j < n && !text.at(j).isSpace())
            ++j;
        out << text.mid(i, j - i);
        i = j;
    }
    return out;
}

// Takes off one pair of outer quotes; a quote doubled inside stays doubled. The default of a
// column does not pass through here, because its quotes belong in the DDL.
QString unquoted(const QString &token)
{
    if (token.size() >= 2 && token.front() == token.back()
        && (token.front() == QLatin1Char('"') || token.front() == QLatin1Char('\'')))
        return token.mid(1, token.size() - 2);
    return token;
}

// Removes a "#" comment that is not inside quotes.
QString withoutComment(const QString &line)
{
    // Holds the quote that is open, or null outside quotes. A doubled quote closes and at once
    // reopens the text, so it needs no case of its own, and the # in 'a#b' stays.
    QChar quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('#')) {
            return line.left(i);
        }
    }
    return line;
}

QStringList columnList(const QString &text, const QString &source, int line)
{
    QStringList cols;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &p : parts) {
        // Blanks around a name are dropped, so "a, b" gives A and B. An empty part, as in "A,,B"
        // or in an empty list, is refused by checkName, since a name must begin with a letter.
        const QString c = p.trimmed().toUpper();
        checkName(c, QStringLiteral("kolumny"), source, line);
        cols << c;
    }
    return cols;
}

struct TypeMatch {
    ColumnKind kind;
    int size = 0;
    int scale = 0;
    qsizetype length = 0; // characters taken from the text
};

std::optional<TypeMatch> matchType(const QString &text)
{
    // BLOB SUB_TYPE TEXT must stand before BLOB: alternatives are tried in order, and the plain
    // word followed by a blank would match first and leave SUB_TYPE to be refused as an unknown
    // option. The lookahead makes a type end at a blank or at the end of the text, so INTEGERS is
    // not taken for INTEGER.
    static const QRegularExpression re(
        QStringLiteral("^(VARCHAR\\s*\\(\\s*(\\d+)\\s*\\)|CHAR\\s*\\(\\s*(\\d+)\\s*\\)|SMALLINT|INTEGER|BIGINT"
                       "|DOUBLE\\s+PRECISION|NUMERIC\\s*\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)|DATE|TIMESTAMP|TIME"
                       "|BLOB\\s+SUB_TYPE\\s+TEXT|BLOB)(?=\\s|$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    TypeMatch t;
    // Tells the caller where the column's options begin: for "NUMERIC(10,2) not null" it is 13.
    t.length = m.capturedLength(0);
    const QString word = m.captured(1).toUpper();
    if (word.startsWith(QLatin1String("VARCHAR"))) {
        t.kind = ColumnKind::VarChar;
        // Group 1 is the whole type and the numbers have groups of their own: 2 for VARCHAR, 3 for
        // CHAR, 4 and 5 for the precision and scale of NUMERIC. toInt gives 0 for a length too
        // large for an int, and column refuses a length of 0.
        t.size = m.captured(2).toInt();
    } else if (word.startsWith(QLatin1String("CHAR"))) {
        t.kind = ColumnKind::Char;
        t.size = m.captured(3).toInt();
    } else if (word == QLatin1String("SMALLINT")) {
        t.kind = ColumnKind::SmallInt;
    } else if (word == QLatin1String("INTEGER")) {
        t.kind = ColumnKind::Integer;
    } else if (word == QLatin1String("BIGINT")) {
        t.kind = ColumnKind::BigInt;
    } else if (word.startsWith(QLatin1String("DOUBLE"))) {
        t.kind = ColumnKind::Double;
    } else if (word.startsWith(QLatin1String("NUMERIC"))) {
        t.kind = ColumnKind::Numeric;
        t.size = m.captured(4).toInt();
        t.scale = m.captured(5).toInt();
    } else if (word == QLatin1String("DATE")) {
        t.kind = ColumnKind::Date;
    } else if (word == QLatin1String("TIMESTAMP")) {
        t.kind = ColumnKind::Timestamp;
    } else if (word == QLatin1String("TIME")) {
        t.kind = ColumnKind::Time;
    } else if (word.startsWith(QLatin1String("BLOB")) && word.endsWith(QLatin1String("TEXT"))) {
        t.kind = ColumnKind::Memo;
    } else {
        t.kind = ColumnKind::Blob;
    }
    return t;
}

QString normalisedName(const QString &anyName)
{
    return Database::storageTableName(anyName);
}

// Runs when the table's end is reached and not line by line, because a key or an index may be
// written before the columns it names.
void validateTable(const TableDef &t, const QString &source, int line)
{
    if (t.columns.isEmpty())
        fail(source, line, QStringLiteral("tabela %1 nie ma kolumn").arg(t.name));
    QSet<QString> seen;
    for (const ColumnDef &c : t.columns) {
        if (seen.contains(c.name))
            fail(source, line, QStringLiteral("kolumna %1 występuje w tabeli %2 dwukrotnie").arg(c.name, t.name));
        seen.insert(c.name);
        // A column without a since of its own appears together with its table, so there is nothing
        // to compare.
        if (!t.since.isEmpty() && versionLess(c.since, t.since) && !c.since.isEmpty())
            fail(source, line, QStringLiteral("kolumna %1.%2 jest starsza niż jej tabela").arg(t.name, c.name));
        // until is the first version without the column, so a column with since 3 and until 3
        // would exist in no version at all.
        if (!c.until.isEmpty() && !versionLess(c.since, c.until))
            fail(source, line, QStringLiteral("kolumna %1.%2 znika nie później, niż się pojawia").arg(t.name, c.name));
    }
    // seen holds the columns of all versions, so a key or an index may name a column that is
    // absent from some of them; tableAsOf leaves it out there.
    auto checkColumns = [&](const QStringList &cols, const QString &what) {
        QSet<QString> used;
        for (const QString &c : cols) {
            if (!seen.contains(c))
                fail(source, line, QStringLiteral("%1 tabeli %2 wymienia nieznaną kolumnę %3").arg(what, t.name, c));
            if (used.contains(c))
                fail(source, line, QStringLiteral("%1 tabeli %2 wymienia kolumnę %3 dwukrotnie").arg(what, t.name, c));
            used.insert(c);
        }
    };
    checkColumns(t.primaryKey, QStringLiteral("klucz główny"));
    for (const IndexDef &ix : t.indexes)
        checkColumns(ix.columns, QStringLiteral("indeks %1").arg(ix.name));
    // bufferCopy adds a BUF_ID to the copy, which would then have two columns of that name.
    if (t.buffer != BufferCopy::None && seen.contains(QStringLiteral("BUF_ID")))
        fail(source, line, QStringLiteral("tabela %1 ma kopię buforową, więc nie może mieć własnej kolumny BUF_ID").arg(t.name));
}

// Enters the table's names in objects and fails at the first one already there; the value kept
// with a name is a description for that message. A buffer copy is a table of its own here, so
// callers pass it in a second call.
void collectNames(const TableDef &t, QHash<QString, QString> &objects, const QString &source, int line)
{
    // Tables, indexes, constraints and triggers share one name space on both storages.
    auto add = [&](const QString &name, const QString &what) {
        if (name.isEmpty())
            return;
        checkName(name, what, source, line);
        const auto it = objects.constFind(name);
        if (it != objects.constEnd())
            fail(source, line, QStringLiteral("nazwa %1 jest już użyta (%2)").arg(name, it.value()));
        objects.insert(name, what + QLatin1Char(' ') + t.name);
    };
    add(t.name, QStringLiteral("tabeli"));
    if (!t.primaryKey.isEmpty())
        add(t.primaryKeyName, QStringLiteral("klucza głównego"));
    for (const IndexDef &ix : t.indexes)
        add(ix.name, QStringLiteral("indeksu"));
    // Without a generator column no such trigger is created, so its name stays free for others.
    if (!t.generatorColumns().isEmpty())
        add(t.generatorTriggerName(), QStringLiteral("wyzwalacza"));
    for (const ColumnDef &c : t.columns) {
        // One trigger name serves all the stamped columns of a table. Adding it again for a second
        // column would be reported as a duplicate, hence the break.
        if (c.stamp) {
            add(t.stampTriggerName(), QStringLiteral("wyzwalacza"));
            break;
        }
    }
}

} // namespace

// ---- versions -------------------------------------------------------------

bool versionLess(const QString &a, const QString &b)
{
    return PorownajWersje(a, b) < 0;
}

// An empty since means from the beginning, and an empty asOf means the newest layout; either one
// counts as present.
bool presentAt(const QString &since, const QString &asOf)
{
    if (since.isEmpty() || asOf.isEmpty())
        return true;
    return !versionLess(asOf, since);
}

// The range is half open: with since 2.0 and until 3.0 a thing is there at 2.0 and gone at 3.0. In
// the newest layout, asked for by an empty asOf, whatever has an until is gone already.
bool presentAt(const QString &since, const QString &until, const QString &asOf)
{
    if (until.isEmpty())
        return presentAt(since, asOf);
    if (asOf.isEmpty())
        return false;
    return presentAt(since, asOf) && versionLess(asOf, until);
}

// ---- definitions ----------------------------------------------------------

QString ColumnDef::typeText(Engine engine) const
{
    switch (kind) {
    case ColumnKind::VarChar: return QStringLiteral("VARCHAR(%1)").arg(size);
    case ColumnKind::Char: return QStringLiteral("CHAR(%1)").arg(size);
    case ColumnKind::SmallInt: return QStringLiteral("SMALLINT");
    case ColumnKind::Integer: return QStringLiteral("INTEGER");
    case ColumnKind::BigInt: return QStringLiteral("BIGINT");
    case ColumnKind::Double: return QStringLiteral("DOUBLE PRECISION");
    case ColumnKind::Numeric: return QStringLiteral("NUMERIC(%1,%2)").arg(size).arg(scale);
    case ColumnKind::Date: return QStringLiteral("DATE");
    case ColumnKind::Time: return QStringLiteral("TIME");
    case ColumnKind::Timestamp: return QStringLiteral("TIMESTAMP");
    case ColumnKind::Memo: return engine == Engine::SQLite ? QStringLiteral("TEXT") : QStringLiteral("BLOB SUB_TYPE TEXT");
    case ColumnKind::Blob: return QStringLiteral("BLOB");
    }
    return {};
}

FieldType ColumnDef::fieldType() const
{
    // Comes before the kind: a column filled from a generator is AutoInc whether it is SMALLINT,
    // INTEGER or BIGINT.
    if (!generator.isEmpty())
        return FieldType::AutoInc;
    switch (kind) {
    case ColumnKind::VarChar: return FieldType::String;
    case ColumnKind::Char: return FieldType::FixedChar;
    case ColumnKind::SmallInt: return FieldType::SmallInt;
    case ColumnKind::Integer: return FieldType::Integer;
    case ColumnKind::BigInt: return FieldType::LargeInt;
    case ColumnKind::Double: return FieldType::Float;
    case ColumnKind::Numeric: return FieldType::BCD;
    case ColumnKind::Date: return FieldType::Date;
    case ColumnKind::Time: return FieldType::Time;
    case ColumnKind::Timestamp: return FieldType::DateTime;
    case ColumnKind::Memo: return FieldType::Memo;
    case ColumnKind::Blob: return FieldType::Blob;
    }
    return FieldType::Unknown;
}

bool ColumnDef::isText() const
{
    return kind == ColumnKind::VarChar || kind == ColumnKind::Char || kind == ColumnKind::Memo;
}

bool ColumnDef::isInteger() const
{
    return kind == ColumnKind::SmallInt || kind == ColumnKind::Integer || kind == ColumnKind::BigInt;
}

int TableDef::columnIndex(const QString &name) const
{
    const QString n = name.toUpper();
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).name == n)
            return i;
    return -1;
}

// Gives null for an unknown name. The pointer leads into this table's columns, so it holds only
// while the table lives and its columns are not changed.
const ColumnDef *TableDef::column(const QString &name) const
{
    const int i = columnIndex(name);
    return i < 0 ? nullptr : &columns.at(i);
}

QStringList TableDef::columnNames() const
{
    QStringList out;
    for (const ColumnDef &c : columns)
        out << c.name;
    return out;
}

// The pointers have the same limits as the one column gives. They follow the order of the columns,
// by which tableDdl numbers the SQLite triggers.
QList<const ColumnDef *> TableDef::generatorColumns() const
{
    QList<const ColumnDef *> out;
    for (const ColumnDef &c : columns)
        if (!c.generator.isEmpty())
            out << &c;
    return out;
}

QString TableDef::generatorTriggerName() const
{
    // A table KLIENT without a trigger name in the catalogue gets KLIENT_BI, and its buffer copy
    // BUF_KLIENT_BI by the same rule.
    return generatorTrigger.isEmpty() ? name + QStringLiteral("_BI") : generatorTrigger;
}

QString TableDef::stampTriggerName() const
{
    return name + QStringLiteral("_STAMP");
}

// ---- derived tables -------------------------------------------------------

TableDef bufferCopy(const TableDef &table)
{
    // Starts from a whole copy, so defaults, version bounds and stamps carry over, and then
    // renames what must be unique in the database. buffer is set to None, so the copy does not ask
    // for a copy of its own.
    TableDef b = table;
    b.name = bufferPrefix() + table.name;
    b.bufferOf = table.name;
    b.buffer = BufferCopy::None;
    if (!table.paradoxFile.isEmpty())
        b.paradoxFile = bufferPrefix() + table.paradoxFile;
    // The prefix is added only to a name that was given; an empty one has to stay empty, so that
    // generatorTriggerName derives it from the new table name.
    if (!table.generatorTrigger.isEmpty())
        b.generatorTrigger = bufferPrefix() + table.generatorTrigger;

    const bool first = table.buffer == BufferCopy::IdFirst;
    // The column has no since and no until, so tableAsOf keeps it in the copy at whatever version
    // is asked for.
    ColumnDef id;
    id.name = QStringLiteral("BUF_ID");
    id.kind = ColumnKind::Integer;
    id.notNull = true;
    if (first)
        b.columns.prepend(id);
    else
        b.columns.append(id);

    QStringList generated;
    for (ColumnDef &c : b.columns) {
        if (c.generator.isEmpty())
            continue;
        generated << c.name;
        // GEN_KLIENT becomes GEN_BUF_KLIENT, while NUMERATOR becomes BUF_NUMERATOR. The copy thus
        // counts on its own and uses up no numbers of the main table.
        c.generator = c.generator.startsWith(QLatin1String("GEN_"))
            ? QStringLiteral("GEN_BUF_") + c.generator.mid(4)
            : bufferPrefix() + c.generator;
    }
    auto withId = [first](QStringList cols) {
        if (first)
            cols.prepend(QStringLiteral("BUF_ID"));
        else
            cols.append(QStringLiteral("BUF_ID"));
        return cols;
    };
    if (!b.primaryKey.isEmpty()) {
        QStringList sortedKey = b.primaryKey, sortedGen = generated;
        sortedKey.sort();
        sortedGen.sort();
        // Sorted lists are compared, so the order of the columns does not matter. A key made of
        // just the generated columns stays as it is, since the copy's own generators fill it.
        // Another key gets BUF_ID, so that the same row can be held under several values of it:
        // NR, POZ becomes NR, POZ, BUF_ID, or BUF_ID, NR, POZ with IdFirst.
        if (sortedKey != sortedGen)
            b.primaryKey = withId(b.primaryKey);
        b.primaryKeyName = bufferPrefix() + table.primaryKeyName;
    }
    // Indexes marked nobuffer go first and the rest are renamed. A unique index gets BUF_ID for
    // the same reason as the key; for the others a new name is enough, as they forbid no repeated
    // values.
    b.indexes.removeIf([](const IndexDef &ix) { return !ix.inBuffer; });
    for (IndexDef &ix : b.indexes) {
        ix.name = bufferPrefix() + ix.name;
        if (ix.unique)
            ix.columns = withId(ix.columns);
    }
    return b;
}

TableDef tableAsOf(const TableDef &table, const QString &asOf)
{
    TableDef t = table;
    t.columns.clear();
    for (const ColumnDef &c : table.columns)
        if (presentAt(c.since, c.until, asOf))
            t.columns << c;
    // Asks t which columns are left, so it may be used only after the columns have been cut to the
    // version. The order of the names in the key or index is kept.
    auto present = [&t](const QStringList &cols) {
        QStringList out;
        for (const QString &c : cols)
            if (t.columnIndex(c) >= 0)
                out << c;
        return out;
    };
    t.primaryKey = present(table.primaryKey);
    t.indexes.clear();
    for (IndexDef ix : table.indexes) {
        if (!presentAt(ix.since, ix.until, asOf))
            continue;
        // An index on A and B becomes an index on A at a version without B. One with no column
        // left is dropped, since CREATE INDEX needs at least one.
        ix.columns = present(ix.columns);
        if (!ix.columns.isEmpty())
            t.indexes << ix;
    }
    return t;
}

// ---- catalogue ------------------------------------------------------------

Catalogue Catalogue::parse(const QString &text, const QString &source)
{
    Catalogue c;
    c.load(text, source);
    return c;
}

namespace {

// Reads one catalogue text line by line: the state between lines (the table,
// view or trigger block being read) and one step per kind of line.
class CatalogueReader {
public:
    // The tables and the source name are held by reference: both must outlive the reader, and the
    // list of tables must not change while it reads.
    CatalogueReader(const QList<TableDef> &tables, const QList<ViewDef> &views, const QList<TriggerDef> &triggers,
                    const QString &source)
        : m_tables(tables), m_source(source)
    {
        // Names already used by the tables read so far, for the duplicate checks.
        for (const TableDef &t : tables) {
            collectNames(t, m_objects, source, 0);
            // The list holds main tables without their buffer copies, so the names of the copies
            // are derived again to take part in the duplicate checks.
            if (t.buffer != BufferCopy::None)
                collectNames(bufferCopy(t), m_objects, source, 0);
        }
        for (const ViewDef &v : views)
            m_objects.insert(v.name, QStringLiteral("widoku"));
        for (const TriggerDef &w : triggers)
            m_objects.insert(w.name, QStringLiteral("wyzwalacza"));
    }

    void line(const QString &raw, int lineNo)
    {
        // Inside a view or trigger the line is passed on before comments are cut and blanks
        // trimmed: a # or an empty line there is part of the SQL text.
        if (m_view) {
            viewLine(raw, lineNo);
            return;
        }
        const QString line = withoutComment(raw).trimmed();
        if (line.isEmpty())
            return;
        if (!m_table)
            blockStart(line, lineNo);
        else
            tableLine(line, lineNo);
    }

    // The checks of the whole text once it is read.
    void finish(int lineCount)
    {
        // A block still open here was never closed by its end. The buffer names are checked after
        // that, when all the tables of the text are known, because a clash can lie between tables
        // in either order.
        if (m_table)
            fail(m_source, m_tableLine, QStringLiteral("tabela %1 nie jest zamknięta słowem \"end\"").arg(m_table->name));
        if (m_view)
            fail(m_source, lineCount, QStringLiteral("widok %1 nie jest zamknięty słowem \"end\"").arg(m_view->name));
        checkBufferNames();
    }

    // What was read is kept here, apart from the catalogue, until load takes it over.
    QList<TableDef> newTables;
    QList<ViewDef> newViews;
    QList<TriggerDef> newTriggers;

private:
    // A line of a view or trigger block: its text for one storage or both,
    // or the block's end.
    void viewLine(const QString &raw, int lineNo)
    {
        const QString t = raw.trimmed();
        // The block ends at an "end" of its own at the line's start; an
        // indented one belongs to the text (a trigger's BEGIN ... END).
        if (t.compare(QLatin1String("end"), Qt::CaseInsensitive) == 0 && !raw.at(0).isSpace()) {
            viewEnd(lineNo);
            return;
        }
        // A marker holds until the next marker or the end of the block, and lines before the first
        // one go to both storages. So a block may begin with a shared text and go on with a
        // different ending for SQLite and for Firebird.
        if (t.compare(QLatin1String("@sqlite"), Qt::CaseInsensitive) == 0) {
            m_viewPart = OnlySqlite;
            return;
        }
        if (t.compare(QLatin1String("@firebird"), Qt::CaseInsensitive) == 0) {
            m_viewPart = OnlyFirebird;
            return;
        }
        if (m_viewPart != OnlyFirebird)
            m_view->sqlite += raw + QLatin1Char('\n');
        if (m_viewPart != OnlySqlite)
            m_view->firebird += raw + QLatin1Char('\n');
    }

    void viewEnd(int lineNo)
    {
        m_view->sqlite = m_view->sqlite.trimmed();
        m_view->firebird = m_view->firebird.trimmed();
        // A table name in m_triggerTable is what tells a trigger's block from a view's. It is
        // cleared at the trigger's end, or the next view would be stored as a trigger. A trigger
        // may have a text for one storage alone; triggerDdl then gives no statement for the other.
        if (!m_triggerTable.isEmpty()) {
            if (m_view->sqlite.isEmpty() && m_view->firebird.isEmpty())
                fail(m_source, lineNo, QStringLiteral("wyzwalacz %1 nie ma treści").arg(m_view->name));
            newTriggers << TriggerDef{m_view->name, m_triggerTable, m_view->since, m_view->sqlite, m_view->firebird,
                                      m_view->until};
            m_triggerTable.clear();
            m_view.reset();
            return;
        }
        // A view needs a text for both storages, because viewDdl puts it after CREATE VIEW without
        // asking whether there is one.
        if (m_view->sqlite.isEmpty() || m_view->firebird.isEmpty())
            fail(m_source, lineNo, QStringLiteral("widok %1 nie ma treści dla obu baz").arg(m_view->name));
        newViews << *m_view;
        m_view.reset();
    }

    // Outside a block: "table", "view" or "trigger" begins one.
    void blockStart(const QString &line, int lineNo)
    {
        static const QRegularExpression tableRe(QStringLiteral("^table\\s+(\\S+)(.*)$"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression viewRe(QStringLiteral("^view\\s+(\\S+)(.*)$"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression triggerRe(QStringLiteral("^trigger\\s+(\\S+)\\s+on\\s+(\\S+)(.*)$"),
                                                  QRegularExpression::CaseInsensitiveOption);
        if (auto m = tableRe.match(line); m.hasMatch()) {
            tableStart(m.captured(1), m.captured(2), lineNo);
            return;
        }
        const auto mw = triggerRe.match(line);
        // Which pattern matched is passed along, because the groups differ: a trigger has its
        // table in group 2 and its options in group 3, a view has its options in group 2.
        if (auto m = mw.hasMatch() ? mw : viewRe.match(line); m.hasMatch()) {
            viewStart(m, mw.hasMatch(), lineNo);
            return;
        }
        fail(m_source, lineNo, QStringLiteral("oczekiwano \"table\", \"view\" lub \"trigger\", jest \"%1\"").arg(line));
    }

    void tableStart(const QString &name, const QString &options, int lineNo)
    {
        TableDef t;
        t.name = name.toUpper();
        checkName(t.name, QStringLiteral("tabeli"), m_source, lineNo);
        const QStringList opts = tokens(options, m_source, lineNo);
        for (int i = 0; i < opts.size(); ++i) {
            const QString o = opts.at(i).toLower();
            // Takes the word after the option and moves i onto it, so the loop goes on behind the
            // value. An option at the end of the line has no such word and is an error.
            auto next = [&]() -> QString {
                if (i + 1 >= opts.size())
                    fail(m_source, lineNo, QStringLiteral("brak wartości po \"%1\"").arg(o));
                return unquoted(opts.at(++i));
            };
            if (o == QLatin1String("since")) {
                t.since = next();
                if (!isVersion(t.since))
                    fail(m_source, lineNo, QStringLiteral("niepoprawna wersja \"%1\"").arg(t.since));
            } else if (o == QLatin1String("until")) {
                t.until = next();
                if (!isVersion(t.until))
                    fail(m_source, lineNo, QStringLiteral("niepoprawna wersja \"%1\"").arg(t.until));
            } else if (o == QLatin1String("paradox")) {
                t.paradoxFile = next();
            } else if (o == QLatin1String("trigger")) {
                t.generatorTrigger = next().toUpper();
            } else if (o == QLatin1String("buffer")) {
                // The word after buffer may be left out: "buffer" and "buffer last" both put
                // BUF_ID at the end. A word other than first or last is not consumed, and the next
                // turn of the loop reads it as an option.
                t.buffer = BufferCopy::IdLast;
                if (i + 1 < opts.size()) {
                    const QString w = opts.at(i + 1).toLower();
                    if (w == QLatin1String("first")) {
                        t.buffer = BufferCopy::IdFirst;
                        ++i;
                    } else if (w == QLatin1String("last")) {
                        ++i;
                    }
                }
            } else {
                fail(m_source, lineNo, QStringLiteral("nieznana opcja tabeli \"%1\"").arg(opts.at(i)));
            }
        }
        // A primary key line with a name of its own replaces this one. With the prefix, a table
        // name of more than 28 characters passes the limit of 31, so such a table with a key has
        // to name it.
        t.primaryKeyName = QStringLiteral("PK_") + t.name;
        // From here on line sends what follows to tableLine, until end clears m_table. The line
        // number is kept for errors found only at the end of the block.
        m_table = t;
        m_tableLine = lineNo;
    }

    // A view's or (`wyzwalacz`) a trigger's first line: its name, versions and, for a trigger, its table.
    void viewStart(const QRegularExpressionMatch &m, bool wyzwalacz, int lineNo)
    {
        ViewDef v;
        v.name = m.captured(1).toUpper();
        checkName(v.name, wyzwalacz ? QStringLiteral("wyzwalacza") : QStringLiteral("widoku"), m_source, lineNo);
        const QStringList opts = tokens(m.captured(wyzwalacz ? 3 : 2), m_source, lineNo);
        for (int i = 0; i < opts.size(); ++i) {
            // since or until as the last word has no value; it fails this condition and is
            // reported below as an unknown option.
            if (opts.at(i).toLower() == QLatin1String("since") && i + 1 < opts.size()) {
                v.since = opts.at(++i);
                if (!isVersion(v.since))
                    fail(m_source, lineNo, QStringLiteral("niepoprawna wersja \"%1\"").arg(v.since));
            } else if (opts.at(i).toLower() == QLatin1String("until") && i + 1 < opts.size()) {
                v.until = opts.at(++i);
                if (!isVersion(v.until))
                    fail(m_source, lineNo, QStringLiteral("niepoprawna wersja \"%1\"").arg(v.until));
            } else {
                fail(m_source, lineNo, QStringLiteral("nieznana opcja widoku \"%1\"").arg(opts.at(i)));
            }
        }
        // A view or trigger takes its name at its first line, while a table enters its names at
        // its end. Either way the later of two equal names is the one reported.
        if (m_objects.contains(v.name))
            fail(m_source, lineNo, QStringLiteral("nazwa %1 jest już użyta (%2)").arg(v.name, m_objects.value(v.name)));
        m_objects.insert(v.name, wyzwalacz ? QStringLiteral("wyzwalacza") : QStringLiteral("widoku"));
        if (wyzwalacz) {
            m_triggerTable = m.captured(2).toUpper();
            // The trigger's table must stand before it in this text or be among the tables the
            // reader was given; a table further down is not known yet.
            const auto tej = [&](const TableDef &t) { return t.name == m_triggerTable; };
            const bool znana = std::any_of(newTables.cbegin(), newTables.cend(), tej)
                || std::any_of(m_tables.cbegin(), m_tables.cend(), tej);
            if (!znana)
                fail(m_source, lineNo, QStringLiteral("wyzwalacz %1: nieznana tabela %2").arg(v.name, m_triggerTable));
        }
        m_view = v;
        m_viewPart = Both;
    }

    // Inside a table: its end, its primary key, an index or a column.
    void tableLine(const QString &line, int lineNo)
    {
        // The other kinds of line are tried before a column, so a line that fits none of them is
        // read as a column and refused there. The name of the key is optional: "primary key PK_X
        // (A, B)" and "primary key (A, B)" both match.
        static const QRegularExpression pkRe(QStringLiteral("^primary\\s+key\\s*(\\S*?)\\s*\\(([^)]*)\\)\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression ixRe(QStringLiteral("^(unique\\s+)?index\\s+(\\S+)\\s*\\(([^)]*)\\)(.*)$"),
                                             QRegularExpression::CaseInsensitiveOption);
        if (line.compare(QLatin1String("end"), Qt::CaseInsensitive) == 0) {
            validateTable(*m_table, m_source, m_tableLine);
            collectNames(*m_table, m_objects, m_source, m_tableLine);
            // The copy is derived just for this check and is not stored. A name of it that is too
            // long or already taken is thus reported at the table's first line, and not when the
            // DDL is run.
            if (m_table->buffer != BufferCopy::None)
                collectNames(bufferCopy(*m_table), m_objects, m_source, m_tableLine);
            newTables << *m_table;
            m_table.reset();
            return;
        }
        if (auto m = pkRe.match(line); m.hasMatch()) {
            if (!m_table->primaryKey.isEmpty())
                fail(m_source, lineNo, QStringLiteral("tabela %1 ma już klucz główny").arg(m_table->name));
            if (!m.captured(1).isEmpty())
                m_table->primaryKeyName = m.captured(1).toUpper();
            m_table->primaryKey = columnList(m.captured(2), m_source, lineNo);
            return;
        }
        if (auto m = ixRe.match(line); m.hasMatch()) {
            m_table->indexes << index(m, lineNo);
            return;
        }
        m_table->columns << column(line, lineNo);
    }

    IndexDef index(const QRegularExpressionMatch &m, int lineNo) const
    {
        IndexDef ix;
        ix.unique = !m.captured(1).isEmpty();
        ix.name = m.captured(2).toUpper();
        ix.columns = columnList(m.captured(3), m_source, lineNo);
        const QStringList opts = tokens(m.captured(4), m_source, lineNo);
        for (int i = 0; i < opts.size(); ++i) {
            if (opts.at(i).toLower() == QLatin1String("since") && i + 1 < opts.size()) {
                ix.since = opts.at(++i);
                if (!isVersion(ix.since))
                    fail(m_source, lineNo, QStringLiteral("niepoprawna wersja \"%1\"").arg(ix.since));
            } else if (opts.at(i).toLower() == QLatin1String("until") && i + 1 < opts.size()) {
                ix.until = opts.at(++i);
                if (!isVersion(ix.until))
                    fail(m_source, lineNo, QStringLiteral("niepoprawna wersja \"%1\"").arg(ix.until));
            } else if (opts.at(i).toLower() == QLatin1String("nobuffer")) {
                // bufferCopy leaves such an index out of the buffer copy; the main table keeps it.
                ix.inBuffer = false;
            } else {
                fail(m_source, lineNo, QStringLiteral("nieznana opcja indeksu \"%1\"").arg(opts.at(i)));
            }
        }
        return ix;
    }

    ColumnDef column(const QString &line, int lineNo) const
    {
        static const QRegularExpression colRe(QStringLiteral("^(\\S+)\\s+(.*)$"));
        const auto m = colRe.match(line);
        if (!m.hasMatch())
            fail(m_source, lineNo, QStringLiteral("niezrozumiały wiersz \"%1\"").arg(line));
        ColumnDef col;
        col.name = m.captured(1).toUpper();
        checkName(col.name, QStringLiteral("kolumny"), m_source, lineNo);
        const QString rest = m.captured(2);
        const auto type = matchType(rest);
        if (!type)
            fail(m_source, lineNo, QStringLiteral("nieznany typ kolumny %1: \"%2\"").arg(col.name, rest));
        col.kind = type->kind;
        col.size = type->size;
        col.scale = type->scale;
        if ((col.kind == ColumnKind::VarChar || col.kind == ColumnKind::Char) && col.size <= 0)
            fail(m_source, lineNo, QStringLiteral("kolumna %1 musi mieć długość większą od zera").arg(col.name));
        // Firebird 3 keeps at most 18 digits in a NUMERIC. The scale is counted among them, so
        // NUMERIC(4,4) passes and NUMERIC(4,5) is refused.
        if (col.kind == ColumnKind::Numeric && (col.size < 1 || col.size > 18 || col.scale > col.size))
            fail(m_source, lineNo, QStringLiteral("niepoprawna precyzja kolumny %1").arg(col.name));
        // The kind must be set before the options are read, because generator and stamp check it.
        // The type's length shows where the options start.
        columnOptions(col, tokens(rest.mid(type->length), m_source, lineNo), lineNo);
        return col;
    }

    void columnOptions(ColumnDef &col, const QStringList &opts, int lineNo) const
    {
        for (int i = 0; i < opts.size(); ++i) {
            const QString o = opts.at(i).toLower();
            auto next = [&]() -> QString {
                if (i + 1 >= opts.size())
                    fail(m_source, lineNo, QStringLiteral("brak wartości po \"%1\"").arg(o));
                return opts.at(++i);
            };
            // not is taken only together with null behind it; alone it ends as an unknown option.
            if (o == QLatin1String("not") && i + 1 < opts.size() && opts.at(i + 1).toLower() == QLatin1String("null")) {
                col.notNull = true;
                ++i;
            } else if (o == QLatin1String("default")) {
                // Kept with its quotes, since columnDdl writes it after DEFAULT as it stands. It
                // is a single token: 'a b' fits, while an expression with blanks outside quotes
                // would leave its second word to be read as an option.
                col.defaultValue = next();
            } else if (o == QLatin1String("since")) {
                col.since = next();
                if (!isVersion(col.since))
                    fail(m_source, lineNo, QStringLiteral("niepoprawna wersja \"%1\"").arg(col.since));
            } else if (o == QLatin1String("until")) {
                col.until = next();
                if (!isVersion(col.until))
                    fail(m_source, lineNo, QStringLiteral("niepoprawna wersja \"%1\"").arg(col.until));
            } else if (o == QLatin1String("generator")) {
                col.generator = next().toUpper();
                checkName(col.generator, QStringLiteral("generatora"), m_source, lineNo);
                if (!col.isInteger())
                    fail(m_source, lineNo, QStringLiteral("kolumna %1 wypełniana z generatora musi być liczbą całkowitą").arg(col.name));
            } else if (o == QLatin1String("paradox")) {
                col.paradoxName = unquoted(next());
            } else if (o == QLatin1String("stamp")) {
                if (col.kind != ColumnKind::Date)
                    fail(m_source, lineNo, QStringLiteral("kolumna %1 ze znacznikiem daty musi być typu DATE").arg(col.name));
                col.stamp = true;
            } else {
                fail(m_source, lineNo, QStringLiteral("nieznana opcja kolumny \"%1\"").arg(opts.at(i)));
            }
        }
    }

    // A table of its own may bear the buffer prefix (the buffer's workstation
    // list) only when it is no buffer copy: neither of a table with "buffer"
    // nor one itself.
    void checkBufferNames() const
    {
        QList<TableDef> wszystkie = m_tables;
        wszystkie << newTables;
        for (const TableDef &t : std::as_const(newTables)) {
            if (!t.name.startsWith(bufferPrefix()))
                continue;
            // BUF_STACJE passes when it has no buffer option itself and no table STACJE has one.
            // Tables loaded earlier count here too, as the main table may come from another text.
            bool kopia = t.buffer != BufferCopy::None;
            for (const TableDef &g : std::as_const(wszystkie))
                kopia = kopia || (g.buffer != BufferCopy::None && bufferPrefix() + g.name == t.name);
            if (kopia)
                fail(m_source, 0, QStringLiteral("tabele %1 wyprowadza się z tabeli głównej opcją \"buffer\"").arg(t.name));
        }
        // The same clash from the other side: a new table with a buffer, whose copy would bear the
        // name of a table that is already described.
        for (const TableDef &t : std::as_const(newTables))
            for (const TableDef &g : std::as_const(wszystkie))
                if (t.buffer != BufferCopy::None && g.name == bufferPrefix() + t.name)
                    fail(m_source, 0, QStringLiteral("tabele %1 wyprowadza się z tabeli głównej opcją \"buffer\"").arg(g.name));
    }

    // The tables the catalogue held before this text; those of the text itself are in newTables,
    // so a search through all of them has to look in both.
    const QList<TableDef> &m_tables;
    const QString &m_source;
    QHash<QString, QString> m_objects;
    std::optional<TableDef> m_table;
    std::optional<ViewDef> m_view;
    // A trigger block is read as a view's is; this names its table.
    QString m_triggerTable;
    int m_tableLine = 0;
    enum { Both, OnlySqlite, OnlyFirebird } m_viewPart = Both;
};

} // namespace

void Catalogue::load(const QString &text, const QString &source)
{
    CatalogueReader reader(m_tables, m_views, m_triggers, source);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int li = 0; li < lines.size(); ++li) {
        QString raw = lines.at(li);
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        reader.line(raw, li + 1);
    }
    // Nothing is added to the catalogue before finish has passed. A text with an error throws here
    // or earlier and leaves the catalogue as it was.
    reader.finish(int(lines.size()));
    m_tables << reader.newTables;
    m_views << reader.newViews;
    m_triggers << reader.newTriggers;
}

// Gives null for an unknown table. The pointer leads into m_tables, and a later load may move
// them, so it must not be kept across one. A derived buffer copy is not found here; tableAt builds
// it.
const TableDef *Catalogue::find(const QString &anyName) const
{
    const QString n = normalisedName(anyName);
    for (const TableDef &t : m_tables)
        if (t.name == n)
            return &t;
    return nullptr;
}

QList<TableDef> Catalogue::layout(const QString &asOf) const
{
    QList<TableDef> out;
    for (const TableDef &t : m_tables) {
        if (!presentAt(t.since, t.until, asOf))
            continue;
        // A table is followed at once by its copy. The copy is made from the whole table and cut
        // afterwards to the same version, so it has the columns the table has at that version and
        // BUF_ID.
        out << tableAsOf(t, asOf);
        if (t.buffer != BufferCopy::None)
            out << tableAsOf(bufferCopy(t), asOf);
    }
    return out;
}

std::optional<TableDef> Catalogue::tableAt(const QString &anyName, const QString &asOf) const
{
    const QString n = normalisedName(anyName);
    const TableDef *main = find(n);
    bool buffer = false;
    // BUF_KLIENT is first looked for as a table of its own. Only when there is none is the prefix
    // cut off and KLIENT asked for, and that counts only if KLIENT has a buffer copy; otherwise
    // the name is unknown.
    if (!main && n.startsWith(bufferPrefix())) {
        main = find(n.mid(bufferPrefix().size()));
        buffer = main && main->buffer != BufferCopy::None;
        if (!buffer)
            main = nullptr;
    }
    // The copy has no versions of its own to ask about: it exists exactly when its main table
    // does.
    if (!main || !presentAt(main->since, main->until, asOf))
        return std::nullopt;
    return tableAsOf(buffer ? bufferCopy(*main) : *main, asOf);
}

QList<ViewDef> Catalogue::viewsAt(const QString &asOf) const
{
    QList<ViewDef> out;
    for (const ViewDef &v : m_views)
        if (presentAt(v.since, v.until, asOf))
            out << v;
    return out;
}

QList<TriggerDef> Catalogue::triggersAt(const QString &asOf) const
{
    QList<TriggerDef> out;
    // The trigger's own range is not enough: at a version without its table it is left out too,
    // since CREATE TRIGGER would name a table that does not exist.
    for (const TriggerDef &w : m_triggers)
        if (presentAt(w.since, w.until, asOf) && tableAt(w.table, asOf))
            out << w;
    return out;
}

QStringList Catalogue::generators(const QString &asOf) const
{
    QStringList out;
    // Two columns may draw their numbers from one generator, which must still be created once. The
    // layout holds the buffer copies as well, so their generators are in the list.
    for (const TableDef &t : layout(asOf))
        for (const ColumnDef *c : t.generatorColumns())
            if (!out.contains(c->generator))
                out << c->generator;
    return out;
}

// ---- DDL ------------------------------------------------------------------

QString generatorTableDdl()
{
    // Takes the place of Firebird's sequences on SQLite, with one row for a generator. The key on
    // NAME is what lets the triggers' INSERT OR IGNORE pass over a row that is already there.
    return QStringLiteral("CREATE TABLE GEN_VALUES (NAME VARCHAR(63) NOT NULL PRIMARY KEY, VAL BIGINT NOT NULL)");
}

QStringList generatorDdl(const QString &generator, Engine engine)
{
    const QString g = generator.toUpper();
    if (engine == Engine::Firebird)
        return {QStringLiteral("CREATE SEQUENCE %1").arg(g)};
    // VAL is the last number given out. The trigger adds 1 before it reads the value, so from 0
    // the first key is 1.
    return {QStringLiteral("INSERT INTO GEN_VALUES (NAME, VAL) VALUES ('%1', 0)").arg(g)};
}

namespace {

QString columnDdl(const TableDef &t, const ColumnDef &c, Engine engine, const DdlOptions &o)
{
    const bool sqlite = engine == Engine::SQLite;
    QString s = QStringLiteral("    ") + c.name + QLatin1Char(' ');
    // On SQLite a generator column is a plain "INT": not a rowid alias and
    // nullable, so an insert can leave it NULL for the trigger to fill.
    s += sqlite && !c.generator.isEmpty() ? QStringLiteral("INT") : c.typeText(sqlite ? Engine::SQLite : Engine::Firebird);
    // Columns of the key are NOT NULL without the catalogue saying so. On SQLite a generator
    // column is excepted even in the key, because the row is stored without its number before the
    // trigger fills it in.
    const bool inKey = t.primaryKey.contains(c.name);
    const bool notNull = sqlite ? (c.notNull || inKey) && c.generator.isEmpty() : c.notNull || inKey;
    if (sqlite) {
        // isText covers a memo as well, so on SQLite a memo gets the collation too, while the
        // Firebird branch gives it to VARCHAR and CHAR alone.
        if (c.isText() && !o.sqliteCollation.isEmpty())
            s += QStringLiteral(" COLLATE ") + o.sqliteCollation;
        if (!c.defaultValue.isEmpty())
            s += QStringLiteral(" DEFAULT ") + c.defaultValue;
        if (notNull)
            s += QStringLiteral(" NOT NULL");
    } else {
        if (!c.defaultValue.isEmpty())
            s += QStringLiteral(" DEFAULT ") + c.defaultValue;
        if (notNull)
            s += QStringLiteral(" NOT NULL");
        // Firebird's grammar wants COLLATE after DEFAULT and NOT NULL, which is why it comes last
        // here and first in the SQLite branch.
        if ((c.kind == ColumnKind::VarChar || c.kind == ColumnKind::Char) && !o.firebirdCollation.isEmpty())
            s += QStringLiteral(" COLLATE ") + o.firebirdCollation;
    }
    return s;
}

} // namespace

QStringList tableDdl(const TableDef &t, Engine engine, const DdlOptions &options)
{
    QStringList out;
    QStringList parts;
    for (const ColumnDef &c : t.columns)
        parts << columnDdl(t, c, engine, options);
    if (!t.primaryKey.isEmpty())
        parts << QStringLiteral("    CONSTRAINT %1 PRIMARY KEY (%2)").arg(t.primaryKeyName, t.primaryKey.join(QStringLiteral(", ")));
    out << QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(t.name, parts.join(QStringLiteral(",\n")));

    for (const IndexDef &ix : t.indexes)
        out << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                   .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), ix.name, t.name,
                        ix.columns.join(QStringLiteral(", ")));

    const QList<const ColumnDef *> gens = t.generatorColumns();
    QList<const ColumnDef *> stamps;
    for (const ColumnDef &c : t.columns)
        if (c.stamp)
            stamps << &c;

    if (engine == Engine::Firebird) {
        if (!gens.isEmpty()) {
            QString body;
            // NULL and 0 both ask for a number; another value is kept as given. The trigger runs
            // before the insert, so it can still change NEW and the row is stored complete.
            for (const ColumnDef *c : gens)
                body += QStringLiteral("    IF (NEW.%1 IS NULL OR NEW.%1 = 0) THEN NEW.%1 = GEN_ID(%2, 1);\n").arg(c->name, c->generator);
            out << QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE BEFORE INSERT POSITION 0 AS\nBEGIN\n%3END")
                       .arg(t.generatorTriggerName(), t.name, body);
        }
        if (!stamps.isEmpty()) {
            QString body;
            // Whatever date the statement gives is replaced by the current one. POSITION 1 places
            // this trigger after the generator's, which has POSITION 0.
            for (const ColumnDef *c : stamps)
                body += QStringLiteral("    NEW.%1 = CURRENT_DATE;\n").arg(c->name);
            out << QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE BEFORE INSERT OR UPDATE POSITION 1 AS\nBEGIN\n%3END")
                       .arg(t.stampTriggerName(), t.name, body);
        }
        return out;
    }

    // SQLite: the row is completed right after the insert, located by its rowid.
    // On both storages a key given as 0 counts as not given: the Firebird
    // client sends 0 for a NULL bound to a column that may not be NULL.
    for (int i = 0; i < gens.size(); ++i) {
        const ColumnDef *c = gens.at(i);
        // SQLite gets one trigger for each generator column. The first bears the table's trigger
        // name and the next ones a number from 2: KLIENT_BI, then KLIENT_BI2.
        const QString name = i == 0 ? t.generatorTriggerName() : t.generatorTriggerName() + QString::number(i + 1);
        // INSERT OR IGNORE makes the generator's row where it is lacking, so that the UPDATE after
        // it has something to raise. With VAL at 41 it becomes 42 and the new row gets 42. The row
        // has to be found by its rowid, because its key is still NULL or 0 at that moment.
        out << QStringLiteral(
                   "CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN NEW.%3 IS NULL OR NEW.%3 = 0\nBEGIN\n"
                   "    INSERT OR IGNORE INTO GEN_VALUES (NAME, VAL) VALUES ('%4', 0);\n"
                   "    UPDATE GEN_VALUES SET VAL = VAL + 1 WHERE NAME = '%4';\n"
                   "    UPDATE %2 SET %3 = (SELECT VAL FROM GEN_VALUES WHERE NAME = '%4') WHERE rowid = NEW.rowid;\n"
                   "END")
                   .arg(name, t.name, c->name, c->generator);
    }
    if (!stamps.isEmpty()) {
        QStringList sets, differs;
        for (const ColumnDef *c : stamps) {
            sets << QStringLiteral("%1 = date('now', 'localtime')").arg(c->name);
            // IS NOT treats NULL as a value, so a row without a date counts as different. With <>
            // the comparison would give NULL and the trigger would leave that row unstamped.
            differs << QStringLiteral("NEW.%1 IS NOT date('now', 'localtime')").arg(c->name);
        }
        const QString set = sets.join(QStringLiteral(", "));
        out << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW\nBEGIN\n"
                              "    UPDATE %2 SET %3 WHERE rowid = NEW.rowid;\nEND")
                   .arg(t.stampTriggerName(), t.name, set);
        // The condition stops the trigger's own update from starting it again.
        out << QStringLiteral("CREATE TRIGGER %1_U AFTER UPDATE ON %2 FOR EACH ROW WHEN %4\nBEGIN\n"
                              "    UPDATE %2 SET %3 WHERE rowid = NEW.rowid;\nEND")
                   .arg(t.stampTriggerName(), t.name, set, differs.join(QStringLiteral(" OR ")));
    }
    return out;
}

QStringList viewDdl(const ViewDef &view, Engine engine)
{
    // The catalogue holds just the view's SELECT, so the CREATE VIEW line is added here.
    return {QStringLiteral("CREATE VIEW %1 AS\n%2").arg(view.name, engine == Engine::SQLite ? view.sqlite : view.firebird)};
}

QStringList triggerDdl(const TriggerDef &trigger, Engine engine)
{
    // Unlike a view's, this text is a whole CREATE TRIGGER statement and is passed on unchanged.
    // An empty one means that the storage has no such trigger, and the list stays empty.
    const QString tekst = engine == Engine::SQLite ? trigger.sqlite : trigger.firebird;
    return tekst.isEmpty() ? QStringList() : QStringList{tekst};
}

QStringList catalogueDdl(const Catalogue &catalogue, Engine engine, const QString &asOf, const DdlOptions &options)
{
    // GEN_VALUES must exist before the INSERTs that fill it, the sequences before the triggers
    // that use them, and the tables before the views and triggers on them. Views keep the order of
    // the catalogue: on Firebird one that reads another view has to be listed after it.
    QStringList out;
    if (engine == Engine::SQLite)
        out << generatorTableDdl();
    for (const QString &g : catalogue.generators(asOf))
        out << generatorDdl(g, engine);
    for (const TableDef &t : catalogue.layout(asOf))
        out << tableDdl(t, engine, options);
    for (const ViewDef &v : catalogue.viewsAt(asOf))
        out << viewDdl(v, engine);
    for (const TriggerDef &w : catalogue.triggersAt(asOf))
        out << triggerDdl(w, engine);
    return out;
}

// ---- CSV ------------------------------------------------------------------

CsvData readCsv(const QString &text, const QString &source)
{
    // Goes through the text character by character. Outside quotes a semicolon ends a field and
    // CR, LF or CR LF ends a record; the first record is the header.
    const QString src = source.isEmpty() ? QStringLiteral("dane") : source;
    auto error = [&src](int line, const QString &reason) {
        throw EConvertError(QStringLiteral("Błąd w pliku %1, wiersz %2: %3").arg(src).arg(line).arg(reason));
    };

    QList<QList<std::optional<QString>>> records;
    QList<int> starts;
    QList<std::optional<QString>> record;
    QString field;
    bool quoted = false;     // the current field began with a quote
    bool inQuotes = false;   // inside the quotes
    bool fieldStarted = false;
    int line = 1;
    int recordLine = 1;

    qsizetype i = 0;
    // A byte order mark left in place would become part of the first column's name, which no table
    // would then know.
    if (text.startsWith(QChar(0xFEFF)))
        i = 1;
    const qsizetype n = text.size();

    auto endField = [&]() {
        if (quoted)
            record << std::optional<QString>(field.isEmpty() ? QStringLiteral("") : field); // "" is text, not NULL
        else if (field.isEmpty())
            record << std::nullopt;
        else
            record << std::optional<QString>(field);
        field.clear();
        quoted = false;
        fieldStarted = false;
    };
    auto endRecord = [&]() {
        endField();
        // A line with nothing on it separates nothing: skip it.
        if (!(record.size() == 1 && !record.front().has_value())) {
            records << record;
            starts << recordLine;
        }
        record.clear();
    };

    for (; i < n; ++i) {
        const QChar c = text.at(i);
        // Between quotes semicolons and line breaks are text. A doubled quote gives one quote and
        // a single one ends the quoted part.
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                    continue; // CR LF inside a quoted field is kept as LF
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char(';')) {
            endField();
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF is one line end. Taken as two, it would count an extra line and shift the
            // numbers in later messages.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRecord();
            ++line;
            recordLine = line;
            continue;
        }
        if (c == QLatin1Char('"')) {
            // A single blank is enough to start a field, so a quote that follows a blank after the
            // semicolon is refused and not read as the beginning of a quoted field.
            if (fieldStarted || quoted)
                error(line, quoted ? QStringLiteral("po zamykającym cudzysłowie musi być średnik lub koniec wiersza")
                                   : QStringLiteral("cudzysłów wewnątrz pola bez cudzysłowów"));
            quoted = true;
            inQuotes = true;
            fieldStarted = true;
            continue;
        }
        if (quoted)
            error(line, QStringLiteral("po zamykającym cudzysłowie musi być średnik lub koniec wiersza"));
        field += c;
        fieldStarted = true;
    }
    if (inQuotes)
        error(recordLine, QStringLiteral("niezamknięty cudzysłów"));
    // Adds the last record when the text does not end with a line break; after a line break
    // nothing has been started and nothing is added. A semicolon at the very end leaves a field in
    // record, so the empty field behind it still counts.
    if (fieldStarted || quoted || !record.isEmpty())
        endRecord();

    CsvData out;
    out.source = source;
    if (records.isEmpty())
        error(1, QStringLiteral("brak wiersza nagłówka"));
    QSet<QString> seen;
    for (const auto &h : records.front()) {
        const QString name = h.value_or(QString()).trimmed().toUpper();
        if (name.isEmpty())
            error(starts.front(), QStringLiteral("pusta nazwa kolumny w nagłówku"));
        if (seen.contains(name))
            error(starts.front(), QStringLiteral("kolumna %1 występuje w nagłówku dwukrotnie").arg(name));
        seen.insert(name);
        out.header << name;
    }
    // Record 0 is the header. rows and lines grow together, so a row and the line it began on
    // share an index. Equal widths are enforced here, and loadSeed relies on them when it takes
    // fields by the header's positions.
    for (int r = 1; r < records.size(); ++r) {
        if (records.at(r).size() != out.header.size())
            error(starts.at(r), QStringLiteral("wiersz ma %1 pól, a nagłówek %2").arg(records.at(r).size()).arg(out.header.size()));
        out.rows << records.at(r);
        out.lines << starts.at(r);
    }
    return out;
}

QVariant seedValue(const ColumnDef &column, const std::optional<QString> &text, Engine engine)
{
    // Reached only after the NULL case has returned, so there is a text to show. It always throws;
    // its declared result just lets the cases below return it.
    auto bad = [&](const QString &what) -> QVariant {
        throw EConvertError(QStringLiteral("Wartość \"%1\" kolumny %2 %3.").arg(*text, column.name, what));
    };
    const bool sqlite = engine == Engine::SQLite;
    if (!text.has_value()) {
        // A NULL carries the type that a value of the column would have, so a parameter is bound
        // with the same type in row after row. On SQLite dates and times are bound as text, and so
        // are their NULLs.
        switch (column.kind) {
        case ColumnKind::SmallInt:
        case ColumnKind::Integer:
        case ColumnKind::BigInt: return QVariant(QMetaType::fromType<qlonglong>());
        case ColumnKind::Double:
        case ColumnKind::Numeric: return QVariant(QMetaType::fromType<double>());
        case ColumnKind::Date: return sqlite ? QVariant(QMetaType::fromType<QString>()) : QVariant(QMetaType::fromType<QDate>());
        case ColumnKind::Time: return sqlite ? QVariant(QMetaType::fromType<QString>()) : QVariant(QMetaType::fromType<QTime>());
        case ColumnKind::Timestamp:
            return sqlite ? QVariant(QMetaType::fromType<QString>()) : QVariant(QMetaType::fromType<QDateTime>());
        case ColumnKind::Blob: return QVariant(QMetaType::fromType<QByteArray>());
        default: return QVariant(QMetaType::fromType<QString>());
        }
    }
    const QString t = *text;
    switch (column.kind) {
    case ColumnKind::VarChar:
    case ColumnKind::Char:
        if (t.size() > column.size)
            return bad(QStringLiteral("jest dłuższa niż %1 znaków").arg(column.size));
        return t;
    case ColumnKind::Memo: return t;
    case ColumnKind::Blob: return t.toUtf8();
    case ColumnKind::SmallInt:
    case ColumnKind::Integer:
    case ColumnKind::BigInt: {
        bool ok = false;
        const qlonglong v = t.trimmed().toLongLong(&ok);
        const qlonglong limit = column.kind == ColumnKind::SmallInt ? 32767LL
            : column.kind == ColumnKind::Integer                   ? 2147483647LL
                                                                   : std::numeric_limits<qlonglong>::max();
        // The lower bound is one further from zero than the upper: -32768 to 32767 for SMALLINT.
        // Written as -limit - 1 it also gives the smallest BIGINT without overflow. The check is
        // needed because SQLite would store a larger number in the column without complaint.
        if (!ok || v > limit || v < -limit - 1)
            return bad(QStringLiteral("nie jest liczbą całkowitą mieszczącą się w kolumnie"));
        return v;
    }
    case ColumnKind::Double:
    case ColumnKind::Numeric: {
        static const QRegularExpression re(QStringLiteral("^[-+]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][-+]?[0-9]+)?$"));
        const QString s = t.trimmed();
        if (!re.match(s).hasMatch())
            return bad(QStringLiteral("nie jest liczbą (część dziesiętną oddziela kropka)"));
        return s.toDouble();
    }
    case ColumnKind::Date: {
        const QDate d = QDate::fromString(t.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            return bad(QStringLiteral("nie jest datą w postaci RRRR-MM-DD"));
        // A day that is not in the calendar, such as 2023-02-30, has been refused by now. With the
        // year first, the texts kept on SQLite sort in the order of the dates.
        return sqlite ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(d);
    }
    case ColumnKind::Time: {
        // The seconds may be left out: 08:05 fails here, passes the second format and is bound on
        // SQLite as 08:05:00.
        QTime tm = QTime::fromString(t.trimmed(), QStringLiteral("HH:mm:ss"));
        if (!tm.isValid())
            tm = QTime::fromString(t.trimmed(), QStringLiteral("HH:mm"));
        if (!tm.isValid())
            return bad(QStringLiteral("nie jest godziną w postaci GG:MM:SS"));
        return sqlite ? QVariant(tm.toString(QStringLiteral("HH:mm:ss"))) : QVariant(tm);
    }
    case ColumnKind::Timestamp: {
        QString s = t.trimmed();
        // 2024-03-01T08:05 becomes 2024-03-01 08:05, fails the format with seconds and passes the
        // one without; SQLite gets 2024-03-01 08:05:00. A date alone passes neither and is taken
        // in the last attempt as the start of that day.
        s.replace(QLatin1Char('T'), QLatin1Char(' '));
        QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm"));
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
            if (d.isValid())
                dt = d.startOfDay();
        }
        if (!dt.isValid())
            return bad(QStringLiteral("nie jest datą i godziną w postaci RRRR-MM-DD GG:MM:SS"));
        return sqlite ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(dt);
    }
    }
    return bad(QStringLiteral("ma nieobsługiwany typ"));
}

int loadSeed(Database &database, const TableDef &table, const CsvData &data, const QString &source, bool skipMissingColumns)
{
    // Errors name the source given by the caller, else the one the data was read from, else the
    // table.
    const QString src = !source.isEmpty() ? source : !data.source.isEmpty() ? data.source : table.name;
    QList<int> fieldIndex;
    QList<const ColumnDef *> cols;
    for (int i = 0; i < data.header.size(); ++i) {
        const ColumnDef *c = table.column(data.header.at(i));
        if (!c) {
            if (skipMissingColumns)
                continue;
            throw EConvertError(QStringLiteral("Błąd w pliku %1: tabela %2 nie ma kolumny %3.").arg(src, table.name, data.header.at(i)));
        }
        // fieldIndex and cols run side by side. For a header A;X;B and a table without X they hold
        // 0 and 2 with the columns A and B, so the fields of X are passed over in the rows as
        // well.
        fieldIndex << i;
        cols << c;
    }
    // With no column in common there is no INSERT to build, so the rows are left alone and the
    // result is 0.
    if (cols.isEmpty())
        return 0;
    QStringList names, marks;
    for (const ColumnDef *c : cols) {
        names << c->name;
        marks << QStringLiteral("?");
    }
    // One statement serves all the rows, with its parameters in the order of cols. Values are
    // bound and not written into the text, so quotes in the data need no care.
    Statement insert(database, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table.name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    // No transaction is begun or ended here: what becomes of the rows inserted before one that
    // fails is settled by the caller's transaction.
    int count = 0;
    for (int r = 0; r < data.rows.size(); ++r) {
        // Each row binds all the parameters, a NULL included, so no value of the row before is
        // carried over. A conversion error gets the file and the line added, which seedValue does
        // not know.
        try {
            for (int k = 0; k < cols.size(); ++k)
                insert.bind(k, seedValue(*cols.at(k), data.rows.at(r).at(fieldIndex.at(k)), database.engine()));
        } catch (const EConvertError &e) {
            throw EConvertError(QStringLiteral("Błąd w pliku %1, wiersz %2: %3").arg(src).arg(data.lines.value(r)).arg(e.message()));
        }
        // The storage's refusal gets the file and line too, and its codes are passed on, so that a
        // caller can still tell one kind of error from another.
        try {
            insert.exec();
        } catch (const EDBEngineError &e) {
            throw EDBEngineError(QStringLiteral("Błąd w pliku %1, wiersz %2: %3").arg(src).arg(data.lines.value(r)).arg(e.message()),
                                 e.errorCode(), e.nativeCode());
        }
        ++count;
    }
    return count;
}

} // namespace db::schema
