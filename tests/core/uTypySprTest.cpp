// One statement of a report's save in a transaction: a failure is undone and
// reaches the caller, and a transaction the caller opened stays the caller's.
#include "core/uTypySpr.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

using testing_support::TempDatabase;
using uTypySpr::WykonajWTransakcji;

namespace {

class WykonajWTransakcjiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        baza().execute(QStringLiteral("CREATE TABLE JBUWAGI (IDSPRAW INTEGER NOT NULL PRIMARY KEY, UWAGI VARCHAR(20))"));
        baza().execute(QStringLiteral("INSERT INTO JBUWAGI (IDSPRAW, UWAGI) VALUES (1, 'a')"));
        baza().execute(QStringLiteral("INSERT INTO JBUWAGI (IDSPRAW, UWAGI) VALUES (2, 'b')"));
    }

    db::Database &baza() { return m_tdb.db(); }

    QStringList wiersze()
    {
        QStringList out;
        for (const QVariantList &w : testing_support::wiersze(baza(), QStringLiteral("SELECT IDSPRAW, UWAGI FROM JBUWAGI ORDER BY IDSPRAW")))
            out << w.value(0).toString() + QLatin1Char('=') + w.value(1).toString();
        return out;
    }

    // A statement that changes row 1 and fails on row 2 (whose key would
    // become 1): nothing of it may stay, whatever order the rows are met in.
    void zapytanieZBledem(db::Query &q)
    {
        q.setSql(QStringLiteral("UPDATE JBUWAGI SET UWAGI = 'zmiana', "
                                "IDSPRAW = CASE WHEN IDSPRAW = 2 THEN 1 ELSE IDSPRAW END"));
    }
    void zapytanieDobre(db::Query &q, int id)
    {
        q.setSql(QStringLiteral("INSERT INTO JBUWAGI (IDSPRAW, UWAGI) VALUES (:IDSPRAW, 'nowy')"));
        q.paramByName("IDSPRAW").setAsInteger(id);
    }

private:
    TempDatabase m_tdb;
};

TEST_F(WykonajWTransakcjiTest, ItsOwnTransactionIsCommitted)
{
    db::Query q(nullptr, &baza());
    zapytanieDobre(q, 3);
    WykonajWTransakcji(&baza(), &q, true);
    EXPECT_FALSE(baza().inTransaction());
    EXPECT_EQ(wiersze(), QStringList({"1=a", "2=b", "3=nowy"}));
}

TEST_F(WykonajWTransakcjiTest, AFailingStatementIsRolledBackAndTheErrorReachesTheCaller)
{
    db::Query q(nullptr, &baza());
    zapytanieZBledem(q);
    EXPECT_THROW(WykonajWTransakcji(&baza(), &q, true), EDBEngineError);
    EXPECT_FALSE(baza().inTransaction());
    EXPECT_EQ(wiersze(), QStringList({"1=a", "2=b"}));

    // Without the transaction the error reaches the caller as well.
    EXPECT_THROW(WykonajWTransakcji(&baza(), &q, false), EDBEngineError);
    EXPECT_EQ(wiersze(), QStringList({"1=a", "2=b"}));
}

TEST_F(WykonajWTransakcjiTest, TheCallersTransactionStaysOpenAndTheCallerDecides)
{
    baza().startTransaction();
    baza().execute(QStringLiteral("DELETE FROM JBUWAGI WHERE IDSPRAW = 2"));

    db::Query q(nullptr, &baza());
    zapytanieDobre(q, 3);
    WykonajWTransakcji(&baza(), &q, true);
    EXPECT_TRUE(baza().inTransaction());

    db::Query zly(nullptr, &baza());
    zapytanieDobre(zly, 1);   // key of an existing row
    EXPECT_THROW(WykonajWTransakcji(&baza(), &zly, true), EDBEngineError);
    EXPECT_TRUE(baza().inTransaction());
    EXPECT_EQ(wiersze(), QStringList({"1=a", "3=nowy"}));   // the caller's work is still there

    baza().rollback();
    EXPECT_EQ(wiersze(), QStringList({"1=a", "2=b"}));
}

} // namespace
