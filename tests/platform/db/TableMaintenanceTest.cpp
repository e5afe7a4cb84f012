// Columns inserted and moved with the rows, keys, indexes and the views that
// read the table kept, on the storage under test; a failed change leaves the
// table as it was.
#include "support/TestDb.h"

#include "platform/base/Errors.h"
#include "platform/db/Introspection.h"
#include "platform/db/OczekiwanieNaBlokade.h"
#include "platform/db/TableMaintenance.h"
#include "support/ObcaTransakcja.h"

#include <functional>

#include <gtest/gtest.h>

using testing_support::kolumny;
using testing_support::liczba;
using testing_support::tekst;
using testing_support::wartosc;
using testing_support::wiersze;
using testing_support::wykonaj;

namespace {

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
    db::insertColumns(baza(), QStringLiteral("t3"),
                      {{QStringLiteral("N1"), QStringLiteral("INTEGER"), 1},
                       {QStringLiteral("N5"), QStringLiteral("VARCHAR(5)"), 5},
                       {QStringLiteral("B"), QStringLiteral("INTEGER"), 4}});   // already there: left alone
    EXPECT_EQ(kolumny(baza(), QStringLiteral("T3")), QStringList({"N1", "A", "B", "C", "N5"}));
    EXPECT_EQ(wierszeT3(), przed);
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM T3 WHERE N1 IS NULL AND N5 IS NULL")), 2);
    // The key and the unique index still refuse repeats.
    EXPECT_THROW(wykonaj(baza(), QStringLiteral("INSERT INTO T3 (A, B, C) VALUES (1, 'x', 0)")), EDBEngineError);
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
    db::moveColumn(baza(), QStringLiteral("T3"), QStringLiteral("C"), 10);
    EXPECT_EQ(kolumny(baza(), QStringLiteral("T3")), QStringList({"A", "B", "C"}));
    db::reorderColumns(baza(), QStringLiteral("T3"), {QStringLiteral("b"), QStringLiteral("C"), QStringLiteral("a")});
    EXPECT_EQ(kolumny(baza(), QStringLiteral("T3")), QStringList({"B", "C", "A"}));
    EXPECT_EQ(wierszeT3(), przed);
    EXPECT_DOUBLE_EQ(wartosc(baza(), QStringLiteral("SELECT C FROM V_T3 WHERE A = 2")).toDouble(), 2.25);
    EXPECT_TRUE(baza().structure().indexExists(QStringLiteral("T3_BC")));
}

TEST_F(TableMaintenance, AWrongRequestChangesNothing)
{
    tabelaT3();
    // An order that misses a column, a column that is not there, a missing table.
    EXPECT_THROW(db::reorderColumns(baza(), QStringLiteral("T3"), {QStringLiteral("A"), QStringLiteral("B")}), EDatabaseError);
    EXPECT_THROW(db::reorderColumns(baza(), QStringLiteral("T3"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("X")}),
                 EDatabaseError);
    EXPECT_THROW(db::moveColumn(baza(), QStringLiteral("T3"), QStringLiteral("X"), 1), EDatabaseError);
    EXPECT_THROW(db::insertColumns(baza(), QStringLiteral("BRAK"), {{QStringLiteral("N"), QStringLiteral("INTEGER"), 1}}),
                 EDatabaseError);
    // A missing table is told as one that could not be opened, named below.
    try {
        db::moveColumn(baza(), QStringLiteral("BRAK"), QStringLiteral("N"), 1);
        ADD_FAILURE() << "a missing table was changed";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Przed wykonaniem operacji należy otworzyć tabelę\nBrak tabeli BRAK."));
    }
    EXPECT_EQ(kolumny(baza(), QStringLiteral("T3")), QStringList({"A", "B", "C"}));
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM T3")), 2);
}

TEST_F(TableMaintenance, ALocalRebuildThatFailsLeavesTheTableAsItWas)
{
    if (baza().isServer())
        GTEST_SKIP() << "the rebuild belongs to the local storage";
    tabelaT3();
    db::LocalTableLayout s = db::localTableLayout(baza(), QStringLiteral("T3"));
    ASSERT_EQ(s.columns.size(), 3);
    // The rows break a new check on C.
    s.columns[2].definition = QStringLiteral("C DOUBLE PRECISION CHECK (C > 2)");
    EXPECT_THROW(db::rebuildLocalTable(baza(), QStringLiteral("T3"), s.columns), EDBEngineError);
    EXPECT_EQ(kolumny(baza(), QStringLiteral("T3")), QStringList({"A", "B", "C"}));
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM T3")), 2);
    EXPECT_EQ(baza().structure().tables().filter(QStringLiteral("PRZEBUDOWA"), Qt::CaseInsensitive), QStringList());
}

// Another program (the local storage) or workstation (the server) in the
// middle of its work on the table: the change is refused as one that needs
// the table to itself, and the table stays as it was; once the other is done
// the change goes through. On the server the other's work on another table
// does not hold the change up.
TEST_F(TableMaintenance, ATableHeldByAnotherProgramIsNotChanged)
{
    tabelaT3();
    wykonaj(baza(), QStringLiteral("CREATE TABLE T4 (A INTEGER)"));
    const bool serwer = baza().isServer();
    const QString przed = wierszeT3();
    const int limit = db::sqliteLockWaitMs();
    db::sqliteLockWaitMs() = 300;
    const struct {
        const char *opis;
        QString polecenie;
        bool odmowa;
    } przypadki[] = {
        {"writing its rows", QStringLiteral("UPDATE T3 SET B = B WHERE A = 1"), true},
        {"reading its rows, changing none", QStringLiteral("UPDATE T3 SET B = B WHERE C < 0"), true},
        // The local storage has one write lock for the whole file.
        {"writing another table", QStringLiteral("INSERT INTO T4 (A) VALUES (1)"), !serwer},
    };
    const QList<std::function<void()>> zmiany = {
        [this] { db::insertColumns(baza(), QStringLiteral("t3"), {{QStringLiteral("N"), QStringLiteral("INTEGER"), 1}}); },
        [this] { db::moveColumn(baza(), QStringLiteral("T3"), QStringLiteral("C"), 1); },
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        if (!p.odmowa) {
            testing_support::ObcaTransakcja obca(tmp.settings(), {p.polecenie}, 20000);
            EXPECT_NO_THROW(db::moveColumn(baza(), QStringLiteral("T3"), QStringLiteral("C"), 1));
            obca.zwolnij();
            EXPECT_EQ(kolumny(baza(), QStringLiteral("T3")), QStringList({"C", "A", "B"}));
            db::moveColumn(baza(), QStringLiteral("T3"), QStringLiteral("C"), 3);
            continue;
        }
        for (const auto &zmiana : zmiany) {
            testing_support::ObcaTransakcja obca(tmp.settings(), {p.polecenie}, 20000);
            try {
                zmiana();
                ADD_FAILURE() << "a held table was changed";
            } catch (const EDBEngineError &e) {
                EXPECT_EQ(e.errorCode(), EDBEngineError::LockConflict);
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Tabela musi być otwarta w trybie wyłączności\n"
                                                                  "Tabelę T3 używa inny program lub inna stacja robocza; "
                                                                  "nic nie zmieniono.")))
                    << e.message().toStdString();
            }
            obca.zwolnij();
            EXPECT_FALSE(obca.czekanoNaNia());
            EXPECT_EQ(kolumny(baza(), QStringLiteral("T3")), QStringList({"A", "B", "C"}));
            EXPECT_EQ(wierszeT3(), przed);
        }
    }
    db::sqliteLockWaitMs() = limit;
    // Nobody else at work: the change is made.
    db::insertColumns(baza(), QStringLiteral("T3"), {{QStringLiteral("N"), QStringLiteral("INTEGER"), 1}});
    EXPECT_EQ(kolumny(baza(), QStringLiteral("T3")), QStringList({"N", "A", "B", "C"}));
    EXPECT_EQ(wierszeT3(), przed);
}

} // namespace
