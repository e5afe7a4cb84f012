// Buffer-table redirection: table names of the report tables become their
// BUF_ copies, whole tokens only, in the FROM part or everywhere; table
// components of a module point at their buffer tables.
#include "core/uBufor.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QObject>
#include <gtest/gtest.h>

using namespace uBufor;

namespace {

TEST(uBufor, RedirectsTheFromPartOnly)
{
    struct {
        const char *sql, *from, *wszystko;
    } const przypadki[] = {
        // lower case text, the condition unchanged
        {"select * from jbd2 where idspraw=:idspraw", "SELECT * FROM BUF_JBD2 WHERE IDSPRAW=:IDSPRAW",
         "SELECT * FROM BUF_JBD2 WHERE IDSPRAW=:IDSPRAW"},
        // two tables with a comma, qualified columns in the list and the condition
        {"select jbd2.R1 from jbd2, jbw2 where jbd2.IDSPRAW=jbw2.IDSPRAW",
         "SELECT JBD2.R1 FROM BUF_JBD2, BUF_JBW2 WHERE JBD2.IDSPRAW=JBW2.IDSPRAW",
         "SELECT BUF_JBD2.R1 FROM BUF_JBD2, BUF_JBW2 WHERE BUF_JBD2.IDSPRAW=BUF_JBW2.IDSPRAW"},
        // whole tokens: JBD2 is not part of JBD2SUM, BUF_JBD2 is not redirected again
        {"SELECT * FROM JBD2SUM S WHERE S.IDSPRAW=1", "SELECT * FROM BUF_JBD2SUM S WHERE S.IDSPRAW=1",
         "SELECT * FROM BUF_JBD2SUM S WHERE S.IDSPRAW=1"},
        {"SELECT * FROM BUF_JBD2 WHERE X=1", "SELECT * FROM BUF_JBD2 WHERE X=1", "SELECT * FROM BUF_JBD2 WHERE X=1"},
        // a table closing the statement, and the ending .DB that goes with the name
        {"SELECT MAX(IDD) AS M FROM JBFJ", "SELECT MAX(IDD) AS M FROM BUF_JBFJ", "SELECT MAX(IDD) AS M FROM BUF_JBFJ"},
        {"SELECT * FROM jbd2sum.db WHERE A=1", "SELECT * FROM BUF_JBD2SUM WHERE A=1",
         "SELECT * FROM BUF_JBD2SUM WHERE A=1"},
        // the same table twice in a row of joins, subqueries left to BufferizeSql
        {"SELECT * FROM JBRB30 A JOIN JBRB30 B ON A.IDD=B.IDD", "SELECT * FROM BUF_JBRB30 A JOIN BUF_JBRB30 B ON A.IDD=B.IDD",
         "SELECT * FROM BUF_JBRB30 A JOIN BUF_JBRB30 B ON A.IDD=B.IDD"},
        {"SELECT X FROM S_TYPSPR WHERE (JBSPRAWOZD.IDSPRAW>0)", "SELECT X FROM S_TYPSPR WHERE (JBSPRAWOZD.IDSPRAW>0)",
         "SELECT X FROM S_TYPSPR WHERE (BUF_JBSPRAWOZD.IDSPRAW>0)"},
        // no table of the list: upper case only; Polish letters keep their case
        {"select 'żółw' from s_typspr", "SELECT 'żółW' FROM S_TYPSPR", "SELECT 'żółW' FROM S_TYPSPR"},
    };
    for (const auto &p : przypadki) {
        const QString sql = QString::fromUtf8(p.sql);
        EXPECT_EQ(BufferizeFromClause(sql), QString::fromUtf8(p.from)) << p.sql;
        EXPECT_EQ(BufferizeSql(sql), QString::fromUtf8(p.wszystko)) << p.sql;
    }
}

TEST(uBufor, LineBreaksBecomeBlanks)
{
    EXPECT_EQ(BufferizeFromClause(QStringLiteral("SELECT *\r\nFROM JBD2\r\nWHERE A=1")),
              QStringLiteral("SELECT *  FROM BUF_JBD2  WHERE A=1"));
    EXPECT_EQ(BufferizeFromClause(QStringLiteral("SELECT * FROM\nJBW2\nWHERE A=1")),
              QStringLiteral("SELECT * FROM BUF_JBW2 WHERE A=1"));
}

TEST(uBufor, ModuleTablesAndQueriesPointAtTheBuffer)
{
    QObject modul;
    auto *t1 = new db::Table(&modul, nullptr, QStringLiteral("JBD2SUM.DB"));
    auto *t2 = new db::Table(&modul, nullptr, QStringLiteral("s_typspr"));
    auto *t3 = new db::Table(&modul, nullptr, QStringLiteral("JBSprawozd"));
    auto *q = new db::Query(&modul);
    q->setSql(QStringLiteral("SELECT * FROM JBRB50 WHERE IDSPRAW=:IDSPRAW"));
    q->paramByName(QStringLiteral("IDSPRAW")).setValue(5);
    BufferizeTables(&modul, 3);
    BufferizeModuleQueries(&modul, 3);
    EXPECT_EQ(t1->tableName(), QStringLiteral("BUF_JBD2SUM"));
    EXPECT_EQ(t2->tableName(), QStringLiteral("S_TYPSPR"));
    EXPECT_EQ(t3->tableName(), QStringLiteral("BUF_JBSPRAWOZD"));
    EXPECT_EQ(q->sqlText(), QStringLiteral("SELECT * FROM BUF_JBRB50 WHERE IDSPRAW=:IDSPRAW"));
    EXPECT_EQ(q->paramByName(QStringLiteral("IDSPRAW")).value().toInt(), 5);
    EXPECT_EQ(TabeleBufora().size(), 45);
    // The tables the import writes besides the old list.
    for (const char *t : {"JBZN2", "JBNWS", "JBZ2JEDNOSTKI"})
        EXPECT_EQ(BufferizeFromClause(QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW=1").arg(QLatin1String(t))),
                  QStringLiteral("SELECT * FROM BUF_%1 WHERE IDSPRAW=1").arg(QLatin1String(t)));
}

} // namespace
