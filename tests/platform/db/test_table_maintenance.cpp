// Columns inserted and moved with the rows, keys, indexes and the views that
// read the table kept, on the storage under test; a failed change leaves the
// table as it was.
#include "support/TestDb.h"

#include "platform/base/Errors.h"
#include "platform/db/Introspection.h"
#include "platform/db/TableMaintenance.h"

#include <gtest/gtest.h>

using testing_support::kolumny;
using testing_support::liczba;
using testing_support::tekst;
using testing_support::wartosc;
using testing_support::wiersze;
using testing_support::wykonaj;

namespace {

// Runs column changes against a small table T3 and compares its column order, rows, indexes and
// view before and after. GoogleTest builds a new fixture for each test, so a test that needs T3
// first calls tabelaT3 on its own temporary database. Tests that expect the data to survive take
// the text of wierszeT3 before the change and compare it afterwards, while kolumny gives the
// physical column order.
class TableMaintenance : public ::testing::Test {
protected:
    testing_support::TempDatabase tmp;
    db::Database &baza() { return tmp.db(); }

    // T3 (A, B, C): two rows, a unique index on (B, C), a view.
    void tabelaT3()
    {
        wykonaj(baza(), QStringLiteral("CREATE TABLE T3 (A INTEGER NOT NULL PRIMARY KEY, B VARCHAR(10), C DOUBLE PRECISION)"));
        wykonaj(baza(), QStringLiteral("CREATE UNIQUE INDEX T3_BC ON T3 (B, C)"));
        wykonaj(baza(), QStringLiteral("INSERT INTO T3 (A, B, C) VALUES (1, 'jeden', 1.5)"));
        wykonaj(baza(), QStringLiteral("INSERT INTO T3 (A, B, C) VALUES (2, 'dwa', 2.25)"));
    }

    // Names the columns and sorts by A, so the text stays the same when columns only change
    // places. Fields are joined with | and rows with a semicolon.
    QString wierszeT3()
    {
        QStringList out;
        for (const QVariantList &w : wiersze(baza(), QStringLiteral("SELECT A, B, C FROM T3 ORDER BY A"))) {
            QStringList pola;
            for (const QVariant &v : w)
                pola << tekst(v);
            out << pola.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }
};

// Needs no database, as the order is worked out from names and places alone. Places count from 1
// in the finished order: 0 gives the first place, 99 the last, and n comes back as N. With N and M
// both asking for 2, N gets it and M follows, giving A, N, M, B, C.
TEST(TableMaintenanceOrder, NewColumnsTakeTheirPlaces)
{
    const QStringList abc = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const struct {
        QList<db::NewColumn> nowe;
        QStringList kolejnosc;
    } przypadki[] = {
        {{{QStringLiteral("n"), {}, 1}}, {"N", "A", "B", "C"}},
        {{{QStringLiteral("N"), {}, 4}}, {"A", "B", "C", "N"}},
        {{{QStringLiteral("N"), {}, 99}}, {"A", "B", "C", "N"}},
        {{{QStringLiteral("N"), {}, 0}}, {"N", "A", "B", "C"}},
        {{{QStringLiteral("N"), {}, 2}, {QStringLiteral("M"), {}, 2}}, {"A", "N", "M", "B", "C"}},
        {{{QStringLiteral("Z"), {}, 5}, {QStringLiteral("Y"), {}, 1}}, {"Y", "A", "B", "C", "Z"}},
        // Both beyond the end: the first takes the last place, the second the one before.
        {{{QStringLiteral("Z"), {}, 9}, {QStringLiteral("Y"), {}, 9}}, {"A", "B", "C", "Y", "Z"}},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(db::orderWithInsertedColumns(abc, p.nowe), p.kolejnosc) << p.kolejnosc.join(QLatin1Char(',')).toStdString();
}

TEST_F(TableMaintenance, InsertedColumnsKeepRowsKeysAndIndexes)
{
    tabelaT3();
    const QString przed = wierszeT3();
    // Place 5 counts N1 as well: three old columns and N1 make four, so N5 comes last. The table
    // name is matched whatever its case.
    db::insertColumns(baza(), QStringLiteral("t3"),
                      {{QStringLiteral("N1"), QStringLiteral("INTEGER"), 1},
                       {QStringLiteral("N5"), QStringLiteral("VARCHAR(5)"), 5},
                       {QStringLiteral("B"), QStringLiteral("INTEGER"), 4}});   // already there: left alone
    EXPECT_EQ(kolumny(baza(), QStringLiteral("T3")), QStringList({"N1", "A", "B", "C", "N5"}));
    EXPECT_EQ(wierszeT3(), przed);
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM T3 WHERE N1 IS NULL AND N5 IS NULL")), 2);
    // The key and the unique index still refuse repeats.
    EXPECT_THROW(wykonaj(baza(), QStringLiteral("INSERT INTO T3 (A, B, C) VALUES (1, 'x', 0)")), EDBEngineError);
    // Key 3 is new, so only the index on (B, C) can refuse this row, which repeats the pair of row
    // 2. The insert before it repeats key 1 with a new pair, so there only the primary key can
    // refuse.
    EXPECT_THROW(wykonaj(baza(), QStringLiteral("INSERT INTO T3 (A, B, C) VALUES (3, 'dwa', 2.25)")), EDBEngineError);
    EXPECT_TRUE(baza().structure().indexExists(QStringLiteral("T3_BC")));
}

TEST_F(TableMaintenance, MovedColumnsKeepRowsAndTheViewsThatReadThem)
{
    tabelaT3();
    wykonaj(baza(), QStringLiteral("CREATE VIEW V_T3 AS SELECT A, C FROM T3"));
    const QString przed = wierszeT3();
    db::moveColumn(baza(), QStringLiteral("T3"), QStringLiteral("c"), 1);
    EXPECT_EQ(kolumny(baza(), QStringLiteral("T3")), QStringList({"C", "A", "B"}));
    // A place beyond the end means the last one, so C goes from first back to third.
    db::moveColumn(baza(), QStringLiteral("T3"), QStringLiteral("C"), 10);
    EXPECT_EQ(kolumny(baza(), QStringLiteral("T3")), QStringList({"A", "B", "C"}));
    db::reorderColumns(baza(), QStringLiteral("T3"), {QStringLiteral("b"), QStringLiteral("C"), QStringLiteral("a")});
    EXPECT_EQ(kolumny(baza(), QStringLiteral("T3")), QStringList({"B", "C", "A"}));
    EXPECT_EQ(wierszeT3(), przed);
    // The columns now stand as B, C, A, so 2.25 shows that the view still finds C after the moves.
    EXPECT_DOUBLE_EQ(wartosc(baza(), QStringLiteral("SELECT C FROM V_T3 WHERE A = 2")).toDouble(), 2.25);
    EXPECT_TRUE(baza().structure().indexExists(QStringLiteral("T3_BC")));
}

TEST_F(TableMaintenance, AWrongRequestChangesNothing)
{
    tabelaT3();
    // An order that misses a column, a column that is not there, a missing table.
    EXPECT_THROW(db::reorderColumns(baza(), QStringLiteral("T3"), {QStringLiteral("A"), QStringLiteral("B")}), EDatabaseError);
    // Three names match the number of columns in T3, so comparing counts alone would not catch
    // this one.
    EXPECT_THROW(db::reorderColumns(baza(), QStringLiteral("T3"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("X")}),
                 EDatabaseError);
    EXPECT_THROW(db::moveColumn(baza(), QStringLiteral("T3"), QStringLiteral("X"), 1), EDatabaseError);
    EXPECT_THROW(db::insertColumns(baza(), QStringLiteral("BRAK"), {{QStringLiteral("N"), QStringLiteral("INTEGER"), 1}}),
                 EDatabaseError);
    // A missing table is told as one that could not be opened, named below.
    try {
        db::moveColumn(baza(), QStringLiteral("BRAK"), QStringLiteral("N"), 1);
        // Reached only when nothing was thrown. It records the failure without ending the test, so
        // the checks on T3 below still run.
        ADD_FAILURE() << "a missing table was changed";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Przed wykonaniem operacji należy otworzyć tabelę\nBrak tabeli BRAK."));
    }
    // Checked once after all the refused calls, so a change left behind by one of them would show
    // here.
    EXPECT_EQ(kolumny(baza(), QStringLiteral("T3")), QStringList({"A", "B", "C"}));
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM T3")), 2);
}

TEST_F(TableMaintenance, ALocalRebuildThatFailsLeavesTheTableAsItWas)
{
    // The skip leaves the test at once, before T3 is created.
    if (baza().isServer())
        GTEST_SKIP() << "the rebuild belongs to the local storage";
    tabelaT3();
    db::LocalTableLayout s = db::localTableLayout(baza(), QStringLiteral("T3"));
    // Stops the test here if the layout has another size, since the next step writes to
    // columns[2].
    ASSERT_EQ(s.columns.size(), 3);
    // The rows break a new check on C.
    s.columns[2].definition = QStringLiteral("C DOUBLE PRECISION CHECK (C > 2)");
    // Row 1 has C = 1.5 and breaks the check, while row 2 with 2.25 would pass, so a single bad
    // row must be enough to refuse the whole rebuild.
    EXPECT_THROW(db::rebuildLocalTable(baza(), QStringLiteral("T3"), s.columns), EDBEngineError);
    EXPECT_EQ(kolumny(baza(), QStringLiteral("T3")), QStringList({"A", "B", "C"}));
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM T3")), 2);
    // No table with PRZEBUDOWA in its name, in any case, may remain after the failure.
    EXPECT_EQ(baza().structure().tables().filter(QStringLiteral("PRZEBUDOWA"), Qt::CaseInsensitive), QStringList());
}

} // namespace
