#pragma once
// The schema catalogue: every table of the program described once, as data,
// and turned into DDL for either storage.
//
// A table is a list of typed columns in their binding order (loaders and
// writers copy rows by position, so the order is a contract), with the layout
// version in which the table, each column and each index first appeared (and,
// for what an upgrade step dropped, the version from which it is gone). A
// database "as of version X" leaves out whatever is newer than X and whatever
// was dropped at or before X. Buffer
// copies (BUF_...) are derived from their main table, never written twice.
//
// Catalogue text (one or more files, read in order):
//
//   # comment to the end of the line
//   table CONF [since 3.7] [until 4.0] [paradox "conf.DB"] [buffer [first|last]] [trigger NAME]
//       IDPAR   INTEGER       generator GEN_CONF
//       KOD     VARCHAR(6)    not null
//       LOGIN   VARCHAR(30)   not null default '' since 3.9.7
//       USER_   VARCHAR(40)   paradox User
//       ZMIANA  DATE          stamp
//       primary key [NAME] (IDPAR)
//       [unique] index NAME (KOD, OPIS) [since 3.7.8] [until 3.9.2] [nobuffer]
//   end
//
//   view NAME [since V] [until V]
//       SELECT ...               (both storages)
//   @sqlite                      (optional: text for one storage only)
//       SELECT ...
//   @firebird
//       SELECT ...
//   end
//
//   (a view's or trigger's "end" stands at the start of its line)
//   trigger NAME on TABLE [since V] [until V]
//   @sqlite                      (the whole CREATE TRIGGER statement; a storage
//       CREATE TRIGGER ...        without text has no such trigger)
//   @firebird
//       CREATE TRIGGER ...
//   end
//
// Column types, written the same for both storages: VARCHAR(n), CHAR(n),
// SMALLINT, INTEGER, BIGINT, DOUBLE PRECISION, NUMERIC(p,s), DATE, TIME,
// TIMESTAMP, BLOB SUB_TYPE TEXT (memo), BLOB. Booleans are CHAR(1) "T"/"N".
// The SQLite DDL declares a memo as TEXT; the other names are kept there as
// they stand, so that a result column's declared type tells its field type.
//
// Column options: "not null"; "default <SQL literal>"; "since <version>";
// "until <version>" (an upgrade step of that version drops it);
// "generator <name>" (the storage fills the column from that generator when an
// insert leaves it NULL or 0); "paradox <name>" (the column's old local name when it
// differs); "stamp" (set to the current date on every insert and update).
#include "platform/db/Database.h"
#include "platform/db/FieldType.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace db::schema {

// Layout versions are ordered as the upgrade ladder orders them: by numeric
// parts, with the program's one comparison (PorownajWersje, platform/base/WersjaProgramu.h,
// header-only so that this layer needs no link to the core): "3.9.8" < "3.9.83"
// < "4.0.0" < "4.0.9" < "4.0.90" < "4.0.100". An empty text is older than every version.
bool versionLess(const QString &a, const QString &b);
// Whether something that appeared in `since` exists in a database of layout
// `asOf`; an empty `asOf` means the newest layout.
bool presentAt(const QString &since, const QString &asOf);
// The same for something an upgrade step of version `until` dropped (empty:
// never dropped): present from `since` up to, not including, `until`; the
// newest layout (empty `asOf`) has nothing that was dropped.
bool presentAt(const QString &since, const QString &until, const QString &asOf);

enum class ColumnKind { VarChar, Char, SmallInt, Integer, BigInt, Double, Numeric, Date, Time, Timestamp, Memo, Blob };

struct ColumnDef {
    QString name;             // storage name, upper case
    ColumnKind kind = ColumnKind::Integer;
    int size = 0;             // VARCHAR/CHAR length, NUMERIC precision
    int scale = 0;            // NUMERIC scale
    bool notNull = false;
    QString defaultValue;     // SQL literal; empty: none
    QString since;            // first layout version with the column; empty: always there
    QString until;            // layout version whose upgrade drops it; empty: never dropped
    QString generator;        // generator that fills the column on insert; empty: none
    QString paradoxName;      // old local column name when it differs ("User")
    bool stamp = false;       // current date written on every insert and update

    // The declared type as the DDL of a storage writes it ("VARCHAR(6)",
    // "DOUBLE PRECISION"; a memo is "TEXT" on SQLite, "BLOB SUB_TYPE TEXT" on
    // the server).
    QString typeText(Engine engine = Engine::Firebird) const;
    FieldType fieldType() const;
    bool isText() const;      // VARCHAR, CHAR, memo
    bool isInteger() const;
};

struct IndexDef {
    QString name;
    QStringList columns;
    bool unique = false;
    QString since;
    QString until;
    bool inBuffer = true;     // the buffer copy has it too ("nobuffer": the main table's alone)
};

enum class BufferCopy { None, IdLast, IdFirst };

struct TableDef {
    QString name;             // storage name, upper case
    QString paradoxFile;      // old local file name when known ("conf.DB")
    QString since;
    QString until;
    QList<ColumnDef> columns; // binding order
    QString primaryKeyName;
    QStringList primaryKey;
    QList<IndexDef> indexes;
    BufferCopy buffer = BufferCopy::None;
    QString generatorTrigger; // name of the generator trigger when it has a historic one
    QString bufferOf;         // for a derived copy: the main table's name

    int columnIndex(const QString &column) const;  // -1 when absent
    const ColumnDef *column(const QString &column) const;
    QStringList columnNames() const;
    QList<const ColumnDef *> generatorColumns() const;
    // Trigger names used by the DDL of the table.
    QString generatorTriggerName() const;
    QString stampTriggerName() const;
};

struct ViewDef {
    QString name;
    QString since;
    QString sqlite;
    QString firebird;
    QString until;
};

// A trigger of its own (beside the generator and stamp triggers a table's
// options make): the whole statement per storage, empty where it has none.
struct TriggerDef {
    QString name;
    QString table;
    QString since;
    QString sqlite;
    QString firebird;
    QString until;
};

// The buffer copy of a table: "BUF_" + name, the same columns with BUF_ID
// (INTEGER NOT NULL) last, or first for BufferCopy::IdFirst; a primary key made
// of generator columns alone stays as it is, any other primary key and every
// unique index get BUF_ID as well; own generators ("GEN_X" -> "GEN_BUF_X");
// the indexes but those of the main table alone.
TableDef bufferCopy(const TableDef &table);
// The table as a database of layout `asOf` has it (columns, keys and indexes
// newer than `asOf`, or dropped by then, left out). An empty `asOf` is the
// newest layout.
TableDef tableAsOf(const TableDef &table, const QString &asOf);

class Catalogue {
public:
    // Reads catalogue text and adds its tables and views; `source` names the
    // text in messages. Throws EConvertError (file, line and reason) on bad text.
    void load(const QString &text, const QString &source = QString());
    static Catalogue parse(const QString &text, const QString &source = QString());

    const QList<TableDef> &tables() const { return m_tables; }
    const QList<ViewDef> &views() const { return m_views; }
    const QList<TriggerDef> &triggers() const { return m_triggers; }
    // A main table by any of its names ("jbsprawozd.db", "USER", "CONF").
    const TableDef *find(const QString &anyName) const;
    // Every table of a database of layout `asOf`, main tables and their buffer
    // copies (each copy right after its table), in catalogue order.
    QList<TableDef> layout(const QString &asOf = QString()) const;
    // One table of that layout by any name, buffer copies included.
    std::optional<TableDef> tableAt(const QString &anyName, const QString &asOf = QString()) const;
    QList<ViewDef> viewsAt(const QString &asOf = QString()) const;
    QList<TriggerDef> triggersAt(const QString &asOf = QString()) const;
    // Every generator named by a table of the layout (buffer copies included), in order.
    QStringList generators(const QString &asOf = QString()) const;

private:
    QList<TableDef> m_tables;
    QList<ViewDef> m_views;
    QList<TriggerDef> m_triggers;
};

// ---- DDL ----------------------------------------------------------------

struct DdlOptions {
    // Collation added to text columns on SQLite. Empty (the default): none, so
    // that the file stays readable without the program; its queries ask for
    // the Polish order ("PL", registered on every connection) where they sort.
    QString sqliteCollation;
    // Collation added to VARCHAR/CHAR columns on Firebird. Empty: none.
    QString firebirdCollation = QStringLiteral("UNICODE");
};

// SQLite's generator table; db::Database::generatorNext uses the same one.
QString generatorTableDdl();
// Statements that create a generator (Firebird: a sequence; SQLite: its row of GEN_VALUES).
QStringList generatorDdl(const QString &generator, Engine engine);
// CREATE TABLE with its primary key, then its indexes and triggers.
QStringList tableDdl(const TableDef &table, Engine engine, const DdlOptions &options = DdlOptions());
QStringList viewDdl(const ViewDef &view, Engine engine);
// The trigger's statement for that storage; nothing where it has none.
QStringList triggerDdl(const TriggerDef &trigger, Engine engine);
// The whole layout: (SQLite: GEN_VALUES), generators, tables with indexes and
// triggers, views, the catalogue's own triggers; each element is one statement.
QStringList catalogueDdl(const Catalogue &catalogue, Engine engine, const QString &asOf = QString(),
                         const DdlOptions &options = DdlOptions());

// ---- Seed data ------------------------------------------------------------

// A CSV text: UTF-8, header row of column names, ';' between fields, '"' quotes
// (a doubled quote inside is one quote; a quoted field may span lines). An
// empty unquoted field is NULL, "" is an empty text.
struct CsvData {
    QStringList header;
    QList<QList<std::optional<QString>>> rows;
    QList<int> lines;         // source line where each row begins
    QString source;           // name of the text in messages
};
// Throws EConvertError (source, line and reason) on malformed text.
CsvData readCsv(const QString &text, const QString &source = QString());

// The value a seed field takes in the storage: numbers, dates ("2019-02-20"),
// times and date-times ("2019-02-20 13:45:00") are checked and converted;
// on SQLite dates and times go in as ISO texts. Throws EConvertError when the
// text does not fit the column (bad number or date, text longer than the column).
QVariant seedValue(const ColumnDef &column, const std::optional<QString> &text, Engine engine);
// Inserts the rows through bound parameters, naming the header's columns (a
// column absent from the table, as the layout has it, is left out when
// `skipMissingColumns`, else refused). Returns the number of rows inserted.
int loadSeed(Database &database, const TableDef &table, const CsvData &data, const QString &source = QString(),
             bool skipMissingColumns = false);

} // namespace db::schema
