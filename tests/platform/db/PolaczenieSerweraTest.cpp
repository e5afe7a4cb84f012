// A server connection that breaks under the program (the server restarted,
// the attachment ended by the server): the embedded server ends an
// attachment when a row of MON$ATTACHMENTS is deleted, and the attachment's
// next call fails as a broken remote one does (codes of a lost connection).
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/PolaczenieDoOdczytu.h"
#include "platform/db/Statement.h"
#include "platform/db/StraznikSerwera.h"
#include "support/TestDb.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using namespace db;
using testing_support::TempDatabase;

namespace {

class PolaczenieSerwera : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (testing_support::engineUnderTest() != Engine::Firebird)
            GTEST_SKIP() << "only a server connection can break";
        tdb.emplace();
        d().execute(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(20))"));
        zarzadca = tdb->second(QStringLiteral("ZARZADCA"));
        czekanie = serverReconnectWaitMs();
        setServerConnectionNotifier([this](const ServerConnectionEvent &z) { zdarzenia.push_back(z); });
    }
    void TearDown() override
    {
        setServerConnectionNotifier(nullptr);
        if (czekanie)
            serverReconnectWaitMs() = czekanie;
    }
    Database &d() { return tdb->db(); }

    static qint64 idPolaczenia(Database &baza)
    {
        return scalar(baza, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
    }
    // The server ends the attachments as a restart does.
    // The engine lets go of an ended attachment in a thread of its own: until
    // it has, the database stays open in the process, and a connection
    // opened meanwhile joins it even with its file gone. So the break is
    // over only once the attachments are no longer listed.
    void zerwij(const QList<qint64> &id)
    {
        for (qint64 i : id)
            execute(*zarzadca, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {i});
        QElapsedTimer czas;
        czas.start();
        for (qint64 i : id)
            while (scalar(*zarzadca, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {i})
                       .toInt()
                   > 0) {
                ASSERT_LT(czas.elapsed(), 10000) << "the attachment " << i << " was not ended";
                QThread::msleep(10);
            }
    }
    // Whether the process holds the file `plik` open.
    static bool otwartyPlik(const QString &plik)
    {
        const QString kanoniczna = QFileInfo(plik).canonicalFilePath();
        const QDir fd(QStringLiteral("/proc/self/fd"));
        for (const QFileInfo &i : fd.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
            if (i.symLinkTarget() == kanoniczna)
                return true;
        return false;
    }
    QList<int> id(Database &baza)
    {
        QList<int> w;
        for (const QVariantList &r : selectRows(baza, QStringLiteral("SELECT ID FROM T ORDER BY ID")))
            w << r.value(0).toInt();
        return w;
    }
    int ile(ServerConnectionEvent::Kind rodzaj) const
    {
        return int(std::count_if(zdarzenia.begin(), zdarzenia.end(), [rodzaj](const ServerConnectionEvent &z) { return z.kind == rodzaj; }));
    }
    // Connections opened anew whose break is for the program to tell (each
    // break once, whichever connection to the database found it; the
    // administrator's connection above is one of them).
    int doPowiedzenia() const
    {
        return int(std::count_if(zdarzenia.begin(), zdarzenia.end(),
                                 [](const ServerConnectionEvent &z) { return z.kind == ServerConnectionEvent::Restored && !z.told; }));
    }

    std::optional<TempDatabase> tdb;
    std::unique_ptr<Database> zarzadca;
    std::vector<ServerConnectionEvent> zdarzenia;
    int czekanie = 0;
};

// Said in words: what happened and what to do, without the statement or the engine's words.
void oczekujKomunikatu(const EDBEngineError &e, const char *tresc)
{
    EXPECT_EQ(e.errorCode(), EDBEngineError::ConnectionLost);
    EXPECT_TRUE(isConnectionLost(e));
    // The server's own answer is for the log (the event Unavailable), not for the message.
    const QString m = e.message();
    EXPECT_TRUE(m.startsWith(QStringLiteral("Połączenie z serwerem bazy danych (localhost) zostało przerwane"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QString::fromUtf8(tresc))) << m.toStdString();
    for (const char *obce : {"INSERT", "SELECT", "connection", "shutdown", "Error", "Odpowiedź serwera", "I/O", "open"})
        EXPECT_FALSE(m.contains(QLatin1String(obce), Qt::CaseInsensitive)) << m.toStdString();
}

} // namespace

TEST_F(PolaczenieSerwera, AStatementOutsideATransactionRunsAgainOnTheConnectionOpenedAnew)
{
    Statement zlicz(d(), QStringLiteral("SELECT COUNT(*) FROM T WHERE ID > ?"));
    Statement wstaw(d(), QStringLiteral("INSERT INTO T (ID, NAZWA) VALUES (?, ?)"));
    wstaw.bindAll({1, QStringLiteral("przed")}).execute();
    EXPECT_EQ(zlicz.bindAll({0}).scalar().toInt(), 1);
    const qint64 przed = idPolaczenia(d());
    zerwij({przed});

    // Both statements, prepared on the broken connection, run on the new one:
    // a read and a write that never reached the server.
    EXPECT_EQ(wstaw.bindAll({2, QStringLiteral("po")}).execute(), 1);
    EXPECT_EQ(zlicz.bindAll({0}).scalar().toInt(), 2);
    EXPECT_FALSE(d().connectionLost());
    EXPECT_NE(idPolaczenia(d()), przed);
    ASSERT_EQ(ile(ServerConnectionEvent::Restored), 1);
    EXPECT_EQ(doPowiedzenia(), 1) << "a break repaired without a failure is for the program to tell";
    EXPECT_EQ(zdarzenia.back().database, tdb->settings().path);
    EXPECT_EQ(id(d()), (QList<int>{1, 2}));

    // A refusal of the statement itself is no break.
    try {
        execute(d(), QStringLiteral("INSERT INTO BRAK (ID) VALUES (1)"));
        ADD_FAILURE() << "a statement on a missing table ran";
    } catch (const EDBEngineError &e) {
        EXPECT_NE(e.errorCode(), EDBEngineError::ConnectionLost);
    }
    EXPECT_FALSE(d().connectionLost());
    EXPECT_EQ(ile(ServerConnectionEvent::Restored), 1);
}

TEST_F(PolaczenieSerwera, ATransactionCutByTheBreakIsToldAndNothingOfItIsStored)
{
    d().startTransaction();
    execute(d(), QStringLiteral("INSERT INTO T (ID, NAZWA) VALUES (1, 'a')"));
    zerwij({idPolaczenia(d())});
    try {
        execute(d(), QStringLiteral("INSERT INTO T (ID, NAZWA) VALUES (2, 'b')"));
        ADD_FAILURE() << "a statement of a transaction that broke ran";
    } catch (const EDBEngineError &e) {
        oczekujKomunikatu(e, "nie zostało zapisane w bazie danych");
    }
    EXPECT_TRUE(d().connectionLost());
    EXPECT_TRUE(d().inTransaction());
    // Nothing more runs in it (on a connection opened anew it would be
    // stored outside any transaction), nor is it committed.
    EXPECT_THROW(execute(d(), QStringLiteral("INSERT INTO T (ID, NAZWA) VALUES (3, 'c')")), EDBEngineError);
    try {
        d().commit();
        ADD_FAILURE() << "a transaction that broke was committed";
    } catch (const EDBEngineError &e) {
        oczekujKomunikatu(e, "nie zostało zapisane w bazie danych");
    }
    // The rollback of a transaction the server dropped succeeds.
    if (d().inTransaction())
        EXPECT_NO_THROW(d().rollback());
    EXPECT_TRUE(zdarzenia.empty());

    // The next work opens the connection anew; its break was told.
    d().startTransaction();
    execute(d(), QStringLiteral("INSERT INTO T (ID, NAZWA) VALUES (4, 'd')"));
    d().commit();
    EXPECT_EQ(id(*zarzadca), QList<int>{4});
    EXPECT_GE(ile(ServerConnectionEvent::Restored), 1);
    EXPECT_EQ(doPowiedzenia(), 0) << "the failure told the break";
}

TEST_F(PolaczenieSerwera, ATransactionBeganOnABrokenConnectionBeginsOnTheNewOne)
{
    zerwij({idPolaczenia(d())});
    d().startTransaction();
    execute(d(), QStringLiteral("INSERT INTO T (ID, NAZWA) VALUES (1, 'a')"));
    d().commit();
    EXPECT_EQ(id(*zarzadca), QList<int>{1});
    EXPECT_EQ(doPowiedzenia(), 1);
}

TEST_F(PolaczenieSerwera, TheOtherConnectionsOpenAnewWithoutTellingTheBreakAgainAndATransactionOfOneGoesOn)
{
    std::unique_ptr<Database> druga = tdb->second();
    std::unique_ptr<Database> trzecia = tdb->second(QStringLiteral("TRZECIA"));
    // A restart ends every attachment; the third one's transaction is not
    // ended: a break found through another connection must not end it.
    trzecia->startTransaction();
    execute(*trzecia, QStringLiteral("INSERT INTO T (ID, NAZWA) VALUES (3, 'c')"));
    zerwij({idPolaczenia(d()), idPolaczenia(*druga)});

    EXPECT_EQ(id(d()), QList<int>{});
    EXPECT_TRUE(druga->connectionLost()) << "the break found on one connection is the other's too";
    EXPECT_FALSE(trzecia->connectionLost());
    EXPECT_EQ(id(*druga), QList<int>{});
    EXPECT_EQ(ile(ServerConnectionEvent::Restored), 2);
    EXPECT_EQ(doPowiedzenia(), 1) << "one break is told once";

    trzecia->commit();
    EXPECT_EQ(id(*druga), QList<int>{3});
}

TEST_F(PolaczenieSerwera, AServerThatStaysAwayIsToldWithinTheWaitAndTheWorkGoesOnOnceItIsBack)
{
    serverReconnectWaitMs() = 800;
    const QString plik = tdb->settings().path;
    const QString odlozony = plik + QStringLiteral(".odlozona");
    zerwij({idPolaczenia(d())});
    // The database out of the server's reach: no connection opens until it is back.
    zarzadca.reset();
    // The engine closes the database once its last attachment has gone, in
    // its own time, and a connection opened before that joins the database
    // still open whatever became of its file: the database is out of reach
    // once a connection of its own can no longer be opened.
    QElapsedTimer zamkniecie;
    zamkniecie.start();
    while (otwartyPlik(plik)) {
        ASSERT_LT(zamkniecie.elapsed(), 10000) << "the engine kept the database open";
        QThread::msleep(10);
    }
    ASSERT_TRUE(QFile::rename(plik, odlozony));
    for (;;) {
        std::unique_ptr<Database> proba;
        try {
            proba = tdb->second(QStringLiteral("PROBA"));
        } catch (const std::exception &) {
            break;
        }
        proba.reset();
        ASSERT_LT(zamkniecie.elapsed(), 10000) << "the engine kept the database open with its file gone";
        QThread::msleep(20);
    }
    zdarzenia.clear();
    // The first use waits for the server; after a wait in vain the next
    // ones of the same action (the program has not got back to its events)
    // learn at once that it is still away: they try once, without waiting,
    // and say the action's wait. The server's words go to the event, for
    // the log.
    for (int proba = 0; proba < 3; ++proba) {
        QElapsedTimer czas;
        czas.start();
        const int czekaniaPrzed = ile(ServerConnectionEvent::Waiting);
        try {
            if (proba < 2)
                scalar(d(), QStringLiteral("SELECT COUNT(*) FROM T"));
            else
                d().startTransaction();
            ADD_FAILURE() << "a statement ran without its database";
        } catch (const EDBEngineError &e) {
            oczekujKomunikatu(e, "nie udało się nawiązać go ponownie w ciągu 1 s: serwer nie działa");
            EXPECT_TRUE(e.message().contains(QStringLiteral("Gdy serwer znów będzie działał, powtórz czynność"))) << e.message().toStdString();
        }
        if (proba == 0)
            EXPECT_GE(czas.elapsed(), 800);
        else
            EXPECT_EQ(ile(ServerConnectionEvent::Waiting), czekaniaPrzed) << "the server was waited for again";
        ASSERT_FALSE(zdarzenia.empty());
        EXPECT_EQ(zdarzenia.back().kind, ServerConnectionEvent::Unavailable);
        EXPECT_FALSE(ostatniaOdpowiedzSerwera().isEmpty()) << "the server's words for the log";
        EXPECT_TRUE(d().connectionLost());
        EXPECT_FALSE(d().inTransaction());
    }
    EXPECT_GE(ile(ServerConnectionEvent::Waiting), 2);
    EXPECT_EQ(ile(ServerConnectionEvent::Unavailable), 3);
    EXPECT_EQ(ile(ServerConnectionEvent::Restored), 0);

    ASSERT_TRUE(QFile::rename(odlozony, plik));
    execute(d(), QStringLiteral("INSERT INTO T (ID, NAZWA) VALUES (1, 'a')"));
    EXPECT_EQ(id(d()), QList<int>{1});
    EXPECT_EQ(ile(ServerConnectionEvent::Restored), 1);
    EXPECT_EQ(doPowiedzenia(), 0) << "the failures told the break";
}

TEST_F(PolaczenieSerwera, TheReadOnlyConnectionReadsOnANewAttachment)
{
    execute(d(), QStringLiteral("INSERT INTO T (ID, NAZWA) VALUES (1, 'a')"));
    PolaczenieDoOdczytu::nadajPrawaOdczytu(d(), PolaczenieDoOdczytu::uzytkownikOdczytu(tdb->settings().userName));
    PolaczenieDoOdczytu odczyt(tdb->settings());
    const QString sql = QStringLiteral("SELECT CURRENT_CONNECTION, (SELECT COUNT(*) FROM T) FROM RDB$DATABASE");
    const PolaczenieDoOdczytu::Wynik przed = odczyt.czytaj(sql, {}, {});
    ASSERT_EQ(przed.wiersze.size(), 1);
    zerwij({przed.wiersze.at(0).value(0).toLongLong()});
    const PolaczenieDoOdczytu::Wynik po = odczyt.czytaj(sql, {}, {});
    ASSERT_EQ(po.wiersze.size(), 1);
    EXPECT_NE(po.wiersze.at(0).value(0), przed.wiersze.at(0).value(0));
    EXPECT_EQ(po.wiersze.at(0).value(1).toInt(), 1);
}
