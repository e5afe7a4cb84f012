#pragma once
// The program's schema catalogue and seed rows, read from the resources
// compiled into the program (src/core/schema: *.schema and seed/<TABLE>.csv).
#include "platform/db/Schema.h"

#include <optional>

// Every table and view of the program; read once, on first use.
// Throws EConvertError when the catalogue text is malformed.
const db::schema::Catalogue &SchemaCatalogue();

// The seed rows of a table ("S_TYPSPR"), or nothing when the table has none.
std::optional<db::schema::CsvData> SchemaSeed(const QString &table);
// Names of the tables that have seed rows.
QStringList SchemaSeedTables();

// The tables of the oldest layout the upgrade starts from
// (src/core/schema/tabele_najstarsze.txt, upper case): a table without
// `since` that is not among them is a new table no upgrade step creates.
const QStringList &SchemaOldestTables();

// Seed rows that an upgrade step writes (src/core/schema/wiersze_od_wersji.csv):
// the rows of `table` whose `column` matches one of `values` come with the
// step of version `since`, so a database "as of" an older version has none of
// them. A value is a text, a range of whole numbers "200-208" or a prefix
// "Z9_*"; "*" with no column is every row of the table.
struct SeedRowsSince {
    QString table;
    QString since;
    QString column;
    QStringList values;
    QString step;   // what writes them, for the reader
};
// Throws EConvertError when the file is malformed.
const QList<SeedRowsSince> &SchemaSeedRowsSince();
// Whether a seed row, given as text by column name, matches.
bool SeedRowsMatch(const SeedRowsSince &rows, const QString &value);
// The seed rows of `table` as a database "as of" `asOf` has them: the rows
// that steps after `asOf` write are left out. The empty version is the newest
// layout and keeps every row. Throws EConvertError when a listed column is
// not in the seed's header.
db::schema::CsvData SchemaSeedAsOf(const QString &table, db::schema::CsvData rows, const QString &asOf,
                                    const QList<SeedRowsSince> &since = SchemaSeedRowsSince());
