// A write on the local database that meets another program's write lock: it
// waits with the wait window, then either goes in (the other program ended
// its write) or fails saying plainly that the database is busy. A server
// connection that breaks: the wait for the server with the wait window, and
// the user told of the break once.
#include "core/CzekanieNaBaze.h"
#include "core/ScriptedUi.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ui/OknoCzekajObliczenia.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/OczekiwanieNaBlokade.h"
#include "platform/db/Statement.h"
#include "support/ObcaTransakcja.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace {

// Holds a local database in a temporary file, with a shortened lock wait. The settings stay in s
// so that a test can open a second, competing connection to the same file.
class CzekanieNaBazeTest : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        // The skip leaves SetUp at once, so nothing below is created on another engine.
        if (testing_support::engineUnderTest() != db::Engine::SQLite)
            GTEST_SKIP() << "the wait for a write lock is the local database's";
        s.path = dir.filePath("baza.sqlite");
        baza = std::make_unique<db::Database>(QStringLiteral("DB_JB"));
        baza->setSettings(s);
        baza->open();
        baza->execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
        // The wait limit is shared by the whole process, so its value is kept here and put back in
        // TearDown.
        limit = db::sqliteLockWaitMs();
        // The first test measures against these 1000 ms, and the second releases the lock well
        // within them.
        db::sqliteLockWaitMs() = 1000;
        CzekanieNaBaze::Wlacz();
    }
    void TearDown() override
    {
        CzekanieNaBaze::Wylacz();
        db::sqliteLockWaitMs() = limit;
        // The connection is closed before the fixture's temporary folder, which holds its file, is
        // removed.
        baza.reset();
        ScriptedUi::TearDown();
    }
    int wierszy() { return testing_support::liczba(*baza, QStringLiteral("SELECT COUNT(*) FROM T")); }

    QTemporaryDir dir;
    db::ConnectionSettings s;
    std::unique_ptr<db::Database> baza;
    int limit = 0;
};

TEST_F(CzekanieNaBazeTest, AWriteWaitsWithTheWaitWindowThenReportsTheBusyDatabase)
{
    // The other transaction has inserted a row and holds the write lock until zwolnij, so the
    // insert below can't get in.
    testing_support::ObcaTransakcja obca(s, {QStringLiteral("INSERT INTO T VALUES (1)")}, 60000);
    QElapsedTimer czas;
    czas.start();
    try {
        baza->execute(QStringLiteral("INSERT INTO T VALUES (2)"));
        ADD_FAILURE() << "written under another program's lock";
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(e.errorCode(), EDBEngineError::LockConflict);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Baza danych jest zajęta: zapisuje w niej inny program lub inna "
                                                          "stacja robocza. Spróbuj ponownie za chwilę.")))
            << e.message().toStdString();
    }
    // The clock started after the lock was taken, so this measures the failed write alone: it must
    // have used up the whole limit set in SetUp.
    EXPECT_GE(czas.elapsed(), 1000);
    // The window was shown during the wait and goes once the events run.
    ASSERT_NE(fmCzekajObliczenia::frmCzekajObliczenia(), nullptr);
    EXPECT_TRUE(fmCzekajObliczenia::frmCzekajObliczenia()->isVisible());
    EXPECT_EQ(fmCzekajObliczenia::frmCzekajObliczenia()->lbl()->text(), CzekanieNaBaze::Tekst());
    QCoreApplication::processEvents();
    // Either outcome will do, a window already destroyed or one only hidden, so the pointer is
    // tested before it is used.
    EXPECT_TRUE(!fmCzekajObliczenia::frmCzekajObliczenia() || !fmCzekajObliczenia::frmCzekajObliczenia()->isVisible());
    obca.zwolnij();
    // Zero rows prove two things: the other program's insert was rolled back, and the refused
    // write left nothing behind.
    EXPECT_EQ(wierszy(), 0);
}

TEST_F(CzekanieNaBazeTest, AWriteGoesInWhenTheOtherProgramEndsDuringTheWait)
{
    testing_support::ObcaTransakcja obca(s, {QStringLiteral("INSERT INTO T VALUES (1)")}, 60000);
    // The other program rolls back while this one waits.
    db::setSqliteLockWaitNotifier([&](int ms) {
        if (ms >= 300)
            obca.zwolnij();
    });
    baza->execute(QStringLiteral("INSERT INTO T VALUES (2)"));
    // The single row is this program's own; the other insert went with its rollback.
    EXPECT_EQ(wierszy(), 1);
}

// Works on a server database with two connections: the one a test breaks, and zarzadca, which does
// the breaking from outside.
class CzekanieNaSerwerTest : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        if (testing_support::engineUnderTest() != db::Engine::Firebird)
            GTEST_SKIP() << "only a server connection can break";
        tdb.emplace();
        zarzadca = tdb->second(QStringLiteral("ZARZADCA"));
        czekanie = db::serverReconnectWaitMs();
        CzekanieNaBaze::Wlacz();
    }
    void TearDown() override
    {
        CzekanieNaBaze::Wylacz();
        // TearDown runs after a skipped SetUp too. The saved wait is then still 0 and must not be
        // written over the real one.
        if (czekanie)
            db::serverReconnectWaitMs() = czekanie;
        // The extra connection came from tdb, so it is let go before the temporary database
        // itself.
        zarzadca.reset();
        tdb.reset();
        ScriptedUi::TearDown();
    }
    // The server ends the connection's attachment, as a restart does.
    void zerwij(db::Database &baza)
    {
        // CURRENT_CONNECTION names the connection that asks, so this query has to run on the one
        // to be broken, while it still works.
        const QVariant id = db::scalar(baza, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        // Deleting a row of MON$ATTACHMENTS makes Firebird end that attachment. It goes through
        // zarzadca, so the broken connection learns of it only at its next statement.
        db::execute(*zarzadca, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {id});
    }
    // RDB$DATABASE holds exactly one row, so the result 1 shows that the statement really reached
    // the server.
    int liczba(db::Database &baza) { return testing_support::liczba(baza, QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE")); }

    std::optional<testing_support::TempDatabase> tdb;
    std::unique_ptr<db::Database> zarzadca;
    int czekanie = 0;
};

TEST_F(CzekanieNaSerwerTest, ABreakRepairedByTheNextWorkIsToldOnceWhenTheWorkHasEnded)
{
    db::Database &baza = tdb->db();
    std::unique_ptr<db::Database> druga = tdb->second();
    // A restart ends both connections; the work uses both.
    zerwij(baza);
    zerwij(*druga);
    // The first statement on each broken connection has to reconnect and still give its result,
    // with no error reaching the caller.
    EXPECT_EQ(liczba(baza), 1);
    EXPECT_EQ(liczba(*druga), 1);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << "nothing stands in the middle of the work";
    // The message is held back until events run. Two connections broke, yet one message is
    // expected.
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs->messages().size(), 1) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dialogs->messages().at(0).text, CzekanieNaBaze::TekstPrzywrocenia(QStringLiteral("localhost")));
    EXPECT_TRUE(CzekanieNaBaze::TekstPrzywrocenia(QStringLiteral("localhost"))
                    .startsWith(QStringLiteral("Połączenie z serwerem bazy danych (localhost) zostało przerwane")));
}

TEST_F(CzekanieNaSerwerTest, AServerAwayIsWaitedForWithTheWaitWindowAndTheFailureSaysSoWithoutCodes)
{
    // A short wait keeps the test quick, as the database stays away until the wait has run out.
    db::serverReconnectWaitMs() = 600;
    db::Database &baza = tdb->db();
    zerwij(baza);
    // The managing connection is closed first, so that it does not keep the database in use while
    // its file is renamed.
    zarzadca.reset();
    const QString plik = tdb->settings().path;
    // With the file under another name every attempt to reconnect fails, although the server
    // itself is running.
    ASSERT_TRUE(QFile::rename(plik, plik + QStringLiteral(".odlozona")));
    QString tekst;
    try {
        liczba(baza);
        ADD_FAILURE() << "a statement ran without its database";
    } catch (const EDBEngineError &) {
        // TekstWyjatku takes no argument, so it is called inside the handler, while the exception
        // is still the current one.
        tekst = ZDutils::TekstWyjatku();
    }
    // The window told the wait and went with it.
    ASSERT_NE(fmCzekajObliczenia::frmCzekajObliczenia(), nullptr);
    EXPECT_EQ(fmCzekajObliczenia::frmCzekajObliczenia()->lbl()->text(), CzekanieNaBaze::TekstSerwera(QStringLiteral("localhost")));
    // No events have run since the failure, yet the window is already hidden, unlike the one for
    // the write lock, which stays until events are processed.
    EXPECT_FALSE(fmCzekajObliczenia::frmCzekajObliczenia()->isVisible());
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Połączenie z serwerem bazy danych (localhost) zostało przerwane i nie udało się")))
        << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Error code"))) << tekst.toStdString();

    // The file gets its name back, so the same connection can recover and TearDown finds the
    // database where it was.
    ASSERT_TRUE(QFile::rename(plik + QStringLiteral(".odlozona"), plik));
    EXPECT_EQ(liczba(baza), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << "the failure told the break: " << dialogs->texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace
