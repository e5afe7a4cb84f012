// Buffer-table redirection: table names of the report tables become their
// BUF_ copies, whole tokens only, in the FROM part or everywhere; table
// components of a module point at their buffer tables.
#include "core/uBufor.h"
#include "platform/base/Uslugi.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QObject>
#include <gtest/gtest.h>

using namespace uBufor;

namespace {

// The types' own tables as the report families declare them (above core):
// those the cases below read.
class uBufor_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        UstawTabeleTypow({"JBD2", "JBD2SUM", "JBW2", "JBRB30", "JBRB50", "JBFJ", "JBZN2", "JBNWS", "JBZ2JEDNOSTKI"});
    }
    void TearDown() override { uslugi().wyczysc(); }
};

TEST_F(uBufor_, RedirectsTheFromPartOnly)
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

TEST_F(uBufor_, LineBreaksBecomeBlanks)
{
    EXPECT_EQ(BufferizeFromClause(QStringLiteral("SELECT *\r\nFROM JBD2\r\nWHERE A=1")),
              QStringLiteral("SELECT *  FROM BUF_JBD2  WHERE A=1"));
    EXPECT_EQ(BufferizeFromClause(QStringLiteral("SELECT * FROM\nJBW2\nWHERE A=1")),
              QStringLiteral("SELECT * FROM BUF_JBW2 WHERE A=1"));
}

TEST_F(uBufor_, ModuleQueriesPointAtTheBuffer)
{
    QObject modul;
    auto *q = new db::Query(&modul);
    q->setSql(QStringLiteral("SELECT * FROM JBRB50 WHERE IDSPRAW=:IDSPRAW"));
    q->paramByName(QStringLiteral("IDSPRAW")).setValue(5);
    BufferizeModuleQueries(&modul, 3);
    EXPECT_EQ(q->sqlText(), QStringLiteral("SELECT * FROM BUF_JBRB50 WHERE IDSPRAW=:IDSPRAW"));
    EXPECT_EQ(q->paramByName(QStringLiteral("IDSPRAW")).value().toInt(), 5);
    // The shared tables first, then the types' own, each once.
    QStringList tabele;
    for (const auto &[tabela, bufor] : TabeleBufora()) {
        EXPECT_EQ(bufor, QStringLiteral("BUF_") + tabela);
        tabele << tabela;
    }
    EXPECT_EQ(tabele, QStringList({"JBSPRAWOZD", "JBSPRAWPLAN", "JBOBS", "JBDOP", "JBBLEDY", "JBUWAGI", "JBSPRAWOZDPODPISY",
                                   "JBD2", "JBD2SUM", "JBW2", "JBRB30", "JBRB50", "JBFJ", "JBZN2", "JBNWS", "JBZ2JEDNOSTKI"}));
    // The tables the import writes besides the old list.
    for (const char *t : {"JBZN2", "JBNWS", "JBZ2JEDNOSTKI"})
        EXPECT_EQ(BufferizeFromClause(QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW=1").arg(QLatin1String(t))),
                  QStringLiteral("SELECT * FROM BUF_%1 WHERE IDSPRAW=1").arg(QLatin1String(t)));
}

} // namespace

namespace {

// The redirection follows what is declared: a table no type declares stays
// the main table, the shared tables are redirected with nothing declared, and
// a later declaration replaces the list.
TEST_F(uBufor_, TheRedirectedTablesAreTheSharedOnesAndTheDeclared)
{
    const QString jbf2 = QStringLiteral("SELECT JBF2.R1 FROM JBF2 WHERE JBF2.IDSPRAW=1");
    EXPECT_EQ(BufferizeSql(jbf2), jbf2);
    UstawTabeleTypow({"JBF2", "JBF2UZUPELNIENIE", "JBSPRAWOZD"});
    EXPECT_EQ(BufferizeSql(jbf2), QStringLiteral("SELECT BUF_JBF2.R1 FROM BUF_JBF2 WHERE BUF_JBF2.IDSPRAW=1"));
    EXPECT_EQ(BufferizeSql(QStringLiteral("SELECT * FROM JBD2 WHERE IDSPRAW=1")),
              QStringLiteral("SELECT * FROM JBD2 WHERE IDSPRAW=1"));
    // A declared shared table is not listed twice.
    QStringList tabele;
    for (const auto &para : TabeleBufora())
        tabele << para.first;
    EXPECT_EQ(tabele, TabeleWspolne() + QStringList({"JBF2", "JBF2UZUPELNIENIE"}));
    uslugi().wyczysc();
    EXPECT_EQ(BufferizeFromClause(QStringLiteral("select * from jbsprawozd h, jbd2 d where h.idspraw=d.idspraw")),
              QStringLiteral("SELECT * FROM BUF_JBSPRAWOZD H, JBD2 D WHERE H.IDSPRAW=D.IDSPRAW"));
}

} // namespace
