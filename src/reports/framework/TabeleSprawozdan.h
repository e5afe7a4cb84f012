#pragma once
// The report row tables as the report modules see them: which table a row code
// reads, the statements that load, delete and insert a version's rows, the
// tables a version of a type keeps rows in, and the memory-table layout that
// loads and saves a table by position.
//
// The statements are built from the schema catalogue (src/core/schema), so the
// column lists exist in one place: a table's insert names its stored columns
// after IDD, in their order, each with a parameter of the same name.
#include "platform/db/DataSet.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace TabeleSprawozdan {

// The table of a row code ("D" → "JBD2", "ZKZ" → "JBZ2KZ", "RBZZDU" →
// "JBRBZZDU", "BILL" → "JBBILJ"...). "N" reads "JBN21" when the new forms
// apply (a period ending on or after 2008-01-01), else "JBN2". Empty for a
// code that names no row table.
QString TabelaKodu(const QString &kod, bool noweFormularzeN);

// The load statement of a code: the version's rows (parameter IDSPRAW), with
// the code's condition ("ZNZ", "ZNN": the part of JBZN2) and order (KOLEJ for
// the position lists, IDD for the other lists: the order they were written
// in). In buffer mode the buffer table, restricted to BUF_ID=:BUF_ID. Empty
// for a code that names no row table.
QString TekstWczytania(const QString &kod, bool trybBufora, bool noweFormularzeN);

// "DELETE FROM <table> WHERE IDSPRAW=:IDSPRAW", with the part condition for
// the codes "ZNZ" and "ZNN" of JBZN2.
QString TekstUsuwania(const QString &tabela, const QString &kodCzesci = {});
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

// Every table holding rows of a version of the type: the rows, the sums and
// the annexes ("D": JBD2, JBD2SUM; "Z": JBZ2 and its five annexes; "N" from
// 2008 and "N21": JBN21, JBN21B; "RBZZ": JBRBZZ, JBRBZZDU...). Empty for a type
// without rows of its own.
QStringList TabeleTypu(const QString &typ, bool noweFormularzeN);

} // namespace TabeleSprawozdan
