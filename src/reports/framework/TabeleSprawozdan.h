#pragma once
// The report row tables as the report modules see them: which table a row code
// or a type reads (from the types' declarations, OpisTypuSprawozdania), the
// statements that load, delete and insert a version's rows, the tables a
// version of a type keeps rows in, and the memory-table layout that loads and
// saves a table by position.
//
// The statements are built from the schema catalogue (src/core/schema), so the
// column lists exist in one place: a table's insert names its stored columns
// after IDD, in their order, each with a parameter of the same name.
#include "platform/db/DataSet.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace TabeleSprawozdan {

// The table of a row code as the type declarations serving the period
// declare it (OpisTypuSprawozdania::kody: "D" → "JBD2", "DSUM" → "JBD2SUM",
// "ZKZ" → "JBZ2KZ"; "N" → "JBN21" when the new forms apply, a period ending
// on or after 2008-01-01, else "JBN2"). Empty for a code no declaration names.
QString TabelaKodu(const QString &kod, bool noweFormularzeN);

// The table holding a type's rows: its row code's table, else the first row
// table of its declaration ("PRBZ" → "JBPRBZE", "ZN" → "JBZN2"); empty for
// a code neither. Without the switch, by the forms of the session period
// (dmMainJB::JestOkresNowychFormularzy).
QString TabelaTypu(const QString &typ, bool noweFormularzeN);
QString TabelaTypu(const QString &typ);
// "BUF_" followed by TabelaTypu of the session period.
QString TabelaBuforaTypu(const QString &typ);

// The load statement of a row code: the version's rows (parameter IDSPRAW),
// of the code's part of a shared table ("ZNZ", "ZNN" of JBZN2), in the
// code's order (KOLEJ for the position lists, IDD for the other lists: the
// order they were written in). In buffer mode the buffer table, restricted
// to BUF_ID=:BUF_ID. Empty for a code that names no row table.
QString TekstWczytania(const QString &kod, bool trybBufora, bool noweFormularzeN);

// "DELETE FROM <table> WHERE IDSPRAW=:IDSPRAW", restricted to a part of the
// table (PODTYPSPR, KodWierszy::czesc) when one is given.
QString TekstUsuwania(const QString &tabela, const QString &czesc = {});
// "INSERT INTO <table> (<columns>) VALUES (:<columns>)": every stored column
// after IDD; the debt-by-title tables leave out WK, PK, GK and GT.
// Throws EDatabaseError for a table the catalogue does not hold.
QString TekstWstawiania(const QString &tabela);

// The debt-by-title tables (JBPRBN, JBPRBZE, JBPRBZF, JBPRBZK, JBPRBZP).
bool JestTabelaPRB(const QString &tabela);

// The memory-table fields that load and save a table by position: IDD, the
// stored columns in their order (types and widths of the catalogue), then
// JESTU (text 1). A family adds its own fields after these.
// Throws EDatabaseError for a table the catalogue does not hold.
QVector<db::FieldDef> PolaPamieci(const QString &tabela);

// Every table holding rows of a version of the type, as its declaration
// lists them: the rows, the sums and the annexes ("D": JBD2, JBD2SUM; "Z":
// JBZ2 and its five annexes; "N" from 2008: JBN21, JBN21B...). Empty for a
// type no family declared.
QStringList TabeleTypu(const QString &typ, bool noweFormularzeN);

} // namespace TabeleSprawozdan
