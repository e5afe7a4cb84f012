// The datasets on a real storage (SQLite or embedded Firebird, by ORVENA_TEST_ENGINE).
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/SqlScript.h"
#include "platform/db/Table.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

using namespace db;
using testing_support::TempDatabase;

namespace {

// Runs the dataset classes against a live database: queries, tables, scripts, memory tables and
// master-detail links are opened, edited and read back, and some errors are provoked on purpose.
// The Registry cases start from the table and three rows made here, while the Storage cases create
// what they need themselves. Where SQLite and Firebird need different SQL, values or expectations,
// the code branches on engine(). The last two cases work as a pair: one starts this same
// executable twice, and the children raise one counter row and print totals that the parent adds
// up.
void createRegistry(Database &d)
{
    d.execute(QStringLiteral(
        "CREATE TABLE JBSPRAWOZD (IDSPRAW INTEGER NOT NULL, ID_JB INTEGER, ROK CHAR(2), KWARTAL CHAR(1), "
        "TYPSPR VARCHAR(10), NAZWA VARCHAR(60), KWOTA DOUBLE PRECISION, DATAZAK DATE, DATAWPR TIMESTAMP, "
        "PRIMARY KEY (IDSPRAW))"));
}

// The expected results rest on these rows: KWOTA adds up to 100.5 + 200.25 + 0 = 300.75, ID_JB 10
// occurs twice and 11 once, and row 2 has no dates. A changed value or an extra row shifts counts
// and sums in many tests.
void fill(Database &d)
{
    const QVariantList rows[] = {
        {1, 10, "19", "1", "D", "Łódź – dochody", 100.5, QDate(2019, 4, 15), QDateTime(QDate(2019, 4, 1), QTime(8, 30))},
        {2, 10, "19", "1", "W", "wydatki", 200.25, QVariant(), QVariant()},
        {3, 11, "19", "2", "D", "ŻŁOBEK", 0.0, QDate(2019, 7, 10), QVariant()},
    };
    // SQLite has no date type of its own, so dates go in as text such as 2019-04-15 or 2019-04-01
    // 08:30:00, while Firebird gets the QDate or QDateTime itself. isNull() is asked first because
    // converting an empty value would give an empty string instead of NULL.
    for (const auto &r : rows)
        d.execute(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ROK, KWARTAL, TYPSPR, NAZWA, KWOTA, DATAZAK, DATAWPR) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {r[0], r[1], r[2], r[3], r[4], r[5], r[6],
                   r[7].isNull() ? QVariant() : (d.engine() == Engine::SQLite ? QVariant(r[7].toDate().toString(Qt::ISODate)) : r[7]),
                   r[8].isNull() ? QVariant() : (d.engine() == Engine::SQLite ? QVariant(r[8].toDateTime().toString("yyyy-MM-dd hh:mm:ss")) : r[8])});
}

} // namespace

// A fresh database of the storage under test with the filled registry table.
class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        createRegistry(tdb.db());
        fill(tdb.db());
    }
    // GoogleTest builds a new fixture object for every test, so a test may change or delete rows
    // without touching the next one.
    TempDatabase tdb;
};

TEST_F(Registry, QueryReadsTypedFieldsInColumnOrder)
{
    Query q(nullptr, &tdb.db());
    q.setSql("select * from JBSPRAWOZD order by IDSPRAW");
    q.open();
    ASSERT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.fieldNames(), QStringList({"IDSPRAW", "ID_JB", "ROK", "KWARTAL", "TYPSPR", "NAZWA", "KWOTA", "DATAZAK", "DATAWPR"}));
    EXPECT_EQ(q.fieldByName("ROK").dataType(), FieldType::FixedChar);
    EXPECT_EQ(q.fieldByName("NAZWA").size(), 60);
    EXPECT_EQ(q.fieldByName("DATAZAK").asDate(), QDate(2019, 4, 15));
    EXPECT_EQ(q.fieldByName("DATAWPR").asDateTime(), QDateTime(QDate(2019, 4, 1), QTime(8, 30)));
    EXPECT_EQ(q.fieldByName("NAZWA").asString(), QStringLiteral("Łódź – dochody"));
    // Row 2 was inserted without a date, so the field must read as null and not as some default
    // date.
    q.next();
    EXPECT_TRUE(q.fieldByName("DATAZAK").isNull());
}

TEST_F(Registry, RepeatedParametersDatesAndPolishUpperCase)
{
    Query q(nullptr, &tdb.db());
    // :ROK and :rok are one parameter: its name matches in either case and one assignment fills
    // both places. With ROK 19 and KW 2, row 3 meets the first half and row 2 the second.
    q.setSql("select IDSPRAW from JBSPRAWOZD where (ROK = :ROK and KWARTAL = :KW) or (ROK = :rok and TYPSPR = 'W') order by IDSPRAW");
    q.paramByName("ROK").setAsString("19");
    q.paramByName("KW").setAsString("2");
    q.open();
    EXPECT_EQ(q.recordCount(), 2);

    // Dates bound as parameters compare as dates on both storages.
    q.setSql("select IDSPRAW from JBSPRAWOZD where DATAZAK < :D order by IDSPRAW");
    // Of the stored dates, 15 April lies before 1 May and 10 July after it. Row 2 has NULL there,
    // so its comparison is not true and the row drops out.
    q.paramByName("D").setAsDate(QDate(2019, 5, 1));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("IDSPRAW").asInteger(), 1);

    // SQLite's built-in UPPER changes ASCII letters only by default, so a match here needs a case
    // conversion that also turns "Łódź" into "ŁÓDŹ".
    q.setSql("select IDSPRAW from JBSPRAWOZD where UPPER(NAZWA) like :N");
    q.paramByName("N").setAsString("%ŁÓDŹ%");
    q.open();
    EXPECT_EQ(q.recordCount(), 1);

    q.setSql("select count(*) AS ILE, sum(KWOTA) AS SUMA from JBSPRAWOZD");
    q.open();
    EXPECT_EQ(q.fieldByName("ILE").asInteger(), 3);
    EXPECT_DOUBLE_EQ(q.fieldByName("SUMA").asFloat(), 300.75);
}

TEST_F(Registry, MacrosNextToQuotedPercent)
{
    Query q(nullptr, &tdb.db());
    // The percent sign inside the quotes belongs to LIKE and must survive macro replacement,
    // though it has the same form as a macro's first character. Row 2, "wydatki", is the one that
    // matches.
    q.setSql("select IDSPRAW from %TABELA where NAZWA like 'w%' and %warun");
    q.macroByName("TABELA").value = "JBSPRAWOZD";
    q.open();   // "%warun" stays "0=0"
    EXPECT_EQ(q.recordCount(), 1);
}

TEST_F(Registry, TableWritesThroughAndKeyViolationHasOneCode)
{
    // The name has a .DB ending and mixed case yet must reach JBSPRAWOZD; the second Table below
    // tries it in lower case.
    Table t(nullptr, &tdb.db(), "JBSprawozd.DB");
    t.open();
    EXPECT_EQ(t.recordCount(), 3);
    ASSERT_TRUE(t.locate("IDSPRAW", 2));
    t.edit();
    t.fieldByName("KWOTA").setAsFloat(999.99);
    t.fieldByName("DATAZAK").setAsDate(QDate(2020, 2, 29));
    t.post();
    t.append();
    t.fieldByName("IDSPRAW").setAsInteger(1);
    // A try block is used instead of EXPECT_THROW because the exception itself is examined:
    // isKeyViolation() must hold on either engine, whatever its native code is.
    try {
        t.post();
        FAIL() << "duplicate key accepted";
    } catch (const EDBEngineError &e) {
        EXPECT_TRUE(e.isKeyViolation()) << e.message().toStdString() << " " << e.nativeCode().toStdString();
    }
    // A refused post leaves the new record pending in Insert state, so cancel() is needed to drop
    // it.
    EXPECT_EQ(t.state(), DataSetState::Insert);
    t.cancel();

    // A separate Table reads the row afresh, which shows that the edit reached the database and
    // not just the buffer of the first one.
    Table again(nullptr, &tdb.db(), "jbsprawozd.db");
    again.open();
    ASSERT_TRUE(again.locate("IDSPRAW", 2));
    EXPECT_DOUBLE_EQ(again.fieldByName("KWOTA").asFloat(), 999.99);
    EXPECT_EQ(again.fieldByName("DATAZAK").asDate(), QDate(2020, 2, 29));
    again.deleteRecord();
    Query c(nullptr, &tdb.db());
    c.setSql("select count(*) AS N from JBSPRAWOZD");
    c.open();
    // Three rows less the deleted one: the refused duplicate must not have added any.
    EXPECT_EQ(c.fieldByName("N").asInteger(), 2);
}

TEST_F(Registry, LiveQueryAndRefreshKeepPosition)
{
    Query q(nullptr, &tdb.db());
    q.setSql("select * from JBSPRAWOZD where ID_JB = :ID order by IDSPRAW");
    // This is what permits edit() on a query; the one at the end, opened without it, must throw.
    q.setRequestLive(true);
    q.paramByName("ID").setAsInteger(10);
    q.open();
    q.last();
    q.edit();
    q.fieldByName("NAZWA").setAsString("zmienione");
    q.post();
    // Row 1 is changed behind the query's back while the cursor stands on row 2. The refresh must
    // therefore fetch the new TYPSPR and still come back to row 2.
    tdb.db().execute("UPDATE JBSPRAWOZD SET TYPSPR = 'X' WHERE IDSPRAW = 1");
    q.refresh();
    EXPECT_EQ(q.fieldByName("IDSPRAW").asInteger(), 2);
    EXPECT_EQ(q.fieldByName("NAZWA").asString(), QStringLiteral("zmienione"));
    q.first();
    EXPECT_EQ(q.fieldByName("TYPSPR").asString(), QStringLiteral("X"));

    Query ro(nullptr, &tdb.db());
    ro.setSql("select * from JBSPRAWOZD");
    ro.open();
    EXPECT_THROW(ro.edit(), EDatabaseError);
}

TEST_F(Registry, FailedStatementInTransactionRollsBackEverything)
{
    auto second = tdb.second();
    Database &d = tdb.db();
    d.startTransaction();
    // This statement succeeds and zeroes every amount; the insert after it fails on the existing
    // key 1. The rollback must also undo the earlier success, so the sum read through the other
    // database is 300.75 again.
    d.execute("UPDATE JBSPRAWOZD SET KWOTA = 0");
    EXPECT_THROW(d.execute("INSERT INTO JBSPRAWOZD (IDSPRAW) VALUES (1)"), EDBEngineError);
    d.rollback();
    EXPECT_FALSE(d.inTransaction());
    Query q(nullptr, second.get());
    q.setSql("select sum(KWOTA) AS S from JBSPRAWOZD");
    q.open();
    EXPECT_DOUBLE_EQ(q.fieldByName("S").asFloat(), 300.75);
}

TEST(Storage, SecondDatabaseSharesTheLocalConnection)
{
    TempDatabase tdb;
    createRegistry(tdb.db());
    auto second = tdb.second();
    tdb.db().startTransaction();
    // On the local storage both logical databases join one transaction;
    // on the server each has its own.
    EXPECT_EQ(second->inTransaction(), tdb.db().engine() == Engine::SQLite);
    tdb.db().rollback();
}

TEST(Storage, GeneratedKeysAreReadBackAfterInsert)
{
    TempDatabase tdb;
    Database &d = tdb.db();
    if (d.engine() == Engine::SQLite) {
        d.execute("CREATE TABLE GEN_VALUES (NAME VARCHAR(63) NOT NULL PRIMARY KEY, VAL BIGINT NOT NULL)");
        // IDPAR is declared INT, not INTEGER, for a reason: in SQLite an INTEGER PRIMARY KEY is
        // the rowid itself and is filled automatically, so the trigger's NULL condition would not
        // hold.
        d.execute("CREATE TABLE CONF (IDPAR INT, KOD VARCHAR(6), PRIMARY KEY (IDPAR))");
        d.execute("INSERT INTO GEN_VALUES VALUES ('GEN_CONF', 100)");
        // SQLite triggers cannot assign to NEW, so the row goes in with a NULL key and is then
        // found by rowid. The counter is raised before it is read, so 100 gives the first key 101.
        d.execute("CREATE TRIGGER CONF_BI AFTER INSERT ON CONF WHEN NEW.IDPAR IS NULL BEGIN "
                  "UPDATE GEN_VALUES SET VAL = VAL + 1 WHERE NAME = 'GEN_CONF'; "
                  "UPDATE CONF SET IDPAR = (SELECT VAL FROM GEN_VALUES WHERE NAME = 'GEN_CONF') WHERE rowid = NEW.rowid; END");
    } else {
        d.execute("CREATE TABLE CONF (IDPAR INTEGER NOT NULL, KOD VARCHAR(6), PRIMARY KEY (IDPAR))");
        d.execute("CREATE GENERATOR GEN_CONF");
        d.execute("SET GENERATOR GEN_CONF TO 100");
        // Firebird can set the key before the row is stored. GEN_ID returns the value after adding
        // 1, so this first key is 101 as well.
        d.execute("CREATE TRIGGER CONF_BI FOR CONF ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                  "IF (NEW.IDPAR IS NULL) THEN NEW.IDPAR = GEN_ID(GEN_CONF, 1); END");
    }
    Table t(nullptr, &d, "CONF");
    t.open();
    t.append();
    t.fieldByName("KOD").setAsString("WerPl");
    t.post();
    // The test sets KOD alone, so 101 can only have come back from the database. The next value
    // being 102 shows that generatorNext() draws on the same counter as the trigger.
    EXPECT_EQ(t.fieldByName("IDPAR").asInteger(), 101);
    EXPECT_EQ(d.generatorNext("GEN_CONF"), 102);
}

TEST_F(Registry, ScriptStatementRunsAloneWithItsParameters)
{
    SqlScript sc(&tdb.db());
    // A slash on a line of its own ends a statement, and positions count from 0. Position 1 holds
    // just a comment but keeps its number, so the UPDATE is 2 and 3 lies past the end, which
    // throws.
    sc.setText(QStringLiteral("/* 0 */\nDELETE FROM JBSPRAWOZD WHERE IDSPRAW = :ID\n/\n/* 1 */\n/\n/* 2 */\nUPDATE JBSPRAWOZD SET NAZWA = :N WHERE ROK = '19'"));
    sc.params().paramByName("ID").setAsInteger(3);
    // Both parameters are set on the script as a whole, though the DELETE uses :ID alone; running
    // it must not stumble over :N.
    sc.params().paramByName("N").setAsString("x");
    sc.execute(1);   // empty position: nothing
    sc.execute(0);
    Query q(nullptr, &tdb.db());
    q.setSql("select count(*) AS N from JBSPRAWOZD");
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 2);
    EXPECT_THROW(sc.execute(3), EDatabaseError);
}

TEST_F(Registry, MemoryTableLoadsFromQueryKeepingColumnOrder)
{
    Query q(nullptr, &tdb.db());
    q.setSql("select * from JBSPRAWOZD order by IDSPRAW");
    q.open();
    // No fields are declared here, so the names and their order have to come from the query.
    MemTable m;
    m.loadFromDataSet(q, true);
    EXPECT_EQ(m.fieldNames(), q.fieldNames());
    EXPECT_EQ(m.recordCount(), 3);
    m.last();
    EXPECT_EQ(m.fieldByName("NAZWA").asString(), QStringLiteral("ŻŁOBEK"));
}

TEST_F(Registry, DeclaredFieldsTakeTheirColumnsInTheirOwnOrder)
{
    // Fields declared in an order of their own: a calculated one among them,
    // one of another type than its column, one that no column fills; the
    // columns no field takes are left out. And a result with two columns of
    // one name: the later one fills the field.
    const struct {
        const char *opis;
        const char *sql;
    } przypadki[] = {
        {"every column once", "select * from JBSPRAWOZD order by IDSPRAW"},
        {"a name twice", "select TYPSPR as NAZWA, j.* from JBSPRAWOZD j order by IDSPRAW"},
    };
    // Both selects must give the same rows. In the second, TYPSPR arrives first under the name
    // NAZWA, so a "D" or "W" in that place would mean the earlier column had won.
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        Query q(nullptr, &tdb.db());
        q.setSql(QString::fromLatin1(p.sql));
        q.addField("NAZWA", FieldType::String, 60);
        q.addField("OPIS", FieldType::String, 80, FieldKind::Calculated);
        q.addField("KWOTA", FieldType::Float);
        q.addField("UWAGI", FieldType::String, 20);
        q.addField("ROK", FieldType::Integer);   // a CHAR(2) column read as a number
        q.addField("IDSPRAW", FieldType::Integer);
        // Set before open(), so that OPIS is ready when the rows are read. For row 2 it joins the
        // two fields into "wydatki/2".
        q.onCalcFields = [](DataSet &ds) {
            ds.fieldByName("OPIS").setValue(ds.fieldByName("NAZWA").asString() + QLatin1Char('/') + ds.fieldByName("IDSPRAW").asString());
        };
        q.open();
        EXPECT_EQ(q.fieldNames(), QStringList({"NAZWA", "OPIS", "KWOTA", "UWAGI", "ROK", "IDSPRAW"}));
        ASSERT_EQ(q.recordCount(), 3);
        QStringList wiersze;
        for (q.first(); !q.eof(); q.next()) {
            QStringList w;
            // Nulls get a visible mark, since a null and an empty text would otherwise look alike
            // in the joined row.
            for (int i = 0; i < q.fieldCount(); ++i)
                w << (q.fields(i).isNull() ? QStringLiteral("<null>") : q.fields(i).value().toString());
            wiersze << w.join(QLatin1Char('|'));
        }
        EXPECT_EQ(wiersze, QStringList({QStringLiteral("Łódź – dochody|Łódź – dochody/1|100.5|<null>|19|1"),
                                        QStringLiteral("wydatki|wydatki/2|200.25|<null>|19|2"),
                                        QStringLiteral("ŻŁOBEK|ŻŁOBEK/3|0|<null>|19|3")}));
        // The text comparison above cannot tell the number 19 from the string "19", so the type is
        // checked separately.
        EXPECT_EQ(q.fieldByName("ROK").value().typeId(), QMetaType::Int);
    }
}

TEST_F(Registry, DetailQueryFollowsItsMaster)
{
    MemTable master;
    master.addField("ID_JB", FieldType::Integer);
    master.createTable();
    master.appendRecord({10});
    master.appendRecord({11});
    master.first();
    DataSource src(nullptr, &master);
    Query detail(nullptr, &tdb.db());
    detail.setSql("select * from JBSPRAWOZD where ID_JB = :ID_JB");
    // No parameter is set by hand: :ID_JB takes its value from the master's field of that name.
    // Moving the master from 10 to 11 must rerun the detail without a further call, taking it from
    // two rows to one.
    detail.setMasterSource(&src);
    detail.open();
    EXPECT_EQ(detail.recordCount(), 2);
    master.next();
    EXPECT_EQ(detail.recordCount(), 1);
}

TEST(Storage, NullIntoRequiredColumnIsRefusedNotZero)
{
    TempDatabase tdb;
    Database &d = tdb.db();
    d.execute("CREATE TABLE T (ID INTEGER NOT NULL, KWOTA DOUBLE PRECISION NOT NULL, PRIMARY KEY (ID))");
    d.execute("INSERT INTO T (ID, KWOTA) VALUES (1, 5)");
    Query q(nullptr, &d);
    q.setSql("UPDATE T SET KWOTA = :K WHERE ID = 1");
    // The parameter has a type but no value, so it stands for NULL. The update must be refused;
    // writing 0 instead would hide the missing amount.
    q.paramByName("K").setDataType(FieldType::Float);
    EXPECT_THROW(q.execSQL(), EDBEngineError);
    Table t(nullptr, &d, "T");
    t.open();
    t.edit();
    t.fieldByName("KWOTA").clear();
    EXPECT_THROW(t.post(), EDBEngineError);
    t.cancel();
    // After both refusals, the one through SQL and the one through the Table, the first amount
    // must still be there.
    Query c(nullptr, &d);
    c.setSql("select KWOTA from T");
    c.open();
    EXPECT_DOUBLE_EQ(c.fieldByName("KWOTA").asFloat(), 5.0);
}

TEST(Storage, KeylessTableMatchesNullTextOnUpdate)
{
    TempDatabase tdb;
    Database &d = tdb.db();
    d.execute("CREATE TABLE R (KOD VARCHAR(10), OPIS VARCHAR(20))");
    d.execute("INSERT INTO R (KOD, OPIS) VALUES ('A', 'x')");
    // With no primary key, a row to update has to be found by its old values. In SQL a comparison
    // with = NULL is never true, so the second edit works only if the old OPIS is matched as a
    // null.
    Table t(nullptr, &d, "R");
    t.open();
    t.edit();
    t.fieldByName("OPIS").setValue(QString());   // a null text: stored as NULL
    t.post();
    t.edit();
    t.fieldByName("OPIS").setAsString("y");      // found again by its NULL
    t.post();
    Query q(nullptr, &d);
    q.setSql("select OPIS from R");
    q.open();
    EXPECT_EQ(q.fieldByName("OPIS").asString(), QStringLiteral("y"));
}

// ---- two programs saving on one local file ---------------------------------------------------------

namespace {

// One program's saves, as a report save makes them: a transaction that reads
// first (the version's state), then writes. Run in a child process of this
// test (ORVENA_STACJA_PLIK names the file); it prints the saves made, the
// refused ones and the longest time a refused one took.
const char *const kPlikStacji = "ORVENA_STACJA_PLIK";
// The count is per process; the parent builds its expected total from it, 2 * 120 = 240.
const int kZapisowStacji = 120;

} // namespace

TEST(DwieStacje, Stacja)
{
    // In an ordinary run the variable is not set and this case is skipped; the parent case sets it
    // for its children.
    if (qEnvironmentVariableIsEmpty(kPlikStacji))
        GTEST_SKIP() << "the saving program of DwieStacje.ZapisyCzekajaNaSiebie";
    ConnectionSettings s;
    s.path = qEnvironmentVariable(kPlikStacji);
    Database d(QStringLiteral("STACJA"));
    d.setSettings(s);
    d.open();
    int zapisy = 0, odmowy = 0;
    qint64 najdluzszaOdmowaMs = 0;
    for (int i = 0; i < kZapisowStacji; ++i) {
        QElapsedTimer t;
        t.start();
        try {
            d.startTransaction();
            // The new value is computed here from the one read, not by the UPDATE. If both
            // programs could read the same number and write it back plus one, a save would vanish
            // from the counter.
            const int ile = testing_support::liczba(d, QStringLiteral("SELECT ILE FROM LICZNIK WHERE ID = 1"));
            // The pause between reading and writing gives the other process time to get in
            // between.
            QThread::usleep(500);
            d.execute(QStringLiteral("UPDATE LICZNIK SET ILE = ? WHERE ID = 1"), {ile + 1});
            d.commit();
            ++zapisy;
        } catch (const EDBEngineError &e) {
            // The transaction has to be closed before the next round starts another. Errors other
            // than a lock conflict are passed on and fail the child, which then prints no totals.
            if (d.inTransaction())
                d.rollback();
            if (e.errorCode() != EDBEngineError::LockConflict)
                throw;
            ++odmowy;
            najdluzszaOdmowaMs = std::max(najdluzszaOdmowaMs, t.elapsed());
        }
    }
    // The parent picks these numbers out with a regular expression, so the wording here and the
    // pattern there must change together.
    std::printf("ZAPISY %d ODMOWY %d MS %lld\n", zapisy, odmowy, static_cast<long long>(najdluzszaOdmowaMs));
}

// Two programs saving on one local file at the same time: a save that meets
// the other's write waits for it (the busy wait of up to 10 s) and goes in;
// none is refused at once, and none is lost.
TEST(DwieStacje, ZapisyCzekajaNaSiebie)
{
    if (testing_support::engineUnderTest() != Engine::SQLite)
        GTEST_SKIP() << "the server waits for rows itself";
    TempDatabase t;
    t.db().execute(QStringLiteral("CREATE TABLE LICZNIK (ID INTEGER NOT NULL, ILE INTEGER, PRIMARY KEY (ID))"));
    t.db().execute(QStringLiteral("INSERT INTO LICZNIK (ID, ILE) VALUES (1, 0)"));
    // Closed before the children start, so this database does not take part in their contest for
    // the file.
    t.db().close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kPlikStacji), t.settings().path);
    QList<std::shared_ptr<QProcess>> stacje;
    // Both children are started before either is waited for; waiting inside this loop would run
    // them one after the other and no conflict could arise.
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_shared<QProcess>();
        p->setProcessEnvironment(env);
        // The filter limits the child to the saving case. Without it the child would also run the
        // present case and start children of its own.
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DwieStacje.Stacja")});
        stacje << p;
    }
    int zapisy = 0, odmowy = 0;
    for (const auto &p : stacje) {
        ASSERT_TRUE(p->waitForFinished(120000));
        const QString wynik = QString::fromLocal8Bit(p->readAllStandardOutput());
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("ZAPISY (\\d+) ODMOWY (\\d+) MS (\\d+)")).match(wynik);
        // A child that failed early leaves no totals line, so its output and errors are shown as
        // the reason.
        ASSERT_TRUE(m.hasMatch()) << wynik.toStdString() << p->readAllStandardError().toStdString();
        zapisy += m.captured(1).toInt();
        odmowy += m.captured(2).toInt();
        std::printf("stacja: %d zapisów, %d odmów, najdłuższa odmowa po %s ms\n", m.captured(1).toInt(),
                    m.captured(2).toInt(), qPrintable(m.captured(3)));
    }
    EXPECT_EQ(odmowy, 0);
    // Three figures must agree: the expected 240, the saves reported and the counter in the file.
    // A save overwritten by the other program would still be reported, but would leave the counter
    // short, at 239 for instance.
    EXPECT_EQ(zapisy, 2 * kZapisowStacji);
    Database d(QStringLiteral("SPRAWDZENIE"));
    d.setSettings(t.settings());
    d.open();
    EXPECT_EQ(testing_support::liczba(d, QStringLiteral("SELECT ILE FROM LICZNIK WHERE ID = 1")), zapisy);
}
