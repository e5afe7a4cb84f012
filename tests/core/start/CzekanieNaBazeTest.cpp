// A write on the local database that meets another program's write lock: it
// waits with the wait window, then either goes in (the other program ended
// its write) or fails saying plainly that the database is busy.
#include "core/CzekanieNaBaze.h"
#include "core/ScriptedUi.h"
#include "core/ui/OknoCzekajObliczenia.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/OczekiwanieNaBlokade.h"
#include "support/ObcaTransakcja.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>

namespace {

class CzekanieNaBazeTest : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        if (testing_support::engineUnderTest() != db::Engine::SQLite)
            GTEST_SKIP() << "the wait for a write lock is the local database's";
        s.path = dir.filePath("baza.sqlite");
        baza = std::make_unique<db::Database>(QStringLiteral("DB_JB"));
        baza->setSettings(s);
        baza->open();
        baza->execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
        limit = db::sqliteLockWaitMs();
        db::sqliteLockWaitMs() = 1000;
        CzekanieNaBaze::Wlacz();
    }
    void TearDown() override
    {
        CzekanieNaBaze::Wylacz();
        db::sqliteLockWaitMs() = limit;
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
    EXPECT_GE(czas.elapsed(), 1000);
    // The window was shown during the wait and goes once the events run.
    ASSERT_NE(fmCzekajObliczenia::frmCzekajObliczenia(), nullptr);
    EXPECT_TRUE(fmCzekajObliczenia::frmCzekajObliczenia()->isVisible());
    EXPECT_EQ(fmCzekajObliczenia::frmCzekajObliczenia()->lbl()->text(), CzekanieNaBaze::Tekst());
    QCoreApplication::processEvents();
    EXPECT_TRUE(!fmCzekajObliczenia::frmCzekajObliczenia() || !fmCzekajObliczenia::frmCzekajObliczenia()->isVisible());
    obca.zwolnij();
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
    EXPECT_EQ(wierszy(), 1);
}

} // namespace
