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
