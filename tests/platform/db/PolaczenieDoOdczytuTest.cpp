// The read-only connection for statements from outside the program, on a
// real storage (SQLite or embedded Firebird, by ORVENA_TEST_ENGINE): what it
// reads, what it refuses, and how its deadline and memory bound stop it.
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/PolaczenieDoOdczytu.h"
#include "platform/db/Statement.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace db;
using testing_support::TempDatabase;

namespace {

class Odczyt : public ::testing::Test {
protected:
    void SetUp() override
    {
        d().execute(QStringLiteral("CREATE TABLE POZ (ID INTEGER NOT NULL, KOD CHAR(3) NOT NULL, NAZWA VARCHAR(40), "
                                   "KWOTA NUMERIC(15,2), DATA DATE, UWAGI BLOB SUB_TYPE TEXT, PRIMARY KEY (ID))"));
        Statement ins(d(), QStringLiteral("INSERT INTO POZ (ID, KOD, NAZWA, KWOTA, DATA, UWAGI) VALUES (?, ?, ?, ?, ?, ?)"));
        ins.bindAll({1, QStringLiteral("A"), QStringLiteral("Łódź"), 10.25, QDate(2019, 12, 31), QStringLiteral("żółć")}).exec();
        ins.bindAll({2, QStringLiteral("B"), QVariant(), 0.5, QVariant(), QVariant()}).exec();
        ins.bindAll({3, QStringLiteral("A"), QStringLiteral("Źródło"), -3, QDate(2020, 2, 29), QVariant()}).exec();
        if (d().isServer())
            d().execute(QStringLiteral("CREATE SEQUENCE GEN_POZ"));
    }
    Database &d() { return tdb.db(); }
    bool serwer() { return d().isServer(); }

    // The table as a text, to compare before and after.
    QString zrzut()
    {
        QStringList w;
        for (const QVariantList &r : selectRows(d(), QStringLiteral("SELECT ID, KOD, NAZWA, KWOTA, DATA FROM POZ ORDER BY ID"))) {
            QStringList k;
            for (const QVariant &v : r)
                k << testing_support::tekst(v);
            w << k.join(QLatin1Char('|'));
        }
        if (serwer())
            w << scalar(d(), QStringLiteral("SELECT GEN_ID(GEN_POZ, 0) FROM RDB$DATABASE")).toString();
        return w.join(QLatin1Char('\n'));
    }

    PolaczenieDoOdczytu::Wynik czytaj(const QString &sql, const QVariantMap &wartosci = {},
                                      const PolaczenieDoOdczytu::Granice &g = {})
    {
        return odczyt.czytaj(sql, [&](const QString &n) { return wartosci.value(n); }, g);
    }

    TempDatabase tdb;
    PolaczenieDoOdczytu odczyt{tdb.settings()};
};

} // namespace

TEST_F(Odczyt, ReadsTheRowsOfASelectWithItsParameters)
{
    // Texts with Polish letters, a date, an amount and an integer as
    // parameters; the columns come as the data layer reads them.
    const auto w = czytaj(QStringLiteral("SELECT ID, KOD, NAZWA, KWOTA, DATA, UWAGI FROM POZ WHERE (NAZWA = :N OR KWOTA < :K) "
                                         "AND DATA >= :OD AND ID <> :BEZ ORDER BY ID"),
                          {{QStringLiteral("N"), QStringLiteral("Łódź")},
                           {QStringLiteral("K"), 0.0},
                           {QStringLiteral("OD"), QDate(2019, 1, 1)},
                           {QStringLiteral("BEZ"), 2}});
    ASSERT_EQ(w.kolumny.size(), 6);
    EXPECT_EQ(w.kolumny.at(2).toUpper(), QStringLiteral("NAZWA"));
    ASSERT_EQ(w.wiersze.size(), 2);
    EXPECT_EQ(w.wiersze[0].at(0).toInt(), 1);
    EXPECT_EQ(w.wiersze[0].at(1).toString(), QStringLiteral("A"));
    EXPECT_EQ(w.wiersze[0].at(2).toString(), QStringLiteral("Łódź"));
    EXPECT_DOUBLE_EQ(w.wiersze[0].at(3).toDouble(), 10.25);
    EXPECT_EQ(w.wiersze[0].at(4).toDate(), QDate(2019, 12, 31));
    EXPECT_EQ(w.wiersze[0].at(5).toString(), QStringLiteral("żółć"));
    EXPECT_EQ(w.wiersze[1].at(0).toInt(), 3);
    EXPECT_DOUBLE_EQ(w.wiersze[1].at(3).toDouble(), -3.0);
    EXPECT_TRUE(w.wiersze[1].at(5).isNull());
    // A date given as an ISO text, a parameter not given (NULL).
    EXPECT_EQ(czytaj(QStringLiteral("SELECT ID FROM POZ WHERE DATA = :D"), {{QStringLiteral("D"), QStringLiteral("2020-02-29")}})
                  .wiersze.size(),
              1);
    EXPECT_TRUE(czytaj(QStringLiteral("SELECT ID FROM POZ WHERE NAZWA = :BRAK")).wiersze.isEmpty());
}

TEST_F(Odczyt, RefusesWhateverWouldChangeSomethingAndChangesNothing)
{
    QTemporaryDir obok;
    const QString plikObok = obok.filePath(QStringLiteral("obca.db"));
    if (serwer())
        d().execute(QStringLiteral("CREATE PROCEDURE USUN RETURNS (X INTEGER) AS BEGIN DELETE FROM POZ; X = 1; SUSPEND; END"));
    QStringList polecenia = {
        QStringLiteral("DELETE FROM POZ"),
        QStringLiteral("UPDATE POZ SET NAZWA = 'x'"),
        QStringLiteral("INSERT INTO POZ (ID, KOD) VALUES (9, 'C')"),
        QStringLiteral("DROP TABLE POZ"),
        QStringLiteral("CREATE TABLE INNA (A INTEGER)"),
        QStringLiteral("SELECT ID FROM POZ; DELETE FROM POZ"),
        QStringLiteral("SELECT GEN_ID(GEN_POZ, 1000) FROM POZ"),
        QStringLiteral("SELECT NEXT VALUE FOR GEN_POZ FROM POZ"),
    };
    if (serwer())
        polecenia << QStringLiteral("EXECUTE BLOCK AS BEGIN DELETE FROM POZ; END")
                  << QStringLiteral("EXECUTE BLOCK RETURNS (X INTEGER) AS BEGIN DELETE FROM POZ; X = 1; SUSPEND; END")
                  << QStringLiteral("SELECT ID FROM POZ WITH LOCK")
                  // A SELECT the server runs whose procedure writes: the
                  // read-only transaction refuses it.
                  << QStringLiteral("SELECT X FROM USUN");
    else
        polecenia << QStringLiteral("PRAGMA query_only = 0") << QStringLiteral("ATTACH DATABASE '%1' AS OBCA").arg(plikObok)
                  << QStringLiteral("VACUUM INTO '%1'").arg(plikObok) << QStringLiteral("BEGIN IMMEDIATE")
                  << QStringLiteral("WITH U AS (SELECT 1) DELETE FROM POZ");
    const QString przed = zrzut();
    for (const QString &p : std::as_const(polecenia)) {
        SCOPED_TRACE(p.toStdString());
        EXPECT_THROW(czytaj(p), EZapisOdrzucony);
        EXPECT_EQ(zrzut(), przed);
    }
    EXPECT_FALSE(QFileInfo::exists(plikObok));
    // The connection reads on after the refusals.
    EXPECT_EQ(czytaj(QStringLiteral("SELECT COUNT(*) FROM POZ")).wiersze.value(0).value(0).toInt(), 3);
}

TEST_F(Odczyt, ReadsWhatIsCommittedWhileTheProgramsTransactionIsOpen)
{
    d().startTransaction();
    d().execute(QStringLiteral("INSERT INTO POZ (ID, KOD) VALUES (4, 'D')"));
    EXPECT_EQ(czytaj(QStringLiteral("SELECT COUNT(*) FROM POZ")).wiersze.value(0).value(0).toInt(), 3);
    d().commit();
    EXPECT_EQ(czytaj(QStringLiteral("SELECT COUNT(*) FROM POZ")).wiersze.value(0).value(0).toInt(), 4);
}

TEST_F(Odczyt, ADeadlineOrTheMemoryBoundStopsTheStatementAndTheConnectionReadsOn)
{
    // Statements that only the bound can stop: a count without end (over
    // the server's system tables crossed four times) and a result of many
    // megabytes.
    const QString dlugie = serwer() ? QStringLiteral("SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D")
                                    : QStringLiteral("WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C) SELECT COUNT(*) FROM C");
    const QString duze = serwer() ? QStringLiteral("SELECT A.RDB$FIELD_NAME, B.RDB$FIELD_NAME FROM RDB$FIELDS A, RDB$FIELDS B")
                                  : QStringLiteral("WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C WHERE X < 1000000) "
                                                   "SELECT X, 'wiersz wyniku ' || X FROM C");
    const struct {
        const QString &sql;
        PolaczenieDoOdczytu::Granice granice;
        const char *powod;
    } przypadki[] = {
        {dlugie, {.termin = std::chrono::steady_clock::now() + std::chrono::milliseconds(300)}, "czas wykonania"},
        {duze, {.pamiec = 1024 * 1024}, "pamięci"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.powod);
        try {
            czytaj(p.sql, {}, p.granice);
            ADD_FAILURE() << "ran to its end";
        } catch (const EZapisOdrzucony &) {
            ADD_FAILURE() << "refused as a write";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(p.powod))) << e.message().toStdString();
        }
        EXPECT_EQ(czytaj(QStringLiteral("SELECT COUNT(*) FROM POZ")).wiersze.value(0).value(0).toInt(), 3);
    }
}
