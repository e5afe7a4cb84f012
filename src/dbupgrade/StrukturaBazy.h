#pragma once
// Structure questions and changes that several steps of the upgrade share:
// columns taken from the schema catalogue, buffer copies brought to the
// columns of their tables (local storage), and the DDL options that fit the
// database at hand.
#include "platform/db/Schema.h"

#include <QString>
#include <QStringList>

namespace db { class Database; }

namespace aktualizacja {

// A column's definition on the local storage as the catalogue's DDL writes it
// ("NAZWA_S VARCHAR(50)"). A column required without a default is
// written without the constraint, since rows that exist have no value for it.
QString DefinicjaKolumnyLokalnej(const db::schema::ColumnDef &kolumna);

// Local storage: gives the table those of `kolumny` (all of its catalogue
// columns when empty) that the catalogue has for it and the table lacks, at
// the catalogue's places. Returns true when the table has every one of
// `kolumny` afterwards. A table unknown to the catalogue or missing from the
// database answers false (or true when nothing was asked for).
bool DodajKolumnyZKatalogu(db::Database &baza, const db::schema::Catalogue &katalog, const QString &tabela,
                           const QStringList &kolumny = {});

// Local storage: the buffer copy "BUF_" + table gets every column of the
// table that it lacks, in the table's order (BUF_ID stays first or last,
// columns of the copy alone are kept before it). True when it changed.
bool UzupelnijKolumnyBufora(db::Database &baza, const QString &tabelaGlowna);

// The DDL options for tables the upgrade creates: the Polish collation on the
// local storage; on the server the Unicode collation only when the database's
// character set is UTF8 (an older server database keeps its own).
db::schema::DdlOptions OpcjeDdl(db::Database &baza);

// Local storage: the tables, indexes, triggers and views whose definitions
// name the program's own collation "PL" (databases made by older versions)
// are made again without it, all in one transaction (a savepoint inside an
// open one), rows, keys and indexes kept: standard SQLite tools then check,
// copy and query the file. A database without such a definition is only read.
// Returns whether anything was rebuilt; throws on a failure, the database then
// unchanged.
bool UsunSortowanieProgramu(db::Database &baza);

// The name under which an index of `tabela` on `kolumny` goes into the
// database. The old local tables named their indexes per table ("ndxDR",
// "RokOkrJSTTyp", "PLANSPRAWOZD" in many tables), while index names are unique
// in the whole database on both storages: the catalogue's name when it has an
// index of that table on those columns, else the table's name, "_" and the
// old name, in upper case ("BUF_JBD2_NDXDR").
QString NazwaIndeksu(const db::schema::Catalogue &katalog, const QString &tabela, const QStringList &kolumny,
                     const QString &nazwaLokalna);

// The 1-based place of a column in a table as the catalogue lays it out
// (buffer copies included); `domyslna` when the catalogue does not know it.
int PozycjaWKatalogu(const db::schema::Catalogue &katalog, const QString &tabela, const QString &kolumna, int domyslna);

} // namespace aktualizacja
