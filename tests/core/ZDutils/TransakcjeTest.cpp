// Transactions of the session's databases on the storage under test, what the
// user and the log learn when there is no transaction, and the forced write of
// a dataset's pending edit.
#include "../ScriptedUi.h"
#include "support/StanSesjiTestu.h"
#include "core/Appex.h"
#include "core/ZDutils/Baza.h"
#include "core/ZDutils/Transakcje.h"
#include "platform/base/Errors.h"
#include "platform/db/DbfTable.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/TestDb.h"

#include <QFile>
#include <QTemporaryDir>
#include <typeinfo>

using namespace ZDutils;
using testing_support::TempDatabase;

namespace {

// Runs the transaction functions and BDEcommit against a temporary database and checks up to three
// results of a call: the returned bool, the dialogs caught by the scripted UI and the text of an
// error log file. A fresh JBT table, a logger and local session mode are set up before each test.
// Expectations branch on lokalna(), because SQLite and a server differ in how two connections
// share a transaction and in whether a pending edit is posted. Dialogs and log entries pile up
// within a test, so one that checks several cases clears them in between.
class Transakcje : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        logger.setErrorLog(m_dir.filePath(QStringLiteral("except.log")));
        UstawAppException(&logger);
        UstawSerwerSesji(false);
        tdb = std::make_unique<TempDatabase>();
        baza().execute(QStringLiteral("CREATE TABLE JBT (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10))"));
    }
    void TearDown() override
    {
        // The session mode is set outside the fixture object, so it is put back to local here or
        // the server mode of one test would carry over into the next.
        UstawSerwerSesji(false);
        tdb.reset();
        ScriptedUi::TearDown();
    }

    db::Database &baza() { return tdb->db(); }
    bool lokalna() const { return testing_support::engineUnderTest() == db::Engine::SQLite; }

    int wiersze() { return testing_support::liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBT")); }
    // ID is the primary key, so a test has to pass a new id for each row.
    void wstaw(int id) { baza().execute(QStringLiteral("INSERT INTO JBT (ID, V) VALUES (?, 'x')"), {id}); }

    QString log() const
    {
        // A log that cannot be opened, for example because the test deleted it and nothing was
        // written since, reads as empty text, so a contains() check fails instead of matching old
        // entries.
        QFile f(logger.ErrorLog());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    TAppException logger;
    std::unique_ptr<TempDatabase> tdb;

private:
    QTemporaryDir m_dir;
};

TEST_F(Transakcje, ANestedStartJoinsTheOuterTransactionAndOneCommitEndsIt)
{
    auto drugaBaza = tdb->second();
    ASSERT_TRUE(StartTransactionZ(&baza()));
    // The local storage's logical databases share one transaction.
    EXPECT_EQ(drugaBaza->inTransaction(), lokalna());
    wstaw(1);
    // A second start on a busy database returns true but adds no level to unwind: the single
    // CommitX below ends everything.
    EXPECT_TRUE(StartTransactionZ(&baza()));
    EXPECT_TRUE(StartTransactionZ(drugaBaza.get()));
    EXPECT_TRUE(baza().inTransaction());
    wstaw(2);

    EXPECT_TRUE(CommitX(&baza()));
    EXPECT_FALSE(baza().inTransaction());
    EXPECT_EQ(drugaBaza->inTransaction(), !lokalna());   // the server's second connection keeps its own
    // Ends the transaction the server's second connection still holds. On SQLite none is left by
    // now, so the result is ignored, and the silent flag keeps the dialog list empty for the last
    // check.
    CommitLubRollbackX(drugaBaza.get(), true, false);
    // Both inserts were committed by the one commit: a rollback finds nothing to undo.
    EXPECT_FALSE(RollbackX(&baza(), true));
    EXPECT_EQ(wiersze(), 2);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(Transakcje, EndingWithoutATransactionIsLoggedAndShownUnlessSilent)
{
    struct Przypadek {
        bool (*funkcja)(db::Database *, bool, bool);
        const char *kontekst;
        bool cicho;
        const char *komunikat;   // nullptr: nothing shown
    };
    // Each function runs once silent and once not: the flag suppresses the dialog, while the log
    // entry is expected in all four cases.
    const Przypadek przypadki[] = {
        {CommitX, "ZDutils.CommitX", true, nullptr},
        {CommitX, "ZDutils.CommitX", false, "Nie można rozpocząć zapisu danych (brak transakcji)."},
        {RollbackX, "ZDutils.RollbackX", true, nullptr},
        {RollbackX, "ZDutils.RollbackX", false,
         "Nie można rozpocząć przywracania danych do postaci sprzed zmian (brak transakcji)."},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(std::string(p.kontekst) + (p.cicho ? " cicho" : ""));
        dialogs->clear();
        // Without deleting the log, the context written by the previous case could satisfy the
        // checks below.
        QFile::remove(logger.ErrorLog());
        EXPECT_FALSE(p.funkcja(&baza(), p.cicho, true));   // no abort: nothing failed
        if (p.komunikat) {
            ASSERT_EQ(dialogs->messages().size(), 1);
            EXPECT_EQ(dialogs->messages().at(0).text, QString::fromUtf8(p.komunikat));
        } else {
            EXPECT_TRUE(dialogs->messages().isEmpty());
        }
        EXPECT_TRUE(log().contains(QStringLiteral("Function: ") + QLatin1String(p.kontekst)));
        EXPECT_TRUE(log().contains(QStringLiteral("(poza blokiem except)")));
    }
}

TEST_F(Transakcje, FailuresAreReportedAndRaiseTheSilentAbortOnRequest)
{
    // An unopened database makes the start itself fail. With false as the second argument this
    // gives a dialog, a log entry and a false result, but no exception.
    db::Database zamknieta(QStringLiteral("DB_JB"));   // never opened
    EXPECT_FALSE(StartTransactionZ(&zamknieta, false));
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().at(0).text.startsWith(QStringLiteral("Błąd w trakcie blokowania dostępu do danych.")));
    EXPECT_TRUE(log().contains(QStringLiteral("Function: ZDutils.StartTransactionZ")));

    struct Przypadek {
        const char *nazwa;
        std::function<bool()> wywolanie;
        const char *komunikat;
    };
    // A null database counts as a failure, not as a missing transaction, so the texts differ from
    // those of the previous test and the abort request takes effect.
    const Przypadek przypadki[] = {
        {"StartTransactionZ", [&] { return StartTransactionZ(&zamknieta, true); },
         "Błąd w trakcie blokowania dostępu do danych."},
        {"CommitX", [] { return CommitX(nullptr, false, true); }, "Błąd w trakcie zapisu danych."},
        {"RollbackX", [] { return RollbackX(nullptr, false, true); },
         "Błąd w trakcie przywracania danych do postaci sprzed zmian."},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        dialogs->clear();
        try {
            p.wywolanie();
            ADD_FAILURE() << "no silent abort";
        } catch (const EAbort &e) {
            // The catch also accepts classes derived from EAbort; comparing typeid insists on
            // exactly EAbort.
            EXPECT_EQ(typeid(e), typeid(EAbort));
        }
        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_TRUE(dialogs->messages().at(0).text.startsWith(QString::fromUtf8(p.komunikat)));
    }
}

TEST_F(Transakcje, CommitOrRollbackCommitsWhenItCanAndIsQuietOtherwise)
{
    ASSERT_TRUE(StartTransactionZ(&baza()));
    wstaw(1);
    EXPECT_TRUE(CommitLubRollbackX(&baza(), true, false));
    EXPECT_EQ(wiersze(), 1);

    QFile::remove(logger.ErrorLog());
    // With no transaction open the commit fails, then the rollback is tried and fails too. That is
    // why both contexts are in the log and the result is false, yet no dialog appears.
    EXPECT_FALSE(CommitLubRollbackX(&baza(), true, false));
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_TRUE(log().contains(QStringLiteral("Function: ZDutils.CommitX")));
    EXPECT_TRUE(log().contains(QStringLiteral("Function: ZDutils.RollbackX")));
    EXPECT_EQ(wiersze(), 1);
}

TEST_F(Transakcje, LocalTablesAreTheLocalStoragesTablesQueriesAndDbaseFiles)
{
    db::Table tabela(nullptr, &baza(), QStringLiteral("JBT"));
    db::Query zapytanie(nullptr, &baza());
    db::Table bezBazy(nullptr, nullptr, QStringLiteral("JBT"));
    db::MemTable pamiec;
    db::DbfTable dbf;
    // The answer is a code, not a bool: 1 for local, 0 for not local, and 255 for a table that has
    // no database to judge by.
    EXPECT_EQ(JestTabelaParadox(&tabela), lokalna() ? 1 : 0);
    EXPECT_EQ(JestTabelaParadox(&zapytanie), lokalna() ? 1 : 0);
    EXPECT_EQ(JestTabelaParadox(&bezBazy), 255);
    EXPECT_EQ(JestTabelaParadox(&pamiec), 0);
    EXPECT_EQ(JestTabelaParadox(&dbf), 1);
    EXPECT_EQ(JestTabelaParadox(nullptr), 0);
}

TEST_F(Transakcje, BDEcommitPostsAPendingEditOfALocalTableAndTouchesNothingOnTheServer)
{
    wstaw(1);
    db::Table tabela(nullptr, &baza(), QStringLiteral("JBT"));
    tabela.open();
    tabela.edit();
    tabela.fieldByName("V").setAsString("zmiana");

    EXPECT_TRUE(BDEcommit(&tabela, true));
    EXPECT_EQ(tabela.isEditing(), !lokalna());
    // The value is read by a separate query, so it shows what is stored and not what the table's
    // edit buffer holds.
    EXPECT_EQ(testing_support::wartosc(baza(), QStringLiteral("SELECT V FROM JBT")).toString().trimmed(),
              lokalna() ? QStringLiteral("zmiana") : QStringLiteral("x"));
    // On the server the edit is still pending and is dropped here.
    tabela.cancel();
}

TEST_F(Transakcje, BDEcommitOnDatasetsThatAreNotLocalTables)
{
    // The session's mode decides for datasets without a database.
    db::MemTable pamiec;
    pamiec.addField(QStringLiteral("A"), db::FieldType::Integer);
    pamiec.createTable();
    // This appended record stays unposted through the next three calls, so isEditing() shows that
    // none of them posted or cancelled it.
    pamiec.append();
    pamiec.fieldByName("A").setAsInteger(1);

    EXPECT_TRUE(BDEcommit(&pamiec, true));     // not a local table: nothing to do
    EXPECT_TRUE(pamiec.isEditing());
    EXPECT_FALSE(BDEcommit(&pamiec, false));   // not a table or query at all
    EXPECT_TRUE(pamiec.isEditing());
    UstawSerwerSesji(true);
    EXPECT_TRUE(BDEcommit(&pamiec, false));    // server mode: nothing to do
    EXPECT_TRUE(pamiec.isEditing());
    // The cases below expect local mode again; in server mode BDEcommit would have nothing to do
    // and return true.
    UstawSerwerSesji(false);

    // A table whose database cannot be told: nothing is written with the flag.
    db::Table bezBazy(nullptr, nullptr, QStringLiteral("JBT"));
    EXPECT_TRUE(BDEcommit(&bezBazy, true));
    EXPECT_FALSE(BDEcommit(&bezBazy, false));   // closed: no data to write

    // A dBase file: the pending edit reaches the file.
    QTemporaryDir dir;
    db::DbfTable dbf(nullptr, dir.filePath(QStringLiteral("A.DBF")));
    dbf.createTable({{QStringLiteral("A"), db::FieldType::Integer, 3, 0}});
    dbf.append();
    dbf.fieldByName("A").setAsInteger(7);
    EXPECT_TRUE(BDEcommit(&dbf, true));
    EXPECT_FALSE(dbf.isEditing());
    // Reopening makes the value come from the file instead of the record in memory.
    dbf.close();
    dbf.open();
    EXPECT_EQ(dbf.fieldByName("A").asInteger(), 7);

    EXPECT_FALSE(BDEcommit(nullptr, false));
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_TRUE(log().contains(QStringLiteral("Function: ZDutils.BDEcommit(TDataSet)")));
    // The failed calls above passed false and showed no dialog; the log marks them as muted.
    EXPECT_TRUE(log().contains(QStringLiteral("(wyciszony)")));
}

} // namespace
