// The DDL and the seed loader of the schema catalogue on a real storage
// (SQLite or embedded Firebird, by ORVENA_TEST_ENGINE): both must end with the
// same tables, keys, generated values and rows.
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "support/TestDb.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

using namespace db;
using namespace db::schema;
using testing_support::TempDatabase;

namespace {

// The catalogue that the tests below turn into real tables: create() runs its DDL on an empty
// database, and the tests then insert rows and read back what the storage made of them. NAGLOWKI
// has a buffer copy, a generated key and a unique index that includes CZAST, so a default takes
// part in the key. SLOWNIK has a generated key declared NOT NULL, a trigger name of its own and a
// stamp column. The statements in the tests spell these names out, so a change here has to be
// followed there.
const char *const Fixture = R"(
table NAGLOWKI buffer
    IDSPRAW     INTEGER         generator GEN_NAGLOWKI
    ROK         CHAR(2)         not null
    TYPSPR      VARCHAR(4)
    NAZWA       VARCHAR(20)
    KWOTA       DOUBLE PRECISION
    DATAZAK     DATE
    UWAGI       BLOB SUB_TYPE TEXT
    CZAST       INTEGER         not null default 0
    primary key (IDSPRAW)
    unique index NAGLOWKI_KLUCZ (ROK, TYPSPR, CZAST)
end

table SLOWNIK trigger SLOWNIK_TRIG
    ID          INTEGER         not null generator GEN_SLOWNIK
    NAZWA       VARCHAR(40)
    STATUS      CHAR(1)         not null default 'N'
    ZMIANA      DATE            stamp
    primary key (ID)
end

view WIDOK
    SELECT ROK, TYPSPR FROM NAGLOWKI
end
)";

Catalogue fixture()
{
    return Catalogue::parse(QString::fromUtf8(Fixture), QStringLiteral("fixture.schema"));
}

// Runs the DDL for whatever engine the database reports, in the order catalogueDdl gives it,
// because later statements refer to objects made by earlier ones. The tables must not exist yet.
// If a statement throws, commit() is not reached and the test ends with that error.
void create(Database &d, const Catalogue &c)
{
    d.startTransaction();
    for (const QString &sql : catalogueDdl(c, d.engine()))
        d.execute(sql);
    d.commit();
}

QStringList columnsOf(Database &d, const QString &table)
{
    return testing_support::kolumny(d, table);
}

QList<QVariantList> rows(Database &d, const QString &sql)
{
    return testing_support::wiersze(d, sql);
}

} // namespace

TEST(SchemaStorage, TablesHaveTheCatalogueColumnOrder)
{
    TempDatabase tdb;
    const Catalogue c = fixture();
    create(tdb.db(), c);
    // layout() without a version is the newest layout and includes the buffer copies, so
    // BUF_NAGLOWKI is compared as well. The lists are compared in order, not as sets.
    for (const TableDef &t : c.layout())
        EXPECT_EQ(columnsOf(tdb.db(), t.name), t.columnNames()) << t.name.toStdString();
    EXPECT_EQ(columnsOf(tdb.db(), QStringLiteral("BUF_NAGLOWKI")).last(), QStringLiteral("BUF_ID"));
    EXPECT_EQ(columnsOf(tdb.db(), QStringLiteral("WIDOK")), QStringList({"ROK", "TYPSPR"}));
}

TEST(SchemaStorage, GeneratorFillsAKeyLeftEmptyAndKeepsAGivenOne)
{
    TempDatabase tdb;
    Database &d = tdb.db();
    create(d, fixture());
    const QString ins = QStringLiteral("INSERT INTO NAGLOWKI (IDSPRAW, ROK, TYPSPR) VALUES (?, ?, ?)");
    // Keys in order of insertion: D gets 1, W gets 2, P passes 0 and gets 3, Z keeps 100, and N,
    // which omits the column, gets 4. The rows are read back by TYPSPR, so the expected order is
    // D, N, P, W, Z.
    d.execute(ins, {QVariant(QMetaType::fromType<int>()), QStringLiteral("19"), QStringLiteral("D")});
    d.execute(ins, {QVariant(QMetaType::fromType<int>()), QStringLiteral("19"), QStringLiteral("W")});
    d.execute(ins, {0, QStringLiteral("19"), QStringLiteral("P")}); // 0 counts as not given
    d.execute(ins, {100, QStringLiteral("19"), QStringLiteral("Z")});
    d.execute(QStringLiteral("INSERT INTO NAGLOWKI (ROK, TYPSPR) VALUES ('19', 'N')"));
    const auto r = rows(d, QStringLiteral("SELECT IDSPRAW, TYPSPR, CZAST FROM NAGLOWKI ORDER BY TYPSPR"));
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[0][0].toInt(), 1);   // D
    EXPECT_EQ(r[1][0].toInt(), 4);   // N
    EXPECT_EQ(r[2][0].toInt(), 3);   // P
    EXPECT_EQ(r[3][0].toInt(), 2);   // W
    EXPECT_EQ(r[4][0].toInt(), 100); // Z, as given
    EXPECT_EQ(r[0][2].toInt(), 0);   // CZAST by default
    // A step of 0 reads the generator without moving it. The value 4 shows that the explicit key
    // 100 did not push the counter forward.
    EXPECT_EQ(d.generatorNext(QStringLiteral("GEN_NAGLOWKI"), 0), 4);

    // The buffer copy has a generator of its own.
    d.execute(QStringLiteral("INSERT INTO BUF_NAGLOWKI (ROK, TYPSPR, BUF_ID) VALUES ('19', 'D', 7)"));
    EXPECT_EQ(rows(d, QStringLiteral("SELECT IDSPRAW FROM BUF_NAGLOWKI"))[0][0].toInt(), 1);

    // A generator column declared NOT NULL is still filled, not refused; a
    // text column takes its default.
    d.execute(QStringLiteral("INSERT INTO SLOWNIK (NAZWA) VALUES ('a')"));
    const auto s = rows(d, QStringLiteral("SELECT ID, STATUS FROM SLOWNIK"));
    EXPECT_EQ(s[0][0].toInt(), 1);
    EXPECT_EQ(s[0][1].toString().trimmed(), QStringLiteral("N")); // CHAR comes back padded from Firebird
}

TEST(SchemaStorage, KeysAndRequiredColumnsAreEnforcedAlike)
{
    TempDatabase tdb;
    Database &d = tdb.db();
    create(d, fixture());
    // CZAST is omitted from both rows and becomes 0, so the unique key is ('19', 'D', 0) each
    // time. IDSPRAW is generated and differs, which leaves the unique index as the one that
    // refuses the second row.
    d.execute(QStringLiteral("INSERT INTO NAGLOWKI (ROK, TYPSPR) VALUES ('19', 'D')"));
    // A plain EXPECT_THROW would not do here, since the exception itself must report a key
    // violation on either engine.
    try {
        d.execute(QStringLiteral("INSERT INTO NAGLOWKI (ROK, TYPSPR) VALUES ('19', 'D')"));
        ADD_FAILURE() << "duplicate accepted";
    } catch (const EDBEngineError &e) {
        EXPECT_TRUE(e.isKeyViolation()) << e.message().toStdString();
    }
    // The same key in the buffer is fine for another workstation, not for the same one.
    d.execute(QStringLiteral("INSERT INTO BUF_NAGLOWKI (ROK, TYPSPR, BUF_ID) VALUES ('19', 'D', 1)"));
    d.execute(QStringLiteral("INSERT INTO BUF_NAGLOWKI (ROK, TYPSPR, BUF_ID) VALUES ('19', 'D', 2)"));
    EXPECT_THROW(d.execute(QStringLiteral("INSERT INTO BUF_NAGLOWKI (ROK, TYPSPR, BUF_ID) VALUES ('19', 'D', 2)")),
                 EDBEngineError);
    // ROK is NOT NULL and has no default, so leaving it out is an error. TYPSPR 'W' is new, so a
    // duplicate key cannot be the cause.
    EXPECT_THROW(d.execute(QStringLiteral("INSERT INTO NAGLOWKI (TYPSPR) VALUES ('W')")), EDBEngineError);
}

TEST(SchemaStorage, StampColumnTakesTodayOnInsertAndUpdate)
{
    TempDatabase tdb;
    Database &d = tdb.db();
    create(d, fixture());
    // An old date is passed on purpose: reading back today's date proves that the trigger replaces
    // a given value and does not merely fill a missing one. SQLite gets the date as ISO text,
    // Firebird as a QDate.
    d.execute(QStringLiteral("INSERT INTO SLOWNIK (NAZWA, ZMIANA) VALUES ('a', ?)"),
              {d.engine() == Engine::SQLite ? QVariant(QStringLiteral("2000-01-01")) : QVariant(QDate(2000, 1, 1))});
    EXPECT_EQ(rows(d, QStringLiteral("SELECT ZMIANA FROM SLOWNIK"))[0][0].toDate(), QDate::currentDate());
    d.execute(QStringLiteral("UPDATE SLOWNIK SET ZMIANA = ?, NAZWA = 'b'"),
              {d.engine() == Engine::SQLite ? QVariant(QStringLiteral("2000-01-01")) : QVariant(QDate(2000, 1, 1))});
    const auto r = rows(d, QStringLiteral("SELECT NAZWA, ZMIANA FROM SLOWNIK"));
    // The new name shows that the UPDATE itself took effect, while the date given in the same
    // statement was overridden.
    EXPECT_EQ(r[0][0].toString(), QStringLiteral("b"));
    EXPECT_EQ(r[0][1].toDate(), QDate::currentDate());
}

TEST(SchemaStorage, SeedRowsGoInAsWrittenOnBothStorages)
{
    TempDatabase tdb;
    Database &d = tdb.db();
    const Catalogue c = fixture();
    create(d, c);
    // The first row has a semicolon and a line break inside quotes. The second has bare empty
    // fields, which become NULL, and a quoted empty field, which becomes empty text.
    const CsvData data = readCsv(QStringLiteral("ROK;TYPSPR;NAZWA;KWOTA;DATAZAK;UWAGI\n"
                                                "19;D;\"Łódź; Żółć\";1234.56;2019-02-20;\"dwa\nwiersze\"\n"
                                                "19;W;;;;\"\"\n"),
                                 QStringLiteral("NAGLOWKI.csv"));
    d.startTransaction();
    // The caller opens and commits the transaction around the load, and the result is the number
    // of rows inserted. IDSPRAW is not in the header, so the generator fills it in.
    EXPECT_EQ(loadSeed(d, *c.find(QStringLiteral("NAGLOWKI")), data), 2);
    d.commit();
    const auto r = rows(d, QStringLiteral("SELECT IDSPRAW, NAZWA, KWOTA, DATAZAK, UWAGI FROM NAGLOWKI ORDER BY TYPSPR"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0][0].toInt(), 1);
    EXPECT_EQ(r[0][1].toString(), QStringLiteral("Łódź; Żółć"));
    EXPECT_DOUBLE_EQ(r[0][2].toDouble(), 1234.56);
    EXPECT_EQ(r[0][3].toDate(), QDate(2019, 2, 20));
    // Going through bytes gives the same text whether the driver returns the memo as a string or
    // as UTF-8 data.
    EXPECT_EQ(QString::fromUtf8(r[0][4].toByteArray()), QStringLiteral("dwa\nwiersze"));
    EXPECT_TRUE(r[1][1].isNull());
    EXPECT_TRUE(r[1][2].isNull());
    EXPECT_TRUE(r[1][3].isNull());
    EXPECT_FALSE(r[1][4].isNull()); // "" is an empty text, not NULL

    // A value too long for its column is refused the same way on both storages,
    // naming the file and line, before anything reaches the table.
    const CsvData tooLong = readCsv(QStringLiteral("ROK;TYPSPR\n19;RB300\n"), QStringLiteral("NAGLOWKI.csv"));
    try {
        loadSeed(d, *c.find(QStringLiteral("NAGLOWKI")), tooLong);
        ADD_FAILURE() << "accepted";
    } catch (const EConvertError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NAGLOWKI.csv, wiersz 2"))) << e.message().toStdString();
    }
    const CsvData unknown = readCsv(QStringLiteral("ROK;KOLOR\n19;x\n"), QStringLiteral("NAGLOWKI.csv"));
    EXPECT_THROW(loadSeed(d, *c.find(QStringLiteral("NAGLOWKI")), unknown), EConvertError);
    // Still the two rows of the first load: neither refused file left one behind.
    EXPECT_EQ(rows(d, QStringLiteral("SELECT COUNT(*) FROM NAGLOWKI"))[0][0].toInt(), 2);
}
