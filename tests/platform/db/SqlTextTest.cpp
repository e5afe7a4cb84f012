// Statement text handling: parameters, words, macros and numbered scripts.
#include "platform/db/Params.h"
#include "platform/db/SqlScript.h"

#include <gtest/gtest.h>

using namespace db;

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

// What the read-only connection looks at in a text: its words outside
// literals, quoted names and comments, and whether a second statement follows.
TEST(SqlText, WordsAndASecondStatementAreFoundOutsideLiteralsAndComments)
{
    EXPECT_EQ(sql::words(QStringLiteral("select gen_id(G, 1) from \"GEN_ID\" where A = 'next value for' -- NEXT\n")),
              QStringList({"SELECT", "GEN_ID", "G", "1", "FROM", "WHERE", "A"}));
    const struct {
        const char *tekst;
        bool druga;
    } przypadki[] = {
        {"SELECT 1 FROM T", false},
        {"SELECT 1 FROM T;", false},
        {"SELECT 1 FROM T; -- koniec\n /* i tyle */", false},
        {"SELECT ';' FROM T WHERE A = 'x; DELETE FROM T'", false},
        {"SELECT 1 FROM T; DELETE FROM T", true},
        {"SELECT 1 FROM T;;", true},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(sql::secondStatement(QString::fromLatin1(p.tekst)), p.druga) << p.tekst;
}

// What a statement from outside is measured by before it is run: the nesting
// of its parentheses and the names it writes in double quotes, neither
// counted inside quoted texts or comments.
TEST(SqlText, NestingAndQuotedNamesAreFoundOutsideLiteralsAndComments)
{
    const struct {
        const char *tekst;
        int glebokosc;
        QStringList nazwy;
    } przypadki[] = {
        {"SELECT 1 FROM T", 0, {}},
        {"SELECT ((1)) + (2) FROM T WHERE A IN (SELECT (B) FROM U)", 2, {}},
        {"SELECT '(((' || \"A\"\"B\" FROM \"Widok\" -- (((\n/* ((( */", 0, {QStringLiteral("A\"B"), QStringLiteral("Widok")}},
        {"SELECT X FROM \"(\" WHERE ')' = ')'", 0, {QStringLiteral("(")}},
    };
    for (const auto &p : przypadki) {
        EXPECT_EQ(sql::nestingDepth(QString::fromLatin1(p.tekst)), p.glebokosc) << p.tekst;
        EXPECT_EQ(sql::quotedNames(QString::fromLatin1(p.tekst)), p.nazwy) << p.tekst;
    }
}

TEST(SqlText, OrderByTermsGetTheCollationBeforeTheirDirection)
{
    const struct {
        const char *sql;
        const char *wynik;
    } przypadki[] = {
        {"SELECT * FROM T", "SELECT * FROM T"},
        {"SELECT * FROM T ORDER BY A", "SELECT * FROM T ORDER BY A COLLATE PL"},
        {"select * from T order by a.NAZWA desc, 2, upper(B) ASC NULLS LAST",
         "select * from T order by a.NAZWA COLLATE PL desc, 2 COLLATE PL, upper(B) COLLATE PL ASC NULLS LAST"},
        {"SELECT * FROM T ORDER BY A COLLATE NOCASE, B", "SELECT * FROM T ORDER BY A COLLATE NOCASE, B COLLATE PL"},
        {"SELECT * FROM T ORDER BY A LIMIT 5 OFFSET 2", "SELECT * FROM T ORDER BY A COLLATE PL LIMIT 5 OFFSET 2"},
        {"SELECT * FROM (SELECT A FROM T ORDER BY A) x WHERE B = 'ORDER BY B' ORDER BY coalesce(A, ',') ;",
         "SELECT * FROM (SELECT A FROM T ORDER BY A COLLATE PL) x WHERE B = 'ORDER BY B' "
         "ORDER BY coalesce(A, ',') COLLATE PL ;"},
        {"SELECT A, row_number() OVER (ORDER BY B ROWS UNBOUNDED PRECEDING) FROM T -- ORDER BY C\n",
         "SELECT A, row_number() OVER (ORDER BY B COLLATE PL ROWS UNBOUNDED PRECEDING) FROM T -- ORDER BY C\n"},
        {"SELECT \"ORDER\" FROM T /* ORDER BY */ ORDER BY \"ORDER\"", "SELECT \"ORDER\" FROM T /* ORDER BY */ ORDER BY \"ORDER\" COLLATE PL"},
        {"SELECT * FROM T ORDER BY", "SELECT * FROM T ORDER BY"},
    };
    for (const auto &c : przypadki)
        EXPECT_EQ(sql::collatedOrderBy(QString::fromUtf8(c.sql), QStringLiteral("PL")), QString::fromUtf8(c.wynik)) << c.sql;
}

TEST(SqlText, MacrosExpandOutsideQuotesWithDefaults)
{
    Macros m;
    const QString s = QStringLiteral("select * from %TABELA db where NAZWA like 'A%B%' and %warun");
    m.updateNames(sql::macroNames(s));
    EXPECT_EQ(m.names(), QStringList({"TABELA", "warun"}));
    EXPECT_EQ(sql::expandMacros(s, m), QStringLiteral("select * from 0=0 db where NAZWA like 'A%B%' and 0=0"));
    m.setMacro("tabela", "JBD2");
    m.setMacro("WARUN", "ROK='19'");
    EXPECT_EQ(sql::expandMacros(s, m), QStringLiteral("select * from JBD2 db where NAZWA like 'A%B%' and ROK='19'"));
}

TEST(SqlText, ScriptPositionsAreCountedFromZero)
{
    SqlScript sc;
    sc.setText(QStringLiteral("select 0\n/\n/* 1 */\n/\n/* 2 */\ninsert into okresd select * from okres where x=:a\n / \n/* 3 */\nupdate t set b=:b"));
    ASSERT_EQ(sc.count(), 4);
    EXPECT_EQ(sc.statement(0), QStringLiteral("select 0"));
    EXPECT_TRUE(sc.statement(2).contains(QStringLiteral("insert into okresd")));
    EXPECT_EQ(sc.params().names(), QStringList({"a", "b"}));
}
