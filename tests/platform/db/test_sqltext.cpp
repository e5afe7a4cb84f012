// Statement text handling: parameters, macros and numbered scripts.
#include "platform/db/Params.h"
#include "platform/db/SqlScript.h"

#include <gtest/gtest.h>

using namespace db;

// Feeds the statement scanner texts where the same signs occur both as syntax and as plain data,
// and checks which ones it picks up. Parameters, macros and script separators are covered in turn,
// the last also gathering the parameters of a whole script.
TEST(SqlText, ParametersRepeatAndSkipLiteralsAndComments)
{
    const QString s = QStringLiteral("select * from T where A=:Rok and B=':nie' /* :komentarz */ and C=:ROK and D=:Okres -- :x\n and E='12:30'");
    EXPECT_EQ(sql::paramNames(s), QStringList({"Rok", "Okres"}));
    QStringList occ;
    const QString p = sql::positional(s, &occ);
    EXPECT_EQ(occ, QStringList({"Rok", "ROK", "Okres"}));
    EXPECT_TRUE(p.contains(QStringLiteral("A=? and B=':nie'")));
    EXPECT_TRUE(p.contains(QStringLiteral("E='12:30'")));
}

TEST(SqlText, MacrosExpandOutsideQuotesWithDefaults)
{
    Macros m;
    const QString s = QStringLiteral("select * from %TABELA db where NAZWA like 'A%B%' and %warun");
    m.updateNames(sql::macroNames(s));
    EXPECT_EQ(m.names(), QStringList({"TABELA", "warun"}));
    // A macro with no value yet becomes 0=0, a condition that holds for all rows; the percent
    // signs inside 'A%B%' stay.
    EXPECT_EQ(sql::expandMacros(s, m), QStringLiteral("select * from 0=0 db where NAZWA like 'A%B%' and 0=0"));
    m.setMacro("tabela", "JBD2");
    m.setMacro("WARUN", "ROK='19'");
    EXPECT_EQ(sql::expandMacros(s, m), QStringLiteral("select * from JBD2 db where NAZWA like 'A%B%' and ROK='19'"));
}

TEST(SqlText, ScriptPositionsAreCountedFromZero)
{
    SqlScript sc;
    // A slash alone on its line separates, with or without spaces around it. The piece holding
    // just a comment counts too, so the insert has index 2.
    sc.setText(QStringLiteral("select 0\n/\n/* 1 */\n/\n/* 2 */\ninsert into okresd select * from okres where x=:a\n / \n/* 3 */\nupdate t set b=:b"));
    ASSERT_EQ(sc.count(), 4);
    EXPECT_EQ(sc.statement(0), QStringLiteral("select 0"));
    EXPECT_TRUE(sc.statement(2).contains(QStringLiteral("insert into okresd")));
    EXPECT_EQ(sc.params().names(), QStringList({"a", "b"}));
}
