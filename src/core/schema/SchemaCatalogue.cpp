/*
 * Turns the schema and CSV text compiled into the program into the catalogue, the oldest-table
 * list and the seed rows. The catalogue, that list and the version-bound row rules are parsed once
 * and handed out by reference, while SchemaSeed parses its CSV again on each call. Every reader
 * registers the resources itself, so callers need no start-up order. SchemaSeedAsOf works on rows
 * already read and strips those that later upgrade steps write, asking SeedRowsMatch about each
 * row.
 */
#include "core/schema/SchemaCatalogue.h"

#include "platform/base/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// The resources live in a static library: they are registered once, before
// the first read (outside any namespace, as the registration requires).
static void initSchemaResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(schema);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

QString readResource(const QString &path)
{
    QFile f(path);
    // A missing resource raises, so a caller can't take it for a file with no content.
    if (!f.open(QIODevice::ReadOnly))
        throw EConvertError(QStringLiteral("Brak zasobu %1.").arg(path));
    return QString::fromUtf8(f.readAll());
}

QString seedPath(const QString &table)
{
    return QStringLiteral(":/schema/seed/%1.csv").arg(db::Database::storageTableName(table));
}

} // namespace

const db::schema::Catalogue &SchemaCatalogue()
{
    // If loading throws, the static stays uninitialised and the next call starts again from an
    // empty catalogue.
    static const db::schema::Catalogue catalogue = [] {
        initSchemaResources();
        db::schema::Catalogue c;
        // Sorting by name keeps the load order the same on every run.
        const QStringList files = QDir(QStringLiteral(":/schema"))
                                      .entryList({QStringLiteral("*.schema")}, QDir::Files, QDir::Name);
        for (const QString &f : files)
            c.load(readResource(QStringLiteral(":/schema/") + f), f);
        return c;
    }();
    return catalogue;
}

const QStringList &SchemaOldestTables()
{
    static const QStringList tables = [] {
        initSchemaResources();
        QStringList t;
        for (const QString &line : readResource(QStringLiteral(":/schema/tabele_najstarsze.txt")).split(QLatin1Char('\n'))) {
            // Trimming also drops the carriage return that splitting at line feeds leaves behind
            // in a CRLF file.
            const QString name = line.trimmed();
            if (!name.isEmpty() && !name.startsWith(QLatin1Char('#')))
                t << name.toUpper();
        }
        return t;
    }();
    return tables;
}

std::optional<db::schema::CsvData> SchemaSeed(const QString &table)
{
    initSchemaResources();
    const QString path = seedPath(table);
    // Having no seed file is a normal answer, so it is tested first; readResource would throw.
    if (!QFile::exists(path))
        return std::nullopt;
    return db::schema::readCsv(readResource(path), QFileInfo(path).fileName());
}

QStringList SchemaSeedTables()
{
    initSchemaResources();
    QStringList out;
    const QStringList files = QDir(QStringLiteral(":/schema/seed")).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        out << f.chopped(4);
    return out;
}

const QList<SeedRowsSince> &SchemaSeedRowsSince()
{
    static const QList<SeedRowsSince> rows = [] {
        initSchemaResources();
        const QString source = QStringLiteral("wiersze_od_wersji.csv");
        const db::schema::CsvData csv = db::schema::readCsv(readResource(QStringLiteral(":/schema/") + source), source);
        const QStringList needed = {QStringLiteral("TABELA"), QStringLiteral("OD"), QStringLiteral("KOLUMNA"), QStringLiteral("WARTOSCI"),
                                    QStringLiteral("KROK")};
        // Checked before the rows, because a column not found would otherwise read as empty text
        // in each row. The columns may stand in any order.
        for (const QString &n : needed)
            if (!csv.header.contains(n))
                throw EConvertError(QStringLiteral("Błąd w pliku %1: brak kolumny %2.").arg(source, n));
        QList<SeedRowsSince> out;
        for (qsizetype i = 0; i < csv.rows.size(); ++i) {
            const auto field = [&](const QString &n) { return csv.rows.at(i).value(csv.header.indexOf(n)).value_or(QString()).trimmed(); };
            // WARTOSCI is split at blanks, so "200-208 Z9_*" gives two values and a single value
            // can't contain a blank.
            SeedRowsSince r{field(QStringLiteral("TABELA")), field(QStringLiteral("OD")), field(QStringLiteral("KOLUMNA")),
                            field(QStringLiteral("WARTOSCI")).split(QLatin1Char(' '), Qt::SkipEmptyParts), field(QStringLiteral("KROK"))};
            // An empty column is accepted only with the lone value "*", because SchemaSeedAsOf
            // removes every row of the table for such an entry. KROK may stay empty.
            if (r.table.isEmpty() || r.since.isEmpty() || r.values.isEmpty() || (r.column.isEmpty() && r.values != QStringList{QStringLiteral("*")}))
                throw EConvertError(QStringLiteral("Błąd w pliku %1, wiersz %2: podaj tabelę, wersję, kolumnę i wartości wierszy.")
                                        .arg(source)
                                        .arg(csv.lines.value(i)));
            out << r;
        }
        return out;
    }();
    return rows;
}

bool SeedRowsMatch(const SeedRowsSince &rows, const QString &value)
{
    static const QRegularExpression range(QStringLiteral("^(\\d+)-(\\d+)$"));
    for (const QString &v : rows.values) {
        if (v == QLatin1String("*"))
            return true;
        // The prefix test is case-sensitive: "Z9_*" accepts "Z9_1" but not "z9_1".
        if (v.endsWith(QLatin1Char('*'))) {
            if (value.startsWith(v.chopped(1)))
                return true;
            continue;
        }
        const QRegularExpressionMatch m = range.match(v);
        // Both ends belong to the range, so "200-208" accepts 200 and 208. A value of this shape
        // is never compared as plain text, and a cell that isn't a whole number doesn't match it.
        if (m.hasMatch()) {
            bool ok = false;
            const qlonglong n = value.trimmed().toLongLong(&ok);
            if (ok && n >= m.captured(1).toLongLong() && n <= m.captured(2).toLongLong())
                return true;
            continue;
        }
        if (value == v)
            return true;
    }
    return false;
}

db::schema::CsvData SchemaSeedAsOf(const QString &table, db::schema::CsvData rows, const QString &asOf, const QList<SeedRowsSince> &since)
{
    for (const SeedRowsSince &r : since) {
        if (r.table.compare(table, Qt::CaseInsensitive) != 0 || db::schema::presentAt(r.since, asOf))
            continue;
        // Here -1 means an entry without a column, which drops all rows. A named column missing
        // from the header gives -1 too, so it must raise below before it can empty the table.
        const qsizetype k = r.column.isEmpty() ? -1 : rows.header.indexOf(r.column);
        if (!r.column.isEmpty() && k < 0)
            throw EConvertError(QStringLiteral("Dane startowe %1.csv nie mają kolumny %2, po której wiersze wersji %3 są wybierane.")
                                    .arg(table, r.column, r.since));
        // Runs from the end so that a removal doesn't shift the rows still to be visited. The line
        // numbers are removed in step, which keeps each remaining row paired with its own source
        // line.
        for (qsizetype i = rows.rows.size() - 1; i >= 0; --i) {
            if (k >= 0 && !SeedRowsMatch(r, rows.rows.at(i).value(k).value_or(QString())))
                continue;
            rows.rows.removeAt(i);
            if (i < rows.lines.size())
                rows.lines.removeAt(i);
        }
    }
    return rows;
}
