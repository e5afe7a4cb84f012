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

// Each storage's own literal and comment forms, read as its lexer reads
// them: what looks like a literal of one storage may be none on the other
// (SQLite's [names] and x'..', the server's q'<..>' texts), and a quote,
// a ";", a parenthesis, a parameter or a word inside one belongs to it.
// Each row: the text, and per dialect the words it yields, its nesting,
// whether a second statement follows and its parameters.
TEST(SqlText, EachStoragesLiteralsAreReadAsItsLexerReadsThem)
{
    using D = sql::Dialect;
    struct Odczyt {
        QStringList slowa;
        int glebokosc;
        bool druga;
        QStringList parametry;
    };
    const struct {
        const char *tekst;
        D dialekt;
        Odczyt odczyt;
    } przypadki[] = {
        // The server's alternative texts: every opening character, the
        // pairs and one closing itself, Q in capitals, a quote inside.
        {"SELECT q'{'}' AS A, GEN_ID(G, 1) AS B, q'{'}' AS C FROM T", D::Firebird,
         {{"SELECT", "AS", "A", "GEN_ID", "G", "1", "AS", "B", "AS", "C", "FROM", "T"}, 1, false, {}}},
        {"SELECT q'(((;)' AS A FROM T WHERE X = :P", D::Firebird, {{"SELECT", "AS", "A", "FROM", "T", "WHERE", "X", "P"}, 0, false, {"P"}}},
        {"SELECT q'[(:Q]' FROM T", D::Firebird, {{"SELECT", "FROM", "T"}, 0, false, {}}},
        {"SELECT q'<)>' FROM T", D::Firebird, {{"SELECT", "FROM", "T"}, 0, false, {}}},
        {"SELECT Q'!'); DELETE FROM T; --!' FROM T", D::Firebird, {{"SELECT", "FROM", "T"}, 0, false, {}}},
        {"SELECT q'x/*x' , 1 FROM T", D::Firebird, {{"SELECT", "1", "FROM", "T"}, 0, false, {}}},
        {"SELECT q'{a}}' , (1) FROM T", D::Firebird, {{"SELECT", "1", "FROM", "T"}, 1, false, {}}},
        // Its closing must be followed by a quote: without one the q is a
        // name and the quote opens a plain text.
        {"SELECT q'{a' , (1) FROM T", D::Firebird, {{"SELECT", "Q", "1", "FROM", "T"}, 1, false, {}}},
        // A number ends where a letter follows it; a name takes its letters.
        {"SELECT 1q'{;(}' FROM T", D::Firebird, {{"SELECT", "1", "FROM", "T"}, 0, false, {}}},
        {"SELECT abq'{' , (1), '}' FROM T", D::Firebird, {{"SELECT", "ABQ", "1", "FROM", "T"}, 1, false, {}}},
        {"SELECT _UTF8'(' || x'41' || n';' FROM T", D::Firebird, {{"SELECT", "_UTF8", "X", "N", "FROM", "T"}, 0, false, {}}},
        // On SQLite a q is a name and its quote a plain text.
        {"SELECT q'{'}' AS A, GEN_ID(G, 1) AS B, q'{'}' AS C FROM T", D::SQLite, {{"SELECT", "Q", "AS", "C", "FROM", "T"}, 0, false, {}}},
        // SQLite's names in brackets and backquotes, and its blobs, which end
        // at their first quote.
        {"SELECT 1 AS [it's], (2) AS [(], 3 AS [;] FROM T", D::SQLite, {{"SELECT", "1", "AS", "2", "AS", "3", "AS", "FROM", "T"}, 1, false, {}}},
        {"SELECT 1 AS `a``;(`, :P FROM T", D::SQLite, {{"SELECT", "1", "AS", "P", "FROM", "T"}, 0, false, {"P"}}},
        {"SELECT x'41', ('x'';') FROM T; DELETE FROM T", D::SQLite, {{"SELECT", "FROM", "T", "DELETE", "FROM", "T"}, 1, true, {}}},
        {"SELECT 1 FROM T /* ; DELETE FROM T", D::SQLite, {{"SELECT", "1", "FROM", "T"}, 0, false, {}}},
        // On the server brackets are no quotes.
        {"SELECT 1 AS [it's], (2) AS [(], 3 AS [;] FROM T", D::Firebird, {{"SELECT", "1", "AS", "IT"}, 0, false, {}}},
    };
    for (const auto &p : przypadki) {
        const QString t = QString::fromLatin1(p.tekst);
        const char *jak = p.dialekt == D::SQLite ? " (SQLite)" : " (serwer)";
        EXPECT_EQ(sql::words(t, p.dialekt), p.odczyt.slowa) << p.tekst << jak;
        EXPECT_EQ(sql::nestingDepth(t, p.dialekt), p.odczyt.glebokosc) << p.tekst << jak;
        EXPECT_EQ(sql::secondStatement(t, p.dialekt), p.odczyt.druga) << p.tekst << jak;
        QStringList parametry;
        sql::positional(t, &parametry, {}, p.dialekt);
        EXPECT_EQ(parametry, p.odczyt.parametry) << p.tekst << jak;
    }
    // The program's own statements are read as before: no q'..' texts.
    EXPECT_EQ(sql::words(QStringLiteral("SELECT q'{a}' FROM T")), QStringList({"SELECT", "Q", "FROM", "T"}));
    EXPECT_EQ(sql::quotedNames(QStringLiteral("SELECT `a`, [b], \"c\" FROM T"), sql::Dialect::SQLite),
              QStringList({"a", "b", "c"}));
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
