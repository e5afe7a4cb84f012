#pragma once
// Redirection of the report tables to their import-buffer copies ("BUF_" +
// the table name), so that a report read from a dispatch archive or an XML
// package is shown, printed and verified by the same modules and SQL that
// serve the main tables.
//
// Only table names are rewritten: no condition on BUF_ID is added. Statements
// that must see one workstation's buffer rows only carry "BUF_ID=:BUF_ID"
// themselves (the report data module's buffer statements do).
//
// A table name is recognised only as a whole token: "JBD2" never matches inside
// "JBD2SUM", and "BUF_JBD2" is never rewritten again. The rewritten text is
// upper-cased (the letters a to z only; Polish letters keep their case) and its
// line breaks become blanks (CR LF two blanks, a lone CR or LF one blank).
#include <QString>
#include <QStringList>
#include <utility>

class QObject;

namespace uBufor {

// The tables every report keeps something in, whatever its type: the headers
// (JBSPRAWOZD), the plan rows (JBSPRAWPLAN), the units (JBOBS) and their
// versions (JBDOP), the findings (JBBLEDY), the remarks (JBUWAGI) and the
// signatories (JBSPRAWOZDPODPISY). They are redirected whatever is declared.
const QStringList &TabeleWspolne();
// The redirected tables, kept in the services object: the shared ones and the
// report types' own (rows, annexes, balance positions), which the report
// families declare above core. TypySprawozdan::Zadeklaruj sets the types'
// own through UstawTabeleTypow with every declaration; a test sets the ones
// it needs.
struct TabeleTypowBufora {
    QList<std::pair<QString, QString>> pary;
};
void UstawTabeleTypow(const QStringList &tabele);
// The redirected tables, in the order they are tried: (main table, buffer
// table): the shared tables, then the types' own in the order declared.
const QList<std::pair<QString, QString>> &TabeleBufora();

// The text with the table names of its FROM part rewritten. The FROM part runs
// from the first " FROM " to the blank before the first " WHERE " after it (to
// the end without one; the whole text without " FROM "). A name is rewritten
// there when it stands between blanks (also with the ending ".DB", which goes
// with it), before a comma, or at the end of the text.
QString BufferizeFromClause(const QString &sql);
// BufferizeFromClause, then, over the whole text, every name between blanks and
// every table qualifier ("JBD2." after a blank, ",", "+", "-", "=", "(", ">",
// "<" or "|"), so that qualified columns follow their table.
QString BufferizeSql(const QString &sql);

// The SQL of every query that is a child of the module goes through
// BufferizeFromClause. The buffer identifier is accepted and not used.
void BufferizeModuleQueries(QObject *modul, int bufId);

} // namespace uBufor
