// The statement and the structure questions on a real storage (SQLite or
// embedded Firebird, by ORVENA_TEST_ENGINE).
#include "platform/base/Errors.h"
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Params.h"
#include "platform/db/Statement.h"
#include "support/TestDb.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace db;
using testing_support::TempDatabase;

namespace {

class Statements : public ::testing::Test {
protected:
    void SetUp() override
    {
        d().execute(QStringLiteral("CREATE TABLE POZ (ID INTEGER NOT NULL, KOD VARCHAR(10) NOT NULL, NAZWA VARCHAR(40), "
                                   "KWOTA DOUBLE PRECISION, DATA DATE, ILE INTEGER DEFAULT 0 NOT NULL, UWAGI BLOB SUB_TYPE TEXT, "
                                   "PRIMARY KEY (ID))"));
        Statement ins(d(), QStringLiteral("INSERT INTO POZ (ID, KOD, NAZWA, KWOTA, DATA) VALUES (:ID, :KOD, :NAZWA, :KWOTA, :DATA)"));
        const QVariantList rows[] = {
            {1, QStringLiteral("A"), QStringLiteral("Łódź"), 10.25, QDate(2019, 12, 31)},
            {2, QStringLiteral("B"), QVariant(), 0.5, QVariant()},
            {3, QStringLiteral("A"), QStringLiteral("żłobek"), -3.0, QDate(2020, 2, 29)},
        };
        for (const QVariantList &r : rows)
            ins.bindAll(r).exec();
    }
    Database &d() { return tdb.db(); }
    TempDatabase tdb;
};

} // namespace

TEST_F(Statements, NamedParametersRepeatAndBindEveryOccurrence)
{
    Statement st(d(), QStringLiteral("SELECT ID FROM POZ WHERE KOD = :K OR (NAZWA IS NULL AND :K = 'B') ORDER BY ID"));
    EXPECT_EQ(st.parameterNames(), QStringList{QStringLiteral("K")});
    EXPECT_EQ(st.parameterCount(), 1);
    st.bind(QStringLiteral("k"), QStringLiteral("B")).exec();
    QList<int> ids;
    while (st.next())
        ids << st.value(0).toInt();
    EXPECT_EQ(ids, QList<int>{2});
    // The same statement again with another value.
    st.bind(0, QStringLiteral("A")).exec();
    ids.clear();
    for (const auto &r : st.rows())
        ids << r.at(0).toInt();
    EXPECT_EQ(ids, (QList<int>{1, 3}));
}

TEST_F(Statements, MarksInsideLiteralsAndCommentsAreNotParameters)
{
    Statement st(d(), QStringLiteral("SELECT COUNT(*) FROM POZ -- a :comment ?\n"
                                     "WHERE KOD <> ':X?' /* :Y */ AND ID > ?"));
    EXPECT_EQ(st.parameterCount(), 1);
    EXPECT_TRUE(st.parameterNames().isEmpty());
    st.bind(0, 1);
    EXPECT_EQ(st.scalar().toInt(), 2);
}

TEST_F(Statements, MixingNamedAndPositionalIsRefused)
{
    EXPECT_THROW(Statement(d(), QStringLiteral("SELECT * FROM POZ WHERE ID = ? AND KOD = :K")), EDatabaseError);
    Statement st(d(), QStringLiteral("SELECT * FROM POZ WHERE ID = :ID"));
    EXPECT_THROW(st.bind(QStringLiteral("NIE_MA"), 1), EDatabaseError);
    EXPECT_THROW(st.bind(1, 1), EDatabaseError);
}

TEST_F(Statements, ResultsComeTypedFromTheColumns)
{
    Statement st(d(), QStringLiteral("SELECT ID, NAZWA, KWOTA, DATA, UWAGI, KWOTA * 2 AS PODWOJNA FROM POZ ORDER BY ID"));
    st.exec();
    QVector<FieldDef> cols;
    const auto rows = st.rows(&cols);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(cols.at(0).type, FieldType::Integer);
    EXPECT_EQ(cols.at(1).type, FieldType::String);
    EXPECT_EQ(cols.at(3).type, FieldType::Date);
    EXPECT_EQ(cols.at(4).type, FieldType::Memo);
    EXPECT_EQ(rows[0].at(1).toString(), QStringLiteral("Łódź"));
    EXPECT_EQ(rows[0].at(3).toDate(), QDate(2019, 12, 31));
    EXPECT_TRUE(rows[1].at(1).isNull());
    EXPECT_TRUE(rows[1].at(3).isNull());
    EXPECT_DOUBLE_EQ(rows[2].at(5).toDouble(), -6.0);
}

TEST_F(Statements, NullValuesAreStoredAsNullNotZero)
{
    // A NULL into a NOT NULL column is refused (the server driver alone would write 0).
    Statement st(d(), QStringLiteral("INSERT INTO POZ (ID, KOD, ILE) VALUES (?, ?, ?)"));
    st.bindAll({10, QStringLiteral("C"), QVariant()});
    EXPECT_THROW(st.exec(), EDBEngineError);
    // The same statement with a value, then with NULLs where they are allowed.
    st.bindAll({10, QStringLiteral("C"), 5}).exec();
    Statement upd(d(), QStringLiteral("UPDATE POZ SET NAZWA = :N, KWOTA = :K WHERE ID = :ID"));
    upd.bind(QStringLiteral("N"), QVariant()).bind(QStringLiteral("K"), 1.5).bind(QStringLiteral("ID"), 10);
    EXPECT_EQ(upd.execute(), 1);
    upd.bind(QStringLiteral("N"), QStringLiteral("x")).bind(QStringLiteral("K"), QVariant());
    EXPECT_EQ(upd.execute(), 1);
    const QList<QVariantList> r = selectRows(d(), QStringLiteral("SELECT ILE, NAZWA, KWOTA FROM POZ WHERE ID = 10"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].at(0).toInt(), 5);
    EXPECT_EQ(r[0].at(1).toString(), QStringLiteral("x"));
    EXPECT_TRUE(r[0].at(2).isNull());
}

TEST_F(Statements, ARepeatedReadSeesWhatWasWrittenMeanwhile)
{
    // A statement read to its end holds nothing: a second run sees the rows
    // written in between, through another statement or another connection.
    Statement ile(d(), QStringLiteral("SELECT COUNT(*) FROM POZ"));
    EXPECT_EQ(ile.scalar().toInt(), 3);
    execute(d(), QStringLiteral("INSERT INTO POZ (ID, KOD) VALUES (?, ?)"), {20, QStringLiteral("D")});
    EXPECT_EQ(ile.scalar().toInt(), 4);
    auto druga = tdb.second();
    execute(*druga, QStringLiteral("DELETE FROM POZ WHERE ID = ?"), {20});
    EXPECT_EQ(ile.scalar().toInt(), 3);
}

// A long result read row by row (on the server fetched ahead in blocks)
// gives every row once, in its order, each with its own values; read in
// part, then whole, then again from its start.
TEST_F(Statements, ALongResultReadRowByRowGivesEveryRowOnceInOrder)
{
    const int n = 700;
    d().startTransaction();
    Statement ins(d(), QStringLiteral("INSERT INTO POZ (ID, KOD, KWOTA, UWAGI) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < n; ++i)
        ins.bindAll({100 + i, QStringLiteral("K%1").arg(i), i / 4.0, i % 50 == 0 ? QVariant(QStringLiteral("uwaga %1").arg(i)) : QVariant()})
            .exec();
    d().commit();
    Statement st(d(), QStringLiteral("SELECT ID, KOD, KWOTA, UWAGI FROM POZ WHERE ID >= ? ORDER BY ID"));
    const auto sprawdzWiersz = [&](int i) {
        EXPECT_EQ(st.value(0).toInt(), 100 + i);
        EXPECT_EQ(st.value(QStringLiteral("KOD")).toString(), QStringLiteral("K%1").arg(i));
        EXPECT_EQ(st.value(2).toDouble(), i / 4.0);
        EXPECT_EQ(st.value(3).toString(), i % 50 == 0 ? QStringLiteral("uwaga %1").arg(i) : QString());
    };
    st.bind(0, 100).exec();
    int i = 0;
    while (st.next())
        sprawdzWiersz(i++);
    EXPECT_EQ(i, n);
    EXPECT_FALSE(st.next()) << "a result read to its end gives no further row";

    // Five rows one by one, the rest whole.
    st.exec();
    for (i = 0; i < 5; ++i) {
        ASSERT_TRUE(st.next());
        sprawdzWiersz(i);
    }
    const auto reszta = st.rows();
    ASSERT_EQ(int(reszta.size()), n - 5);
    for (const auto &r : reszta)
        EXPECT_EQ(r.at(0).toInt(), 100 + i++);

    // Ended early and run again: from its first row.
    st.exec();
    for (i = 0; i < 20; ++i)
        ASSERT_TRUE(st.next());
    st.reset();
    st.bind(0, 100 + n - 2).exec();
    ASSERT_TRUE(st.next());
    sprawdzWiersz(n - 2);
    ASSERT_TRUE(st.next());
    sprawdzWiersz(n - 1);
    EXPECT_FALSE(st.next());
}

// Every row of a result gives its values alike, whichever row it is and
// whether it is read row by row or whole: the same type, the same null, the
// same text (spaces after a variable text kept, after a fixed one dropped),
// a text equal to the one above it in its column or one met before, a
// number the storage keeps as an integer in a column of doubles, a whole
// number beyond an integer's range, a column of an expression.
TEST_F(Statements, EveryRowGivesItsValuesAsTheFirstDoes)
{
    d().execute(QStringLiteral("CREATE TABLE WART (ID INTEGER NOT NULL, T VARCHAR(20), F CHAR(4), K DOUBLE PRECISION, "
                               "D DATE, B BIGINT, PRIMARY KEY (ID))"));
    struct Wiersz {
        QVariant t, f, k, d, b;
    };
    const Wiersz wiersze[] = {
        {QStringLiteral("A"), QStringLiteral("X"), 1.5, QDate(2019, 12, 31), qlonglong(1)},
        {QStringLiteral("A"), QStringLiteral("X"), 1.5, QDate(2019, 12, 31), qlonglong(1)},   // as the row above
        {QStringLiteral("A "), QStringLiteral("X "), 2.0, QDate(2019, 12, 31), qlonglong(5000000000)},
        {QStringLiteral("Łódź"), QStringLiteral("ŻÓŁ"), -0.01, QVariant(), QVariant()},
        {QStringLiteral("Łódź"), QStringLiteral("ŻÓŁ"), 3.0, QDate(2020, 2, 29), qlonglong(-7)},
        {QString(QStringLiteral("")), QVariant(), QVariant(), QDate(2020, 2, 29), qlonglong(0)},
        {QVariant(), QStringLiteral("Y"), 0.0, QVariant(), QVariant()},
        {QStringLiteral("A"), QStringLiteral("X"), 1.5, QDate(2019, 12, 31), qlonglong(1)},    // met before
        {QStringLiteral("żółw ąę"), QStringLiteral("AB"), 1e15, QDate(1999, 1, 1), qlonglong(2147483648)},
    };
    Statement ins(d(), QStringLiteral("INSERT INTO WART (ID, T, F, K, D, B) VALUES (?, ?, ?, ?, ?, ?)"));
    int id = 0;
    for (const Wiersz &w : wiersze)
        ins.bindAll({++id, w.t, w.f, w.k, w.d, w.b}).exec();
    // Several copies, so that most rows come after the first.
    const QString sql = QStringLiteral("SELECT ID, T, F, K, D, B, T || '|' AS E, ID * 2 AS P FROM WART ORDER BY ID");
    const auto oczekiwane = [&](int i) {
        const Wiersz &w = wiersze[i];
        QString f = w.f.toString();
        while (f.endsWith(u' '))
            f.chop(1);
        return QVariantList{i + 1, w.t, w.f.isNull() ? QVariant() : QVariant(f), w.k, w.d, w.b,
                            w.t.isNull() ? QVariant() : QVariant(w.t.toString() + u'|'), qlonglong(2 * (i + 1))};
    };
    const auto porownaj = [&](int i, const QVariantList &v, const char *droga) {
        const QVariantList o = oczekiwane(i);
        ASSERT_EQ(v.size(), o.size());
        for (int k = 0; k < o.size(); ++k) {
            SCOPED_TRACE(testing::Message() << droga << ": row " << i + 1 << ", column " << k);
            EXPECT_EQ(v.at(k).isNull(), o.at(k).isNull());
            if (o.at(k).isNull())
                continue;
            if (k == 0 || k == 7) {
                EXPECT_EQ(v.at(k).toLongLong(), o.at(k).toLongLong());
            } else if (k == 3) {
                EXPECT_EQ(v.at(k).typeId(), QMetaType::Double);
                EXPECT_EQ(v.at(k).toDouble(), o.at(k).toDouble());
            } else if (k == 4) {
                EXPECT_EQ(v.at(k).typeId(), QMetaType::QDate);
                EXPECT_EQ(v.at(k).toDate(), o.at(k).toDate());
            } else if (k == 5) {
                EXPECT_EQ(v.at(k).typeId(), QMetaType::LongLong);
                EXPECT_EQ(v.at(k).toLongLong(), o.at(k).toLongLong());
            } else {
                EXPECT_EQ(v.at(k).typeId(), QMetaType::QString);
                EXPECT_EQ(v.at(k).toString(), o.at(k).toString());
            }
        }
    };
    const int n = int(std::size(wiersze));
    Statement st(d(), sql);
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        st.exec();
        int i = 0;
        while (st.next()) {
            ASSERT_LT(i, n);
            QVariantList v;
            for (int k = 0; k < 8; ++k)
                v << st.value(k);
            // A value asked for twice is the same.
            EXPECT_EQ(st.value(1), v.at(1));
            porownaj(i++, v, "row by row");
        }
        EXPECT_EQ(i, n);
    }
    st.exec();
    const auto rows = st.rows();
    ASSERT_EQ(int(rows.size()), n);
    for (int i = 0; i < n; ++i)
        porownaj(i, QVariantList(rows[size_t(i)].begin(), rows[size_t(i)].end()), "whole");
}

TEST_F(Statements, ParamsBindByNameWithTheirTypes)
{
    Params p;
    p.updateNames({QStringLiteral("KOD"), QStringLiteral("OD")});
    p.paramByName(QStringLiteral("KOD")).setAsString(QStringLiteral("A"));
    p.paramByName(QStringLiteral("OD")).setAsDate(QDate(2020, 1, 1));
    Statement st(d(), QStringLiteral("SELECT ID FROM POZ WHERE KOD = :KOD AND DATA >= :OD"));
    st.bind(p);
    EXPECT_EQ(st.scalar().toInt(), 3);
}

TEST_F(Statements, GeneratedKeyIsReadBackAfterInsert)
{
    execute(d(), QStringLiteral("CREATE TABLE AUTO (NR INTEGER NOT NULL, OPIS VARCHAR(10), PRIMARY KEY (NR))"));
    if (d().isServer()) {
        execute(d(), QStringLiteral("CREATE SEQUENCE GEN_AUTO"));
        execute(d(), QStringLiteral("CREATE TRIGGER AUTO_BI FOR AUTO ACTIVE BEFORE INSERT AS BEGIN "
                                    "IF (NEW.NR IS NULL) THEN NEW.NR = NEXT VALUE FOR GEN_AUTO; END"));
    }
    Statement st(d(), QStringLiteral("INSERT INTO AUTO (OPIS) VALUES (?)"));
    st.returning({QStringLiteral("NR")}, QStringLiteral("AUTO"));
    st.bindAll({QStringLiteral("a")}).exec();
    const QVariantList pierwszy = st.generatedKey();
    st.bindAll({QStringLiteral("b")}).exec();
    const QVariantList drugi = st.generatedKey();
    ASSERT_EQ(pierwszy.size(), 1);
    ASSERT_EQ(drugi.size(), 1);
    EXPECT_EQ(drugi.at(0).toInt(), pierwszy.at(0).toInt() + 1);
    // Both rows are there for every other statement.
    EXPECT_EQ(scalar(d(), QStringLiteral("SELECT COUNT(*) FROM AUTO")).toInt(), 2);
}

TEST_F(Statements, IntrospectionTellsTablesColumnsKeysAndIndexes)
{
    execute(d(), QStringLiteral("CREATE UNIQUE INDEX POZ_KOD_ID ON POZ (KOD, ID)"));
    Introspection &s = d().structure();
    EXPECT_TRUE(s.tableExists(QStringLiteral("poz.db")));
    EXPECT_FALSE(s.tableExists(QStringLiteral("NIE_MA")));
    EXPECT_TRUE(s.tables().contains(QStringLiteral("POZ")));
    EXPECT_EQ(s.columnNames(QStringLiteral("POZ")),
              (QStringList{"ID", "KOD", "NAZWA", "KWOTA", "DATA", "ILE", "UWAGI"}));
    const QList<ColumnInfo> cols = s.columns(QStringLiteral("POZ"));
    EXPECT_TRUE(cols.at(1).notNull);
    EXPECT_EQ(cols.at(1).length, 10);
    EXPECT_EQ(cols.at(5).defaultValue, QStringLiteral("0"));
    EXPECT_TRUE(s.columns(QStringLiteral("NIE_MA")).isEmpty());
    EXPECT_EQ(s.primaryKey(QStringLiteral("POZ")), QStringList{QStringLiteral("ID")});
    EXPECT_TRUE(s.hasIndexOn(QStringLiteral("POZ"), {QStringLiteral("kod"), QStringLiteral("id")}));
    EXPECT_FALSE(s.hasIndexOn(QStringLiteral("POZ"), {QStringLiteral("ID"), QStringLiteral("KOD")}));
    EXPECT_TRUE(s.indexExists(QStringLiteral("poz_kod_id")));
    const QList<IndexInfo> ix = s.indexes(QStringLiteral("POZ"));
    EXPECT_EQ(std::count_if(ix.begin(), ix.end(), [](const IndexInfo &i) { return i.primary; }), 1);
}

// The figures that tell a changed structure move with every change of it and
// stay with every write of rows, inside a snapshot too (they are never kept).
TEST_F(Statements, TheStructureVersionMovesWithTheStructureOnly)
{
    const bool serwer = d().isServer();
    Introspection &s = d().structure();
    const StructureSnapshot migawka(d());
    const struct {
        const char *opis;
        const char *sql;
        bool zmienia;
    } przypadki[] = {
        {"a row written", "INSERT INTO POZ (ID, KOD) VALUES (10, 'X')", false},
        {"a row changed", "UPDATE POZ SET NAZWA = 'Y' WHERE ID = 10", false},
        {"a row deleted", "DELETE FROM POZ WHERE ID = 10", false},
        {"a column added", "ALTER TABLE POZ ADD NOWA VARCHAR(5)", true},
        {"an index made", "CREATE INDEX POZ_NAZWA ON POZ (NAZWA)", true},
        {"a table made", "CREATE TABLE DRUGA (ID INTEGER NOT NULL, T VARCHAR(3))", true},
        {"a view made", "CREATE VIEW W_DRUGA AS SELECT ID FROM DRUGA", true},
        {"a trigger made", serwer ? "CREATE TRIGGER DRUGA_BI FOR DRUGA BEFORE INSERT AS BEGIN NEW.T = 'x'; END"
                                  : "CREATE TRIGGER DRUGA_BI AFTER INSERT ON DRUGA BEGIN SELECT 1; END", true},
        {"a generator made", serwer ? "CREATE GENERATOR G_DRUGA" : "CREATE TABLE GEN_VALUES (NAME VARCHAR(31), VAL INTEGER)", true},
        {"a view dropped", "DROP VIEW W_DRUGA", true},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QVariantList przed = s.structureVersion();
        ASSERT_EQ(przed.size(), serwer ? 5 : 1);
        execute(d(), QString::fromLatin1(p.sql));
        EXPECT_EQ(s.structureVersion() != przed, p.zmienia) << przed.size();
    }
}

// What the database command grants rights on and the key replacement drops:
// stored procedures and the name of a primary key's constraint, as stored.
TEST_F(Statements, IntrospectionTellsProceduresAndThePrimaryKeysConstraint)
{
    Introspection &s = d().structure();
    EXPECT_EQ(s.procedures(), QStringList());
    execute(d(), QStringLiteral("CREATE TABLE NAZWANY (ID INTEGER NOT NULL, CONSTRAINT PK_NAZWANY PRIMARY KEY (ID))"));
    execute(d(), QStringLiteral("CREATE TABLE BEZ_KLUCZA (ID INTEGER)"));
    if (!d().isServer()) {
        // The local storage keeps the name in the table's text only.
        EXPECT_EQ(s.primaryKeyConstraint(QStringLiteral("NAZWANY")), QString());
        EXPECT_TRUE(s.tableDefinition(QStringLiteral("NAZWANY")).contains(QLatin1String("PK_NAZWANY")));
        return;
    }
    execute(d(), QStringLiteral("CREATE PROCEDURE P_PUSTA AS BEGIN END"));
    execute(d(), QStringLiteral("CREATE PROCEDURE \"p_mala\" AS BEGIN END"));
    EXPECT_EQ(s.procedures(), (QStringList{QStringLiteral("P_PUSTA"), QStringLiteral("p_mala")}));
    const struct {
        const char *tabela;
        QString ograniczenie;
    } przypadki[] = {
        {"NAZWANY", QStringLiteral("PK_NAZWANY")},
        {"nazwany", QStringLiteral("PK_NAZWANY")},
        {"BEZ_KLUCZA", QString()},
        {"NIE_MA", QString()},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.tabela);
        EXPECT_EQ(s.primaryKeyConstraint(QString::fromLatin1(p.tabela)), p.ograniczenie);
    }
    // A key made without a name gets the server's own one.
    execute(d(), QStringLiteral("CREATE TABLE BEZ_NAZWY (ID INTEGER NOT NULL PRIMARY KEY)"));
    EXPECT_TRUE(s.primaryKeyConstraint(QStringLiteral("BEZ_NAZWY")).startsWith(QLatin1String("INTEG_")))
        << s.primaryKeyConstraint(QStringLiteral("BEZ_NAZWY")).toStdString();
}

// The texts of the objects that hold a word, in the order they were made,
// whatever the letter case of the word in them: what a repair that makes
// them again from their texts reads.
TEST_F(Statements, IntrospectionGivesTheTextsHoldingAWordInTheOrderTheyWereMade)
{
    Introspection &s = d().structure();
    if (d().isServer()) {
        EXPECT_TRUE(s.definitionsHolding(QStringLiteral("COLLATE")).isEmpty());
        return;
    }
    const QStringList instrukcje = {
        QStringLiteral("CREATE TABLE ZB (ID INTEGER, K VARCHAR(5) collate nocase)"),
        QStringLiteral("CREATE TABLE BEZ (ID INTEGER)"),
        QStringLiteral("CREATE INDEX ZB_K ON ZB (K COLLATE BINARY)"),
        QStringLiteral("CREATE VIEW AW AS SELECT K FROM ZB ORDER BY K COLLATE NOCASE"),
        QStringLiteral("CREATE TRIGGER ZB_AI AFTER INSERT ON ZB BEGIN SELECT 1; END"),
    };
    for (const QString &sql : instrukcje)
        execute(d(), sql);
    QStringList wynik;
    for (const DefinitionInfo &o : s.definitionsHolding(QStringLiteral("Collate")))
        wynik << o.kind + QLatin1Char(' ') + o.name + QLatin1Char(' ') + o.definition;
    EXPECT_EQ(wynik, (QStringList{QStringLiteral("table ZB ") + instrukcje.at(0), QStringLiteral("index ZB_K ") + instrukcje.at(2),
                                  QStringLiteral("view AW ") + instrukcje.at(3)}));
    EXPECT_TRUE(s.definitionsHolding(QStringLiteral("NIGDZIE")).isEmpty());
}

namespace {

// Everything the structure questions answer, as text to compare.
QStringList opisStruktury(Introspection &s, const QStringList &nazwy)
{
    QStringList out;
    out << QStringLiteral("tabele: ") + s.tables().join(QLatin1Char(','));
    for (const ObjectInfo &v : s.views())
        out << QStringLiteral("widok: ") + v.name;
    out << QStringLiteral("generatory: ") + s.generators().join(QLatin1Char(','));
    for (const QString &n : nazwy) {
        out << QStringLiteral("%1 jest: %2 indeks: %3 wyzwalacz: %4")
                   .arg(n)
                   .arg(s.tableExists(n))
                   .arg(s.indexExists(n))
                   .arg(s.triggerExists(n));
        for (const ColumnInfo &c : s.columns(n))
            out << QStringLiteral("%1.%2 %3 %4 %5 [%6] %7").arg(n, c.name, c.type).arg(c.length).arg(c.notNull).arg(c.defaultValue).arg(c.domainDefault);
        out << QStringLiteral("%1 klucz: %2").arg(n, s.primaryKey(n).join(QLatin1Char(',')));
        for (const IndexInfo &i : s.indexes(n))
            out << QStringLiteral("%1 indeks %2 (%3) %4 %5 %6").arg(n, i.name, i.columns.join(QLatin1Char(','))).arg(i.primary).arg(i.unique).arg(i.descending);
        for (const ObjectInfo &w : s.triggers(n))
            out << QStringLiteral("%1 wyzwalacz %2").arg(n, w.name);
    }
    return out;
}

} // namespace

// Inside a snapshot the answers are those of a connection that keeps
// nothing, after every kind of change made through the database, and after
// a change rolled back.
TEST_F(Statements, AStructureSnapshotSeesEveryChangeMadeThroughTheDatabase)
{
    const bool serwer = d().isServer();
    const QStringList nazwy = {"POZ", "DRUGA", "W_DRUGA", "POZ_NAZWA", "POZ_KOD", "DRUGA_BI", "RDB$DATABASE", "NIE_MA"};
    const auto drugie = tdb.second();
    auto porownaj = [&](const char *po) {
        SCOPED_TRACE(po);
        EXPECT_EQ(opisStruktury(d().structure(), nazwy), opisStruktury(drugie->structure(), nazwy));
    };
    const StructureSnapshot migawka(d());
    porownaj("nothing yet");
    const struct {
        const char *opis;
        QStringList instrukcje;
    } zmiany[] = {
        {"a column added", {"ALTER TABLE POZ ADD NOWA VARCHAR(5)"}},
        {"an index made", {"CREATE INDEX POZ_NAZWA ON POZ (NAZWA)"}},
        {"a unique descending index made", {serwer ? "CREATE UNIQUE DESCENDING INDEX POZ_KOD ON POZ (KOD, ID)" : "CREATE UNIQUE INDEX POZ_KOD ON POZ (KOD DESC, ID)"}},
        {"an index dropped", {"DROP INDEX POZ_NAZWA"}},
        {"a table made", {"CREATE TABLE DRUGA (ID INTEGER NOT NULL, T VARCHAR(3), CONSTRAINT PK_DRUGA PRIMARY KEY (ID))"}},
        {"a generator and a trigger",
         serwer ? QStringList{"CREATE GENERATOR G_DRUGA", "CREATE TRIGGER DRUGA_BI FOR DRUGA BEFORE INSERT AS BEGIN NEW.T = 'x'; END"}
                : QStringList{"CREATE TRIGGER DRUGA_BI AFTER INSERT ON DRUGA BEGIN SELECT 1; END"}},
        {"a view", {"CREATE VIEW W_DRUGA AS SELECT ID FROM DRUGA"}},
        {"a column moved", {serwer ? "ALTER TABLE DRUGA ALTER T POSITION 1" : "ALTER TABLE DRUGA ADD U INTEGER"}},
        {"a column dropped", {"ALTER TABLE POZ DROP NOWA"}},
        {"a key dropped", {serwer ? "ALTER TABLE DRUGA DROP CONSTRAINT PK_DRUGA" : "DROP INDEX POZ_KOD"}},
        {"the view, the trigger and the table dropped", {"DROP VIEW W_DRUGA", "DROP TABLE DRUGA"}},
    };
    for (const auto &z : zmiany) {
        // Asked before the change: the snapshot holds what it read.
        opisStruktury(d().structure(), nazwy);
        for (const QString &sql : z.instrukcje)
            execute(d(), sql);
        porownaj(z.opis);
    }
    // A change rolled back.
    opisStruktury(d().structure(), nazwy);
    d().startTransaction();
    execute(d(), QStringLiteral("ALTER TABLE POZ ADD WYCOFANA INTEGER"));
    EXPECT_TRUE(d().structure().hasColumn(QStringLiteral("POZ"), QStringLiteral("WYCOFANA")));
    d().rollback();
    porownaj("a change rolled back");
    EXPECT_FALSE(d().structure().hasColumn(QStringLiteral("POZ"), QStringLiteral("WYCOFANA")));
}

TEST_F(Statements, IntrospectionTellsTheCharacterSetAndWhoseADefaultIs)
{
    Introspection &s = d().structure();
    // The test databases are made as the program makes them: UTF-8 texts.
    EXPECT_EQ(s.characterSet(), d().isServer() ? QStringLiteral("UTF8") : QStringLiteral("UTF-8"));

    // A default of the column itself, one of the column's domain (the server's
    // named types) and none: only the column's own can be dropped from it.
    if (d().isServer())
        execute(d(), QStringLiteral("CREATE DOMAIN T_TN AS CHAR(1) DEFAULT 'N'"));
    execute(d(), d().isServer() ? QStringLiteral("CREATE TABLE DOMYSLNE (WLASNA INTEGER DEFAULT 1, Z_DOMENY T_TN, BRAK INTEGER)")
                                : QStringLiteral("CREATE TABLE DOMYSLNE (WLASNA INTEGER DEFAULT 1, Z_DOMENY CHAR(1), BRAK INTEGER)"));
    const struct {
        const char *kolumna;
        QString domyslna;
        bool zDomeny;
    } przypadki[] = {
        {"WLASNA", QStringLiteral("1"), false},
        {"Z_DOMENY", d().isServer() ? QStringLiteral("'N'") : QString(), d().isServer()},
        {"BRAK", QString(), false},
    };
    const QList<ColumnInfo> kolumny = s.columns(QStringLiteral("DOMYSLNE"));
    ASSERT_EQ(kolumny.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(przypadki[i].kolumna);
        EXPECT_EQ(kolumny.at(i).name, QLatin1String(przypadki[i].kolumna));
        EXPECT_EQ(kolumny.at(i).defaultValue, przypadki[i].domyslna);
        EXPECT_EQ(kolumny.at(i).domainDefault, przypadki[i].zDomeny);
    }
}

TEST_F(Statements, PolishCollationOrdersAsTheMemoryTablesDo)
{
    if (d().isServer())
        GTEST_SKIP() << "the collation PL is the local storage's";
    // ASCII beginnings, letter case, Polish letters after their base letter,
    // prefixes and texts that differ only in case.
    const QStringList slowa = {QStringLiteral("RB30"), QStringLiteral("Rb30"), QStringLiteral("rb3"), QStringLiteral("Łódź"),
                               QStringLiteral("lodz"), QStringLiteral("Lodz"), QStringLiteral("łódź"), QStringLiteral("Zakład"),
                               QStringLiteral("Żłobek"), QStringLiteral("Źródło"), QStringLiteral("zakład"), QStringLiteral("Ćma"),
                               QStringLiteral("Cma"), QStringLiteral("D"), QStringLiteral("d"), QStringLiteral("DW"),
                               QStringLiteral("Szkoła A"), QStringLiteral("Szkoła a"), QStringLiteral("Szkola"), QString()};
    QStringList wPamieci = slowa;
    std::stable_sort(wPamieci.begin(), wPamieci.end(), [](const QString &a, const QString &b) { return polishCompare(a, b) < 0; });
    QStringList odwrotnie = wPamieci;
    std::reverse(odwrotnie.begin(), odwrotnie.end());
    // A column of an older database declares the collation; the program's
    // columns declare none, and its queries ask for it where they sort.
    const struct {
        const char *tabela;
        const char *kolumna;
        const char *porzadek;
        const QStringList &wynik;
    } przypadki[] = {
        {"SLOWA_PL", "VARCHAR(20) COLLATE PL", "S", wPamieci},
        {"SLOWA", "VARCHAR(20)", "S", wPamieci},
        {"SLOWA_M", "VARCHAR(20)", "1 DESC", odwrotnie},
        {"SLOWA_U", "VARCHAR(20)", "(SELECT S) NULLS FIRST", wPamieci},
    };
    for (const auto &c : przypadki) {
        SCOPED_TRACE(c.tabela);
        execute(d(), QStringLiteral("CREATE TABLE %1 (S %2)").arg(QLatin1String(c.tabela), QLatin1String(c.kolumna)));
        Statement ins(d(), QStringLiteral("INSERT INTO %1 (S) VALUES (?)").arg(QLatin1String(c.tabela)));
        for (const QString &s : slowa)
            ins.bindAll({s}).exec();
        QStringList zBazy;
        for (const QVariantList &w : selectRows(d(), QStringLiteral("SELECT S FROM %1 ORDER BY %2")
                                                         .arg(QLatin1String(c.tabela), QLatin1String(c.porzadek))))
            zBazy << w.value(0).toString();
        EXPECT_EQ(zBazy, c.wynik);
        EXPECT_EQ(scalar(d(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE S = ?").arg(QLatin1String(c.tabela)),
                         {QStringLiteral("Łódź")}).toInt(), 1);
    }
}

// The server does the work of a change of structure when it commits it: a
// change made outside a transaction that the server refuses at its commit is
// an error, as it is on SQLite at once, and nothing of it stays.
TEST_F(Statements, AChangeOfStructureRefusedAtItsCommitIsAnError)
{
    execute(d(), QStringLiteral("INSERT INTO POZ (ID, KOD) VALUES (4, 'A')"));
    ASSERT_FALSE(d().inTransaction());
    EXPECT_THROW(execute(d(), QStringLiteral("CREATE UNIQUE INDEX POZ_KOD ON POZ (KOD)")), EDBEngineError);
    EXPECT_FALSE(d().structure().indexExists(QStringLiteral("POZ_KOD")));
    // The connection goes on: the next change is made.
    execute(d(), QStringLiteral("CREATE INDEX POZ_KOD ON POZ (KOD)"));
    EXPECT_TRUE(d().structure().indexExists(QStringLiteral("POZ_KOD")));
}

// A program killed while the server committed its CREATE TABLE can leave the
// new table's number taken by pages of a table never made
// (testing_support::bazaZabitejAktualizacji): the server would give that
// number to the next table, and refuse it or make it unusable. The next table
// made is whole and takes rows, and no placeholder stays behind; nor does one
// that a program killed while giving a number back left.
TEST(StrukturaSerwera, ATableNumberLeftTakenByAKilledCommitIsGivenBack)
{
    if (testing_support::engineUnderTest() != Engine::Firebird)
        GTEST_SKIP() << "the server's table numbers";
    TempDatabase tdb;
    tdb.zastap(testing_support::bazaZabitejAktualizacji(tdb.folder()));
    Database &d = tdb.db();
    const QString zastepcza = QStringLiteral("PORZUCONY_NUMER_TABELI");
    execute(d, QStringLiteral("CREATE TABLE JBZN2 (IDD INTEGER NOT NULL, IDSPRAW INTEGER, CONSTRAINT PK_JBZN2 PRIMARY KEY (IDD))"));
    execute(d, QStringLiteral("CREATE INDEX JBZN2_IDX_IDSPRAW ON JBZN2 (IDSPRAW)"));
    execute(d, QStringLiteral("INSERT INTO JBZN2 (IDD, IDSPRAW) VALUES (1, 7)"));
    EXPECT_EQ(scalar(d, QStringLiteral("SELECT IDSPRAW FROM JBZN2 WHERE IDD = 1")).toInt(), 7);
    EXPECT_FALSE(d.structure().tableExists(zastepcza));
    // The placeholder of a program killed between its two commits.
    execute(d, QStringLiteral("CREATE TABLE %1 (NUMER INTEGER)").arg(zastepcza));
    execute(d, QStringLiteral("CREATE TABLE BEZ_KLUCZA (A INTEGER)"));
    execute(d, QStringLiteral("INSERT INTO BEZ_KLUCZA (A) VALUES (5)"));
    EXPECT_EQ(scalar(d, QStringLiteral("SELECT A FROM BEZ_KLUCZA")).toInt(), 5);
    EXPECT_FALSE(d.structure().tableExists(zastepcza));
}
