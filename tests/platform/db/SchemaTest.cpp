// The schema catalogue as text: reading it, layouts "as of" a version, buffer
// copies, DDL per storage, CSV seed text and seed value conversion.
#include "platform/base/Errors.h"
#include "platform/db/Schema.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

using namespace db;
using namespace db::schema;

namespace {

// A small catalogue with every feature the DDL must render.
const char *const Fixture = R"(
# report headers
table NAGLOWKI paradox "Naglowki.DB" buffer
    IDSPRAW     INTEGER         generator GEN_NAGLOWKI   # filled on insert
    ROK         CHAR(2)         not null
    TYPSPR      VARCHAR(4)
    KWOTA       DOUBLE PRECISION
    PROCENT     NUMERIC(5,2)
    UWAGI       BLOB SUB_TYPE TEXT
    CZAST       INTEGER         not null default 0 since 3.7.6
    primary key (IDSPRAW)
    unique index NAGLOWKI_KLUCZ (ROK, TYPSPR, CZAST)
    index NAGLOWKI_TYP (TYPSPR) since 3.9.0
end

table RAPORT since 3.7 paradox "USER.DB"
    UZYTK       VARCHAR(4)      not null
    USER_       VARCHAR(40)     paradox User
    DANE        BLOB
    primary key RAPORT_PK (UZYTK)
end

table BLEDY buffer first trigger BLEDY_ID_TRIG
    IDBL        INTEGER         generator GEN_BLEDY
    KOD         VARCHAR(10)
    ZMIANA      DATE            stamp
    primary key (IDBL)
end

view WIDOK since 4.0
    SELECT ROK, TYPSPR FROM NAGLOWKI
end
)";

// Parses afresh on each call, so a test may load more text into its catalogue without affecting
// the others.
Catalogue fixture()
{
    return Catalogue::parse(QString::fromUtf8(Fixture), QStringLiteral("fixture.schema"));
}

// Returns the message of the parse error, or an empty string when the text is accepted. An empty
// string contains none of the expected fragments, so a malformed text that gets through fails its
// test.
QString parseError(const QString &text)
{
    try {
        Catalogue::parse(text, QStringLiteral("x.schema"));
    } catch (const EConvertError &e) {
        return e.message();
    }
    return QString();
}

// The same contract for CSV text: an empty result means that nothing was refused.
QString csvError(const QString &text)
{
    try {
        readCsv(text, QStringLiteral("T.csv"));
    } catch (const EConvertError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(SchemaVersion, OrdersLayoutVersionsLikeTheLadder)
{
    // The parts between the dots compare as numbers, not as text: 4.0.91 comes before 4.0.100
    // because 91 < 100, although "100" sorts before "91". In the same way 3.9.8 comes before
    // 3.9.83. An empty version precedes any other, and equal versions are not less than each
    // other.
    const struct {
        const char *a, *b;
        bool less;
    } cases[] = {
        {"3.9.8", "3.9.83", true},  {"3.9.83", "3.9.85", true}, {"3.9.99", "3.9.991", true},
        {"3.9.991", "4.0.0", true}, {"4.0.9", "4.0.90", true},  {"4.0.90", "4.0.91", true},
        {"4.0.91", "4.1.0", true},  {"4.1.0", "4.1.01", true},  {"3.5", "3.51", true},
        {"4.0.91", "4.0.91", false}, {"4.0.91", "4.0.9", false}, {"", "2.6.1", true},
        {"2.6.1", "", false}, {"4.0.91", "4.0.100", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(versionLess(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.less) << c.a << " < " << c.b;

    // The first argument is the version that introduced an object, the second the layout asked
    // for, and the bound is inclusive. An empty first argument means the object has been there
    // from the start. An empty second one means the newest layout, so even 9.9 is present.
    EXPECT_TRUE(presentAt(QStringLiteral("3.7.6"), QStringLiteral("4.0.91")));
    EXPECT_TRUE(presentAt(QStringLiteral("4.0.91"), QStringLiteral("4.0.91")));
    EXPECT_FALSE(presentAt(QStringLiteral("4.1.0"), QStringLiteral("4.0.91")));
    EXPECT_FALSE(presentAt(QStringLiteral("3.9.83"), QStringLiteral("3.9.8")));
    EXPECT_TRUE(presentAt(QString(), QStringLiteral("2.0")));
    EXPECT_TRUE(presentAt(QStringLiteral("9.9"), QString()));
}

TEST(SchemaCatalogue, KeepsColumnsInOrderWithTheirTypesAndOptions)
{
    const Catalogue c = fixture();
    // Lookup also accepts the name of the Paradox file and ignores case, so "naglowki.db" finds
    // the table declared with "Naglowki.DB".
    const TableDef *t = c.find(QStringLiteral("naglowki.db"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->columnNames(), QStringList({"IDSPRAW", "ROK", "TYPSPR", "KWOTA", "PROCENT", "UWAGI", "CZAST"}));
    QStringList types;
    for (const ColumnDef &col : t->columns)
        types << col.typeText();
    EXPECT_EQ(types, QStringList({"INTEGER", "CHAR(2)", "VARCHAR(4)", "DOUBLE PRECISION", "NUMERIC(5,2)",
                                  "BLOB SUB_TYPE TEXT", "INTEGER"}));
    EXPECT_EQ(t->column("IDSPRAW")->generator, QStringLiteral("GEN_NAGLOWKI"));
    // The generator is what turns an INTEGER column into AutoInc. BLOB SUB_TYPE TEXT maps to Memo
    // and NUMERIC to BCD.
    EXPECT_EQ(t->column("IDSPRAW")->fieldType(), FieldType::AutoInc);
    EXPECT_EQ(t->column("UWAGI")->fieldType(), FieldType::Memo);
    EXPECT_EQ(t->column("PROCENT")->fieldType(), FieldType::BCD);
    EXPECT_EQ(t->column("CZAST")->since, QStringLiteral("3.7.6"));
    EXPECT_EQ(t->column("CZAST")->defaultValue, QStringLiteral("0"));
    EXPECT_TRUE(t->column("CZAST")->notNull);
    EXPECT_EQ(t->paradoxFile, QStringLiteral("Naglowki.DB"));

    const TableDef *r = c.find(QStringLiteral("RAPORT"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->since, QStringLiteral("3.7"));
    EXPECT_EQ(r->column("USER_")->paradoxName, QStringLiteral("User"));
    // The name is written before the column list here. Without one the key is called PK_ plus the
    // table name, as the DDL tests show for NAGLOWKI.
    EXPECT_EQ(r->primaryKeyName, QStringLiteral("RAPORT_PK"));
    EXPECT_TRUE(c.find(QStringLiteral("BLEDY"))->column("ZMIANA")->stamp);
    EXPECT_EQ(c.views().size(), 1);
}

TEST(SchemaCatalogue, RefusesMalformedTextNamingTheLine)
{
    // Each text breaks one rule, and the expected fragment is specific enough to show that this
    // rule refused it. The name limit is 31 characters and also covers derived names: a
    // 29-character table with a generator needs a trigger ending in _BI, which makes 32, and a
    // 28-character table with a buffer needs the prefix BUF_, which also makes 32. Clashes with a
    // buffer copy are tried in both orders of declaration, because the copy's name is taken
    // whichever table comes first.
    const struct {
        const char *text;
        const char *expected; // part of the message
    } cases[] = {
        {"table A\n  X VARCHR(5)\nend\n", "wiersz 2"},
        {"table A\n  X INTEGER\n  X INTEGER\nend\n", "dwukrotnie"},
        {"table A\n  X INTEGER\n  primary key (Y)\nend\n", "nieznaną kolumnę Y"},
        {"table A\n  X INTEGER\n", "nie jest zamknięta"},
        {"table A\n  X VARCHAR(5) generator G\nend\n", "liczbą całkowitą"},
        {"table A\n  X INTEGER stamp\nend\n", "DATE"},
        {"table A\n  X INTEGER since 3,7\nend\n", "niepoprawna wersja"},
        {"table A\n  X INTEGER colour red\nend\n", "nieznana opcja kolumny"},
        {"table A\n  X VARCHAR(0)\nend\n", "długość"},
        {"table TABELA_O_BARDZO_DLUGIEJ_NAZWIE_XX\n  X INTEGER\nend\n", "dłuższa niż 31"},
        {"table A\n  X INTEGER\n  index IX (X)\nend\ntable B\n  Y INTEGER\n  index IX (Y)\nend\n", "IX jest już użyta"},
        {"table A\n  X INTEGER\nend\ntable A\n  X INTEGER\nend\n", "A jest już użyta"},
        // A table of its own with the buffer prefix must not stand for a buffer copy.
        {"table A buffer\n  X INTEGER\nend\ntable BUF_A\n  X INTEGER\nend\n", "BUF_A"},
        {"table BUF_A\n  X INTEGER\nend\ntable A buffer\n  X INTEGER\nend\n", "BUF_A"},
        {"table BUF_A buffer\n  X INTEGER\nend\n", "buffer"},
        {"table A buffer\n  BUF_ID INTEGER\nend\n", "BUF_ID"},
        {"table A\nend\n", "nie ma kolumn"},
        {"view V\n  SELECT 1\n", "nie jest zamknięty"},
        {"colour red\n", "oczekiwano"},
        // The trigger a generator needs must get a name the server accepts.
        {"table TABELA_Z_NAZWA_DLUGA_NA_29_ZN\n  ID INTEGER generator G\nend\n", "TABELA_Z_NAZWA_DLUGA_NA_29_ZN_BI"},
        {"table TABELA_Z_NAZWA_DLUGA_NA_28ZN buffer\n  ID INTEGER\nend\n", "BUF_TABELA_Z_NAZWA_DLUGA_NA_28ZN"},
    };
    for (const auto &c : cases) {
        const QString msg = parseError(QString::fromUtf8(c.text));
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.expected))) << c.text << " -> " << msg.toStdString();
        // The file name must be in the message too, since a catalogue can be loaded from several
        // files.
        EXPECT_TRUE(msg.contains(QStringLiteral("x.schema"))) << msg.toStdString();
    }
}

TEST(SchemaCatalogue, OwnTableWithTheBufferPrefix)
{
    // The buffer's list of workstations is a table of its own: no main table
    // has a copy of that name.
    const Catalogue c = Catalogue::parse(QStringLiteral("table A buffer\n  X INTEGER\nend\ntable BUF_MAN\n  ID INTEGER\nend\n"));
    ASSERT_TRUE(c.tableAt(QStringLiteral("BUF_MAN")).has_value());
    EXPECT_EQ(c.tableAt(QStringLiteral("BUF_MAN"))->columnNames(), QStringList{QStringLiteral("ID")});
    // bufferOf, not the BUF_ prefix, tells a derived copy from a table that merely has such a
    // name.
    EXPECT_EQ(c.tableAt(QStringLiteral("BUF_A"))->bufferOf, QStringLiteral("A"));
}

TEST(SchemaCatalogue, LongNameIsFineWithoutTheObjectsThatWouldOutgrowIt)
{
    // 31 characters, no generator and no buffer copy: nothing is derived from
    // the name, so the DDL of either storage is the table alone.
    const QString nazwa = QStringLiteral("TABELA_Z_NAZWA_DLUGA_NA_31_ZNAK");
    const Catalogue c = Catalogue::parse(QStringLiteral("table %1\n  ID INTEGER\nend\n").arg(nazwa));
    ASSERT_EQ(c.tables().size(), 1);
    EXPECT_EQ(c.layout().size(), 1);
    EXPECT_TRUE(c.generators().isEmpty());
    for (const Engine e : {Engine::SQLite, Engine::Firebird}) {
        QStringList ddl = catalogueDdl(c, e);
        // SQLite gets the table of generator values even when the catalogue has no generator. It
        // is taken out so that both engines can be held to the same single statement.
        if (e == Engine::SQLite)
            ddl.removeAll(generatorTableDdl());
        ASSERT_EQ(ddl.size(), 1);
        EXPECT_TRUE(ddl.front().startsWith(QStringLiteral("CREATE TABLE %1 (").arg(nazwa)));
        EXPECT_FALSE(ddl.front().contains(QStringLiteral("BUF_")));
    }
}

TEST(SchemaCatalogue, ViewTextPerStorage)
{
    // Lines before the first marker belong to both storages, and lines after @sqlite or @firebird
    // only to the one named. The text is trimmed as a whole, so SELECT loses its indentation while
    // the line after it keeps its two spaces.
    const Catalogue c = Catalogue::parse(QStringLiteral("view V\n  SELECT A,\n@sqlite\n  B || C AS D\n@firebird\n"
                                                        "  B || C AS D FROM RDB$DATABASE\nend\n"));
    ASSERT_EQ(c.views().size(), 1);
    EXPECT_EQ(viewDdl(c.views().front(), Engine::SQLite).front(), QStringLiteral("CREATE VIEW V AS\nSELECT A,\n  B || C AS D"));
    EXPECT_EQ(viewDdl(c.views().front(), Engine::Firebird).front(),
              QStringLiteral("CREATE VIEW V AS\nSELECT A,\n  B || C AS D FROM RDB$DATABASE"));
}

// A trigger of the catalogue is its whole statement per storage; a storage
// without text has none, and a trigger needs a table the catalogue knows.
TEST(SchemaCatalogue, TriggerTextPerStorage)
{
    const QString tabela = QStringLiteral("table T\n  A INTEGER\nend\n");
    const Catalogue c = Catalogue::parse(tabela + QStringLiteral("trigger T_TRIG on t since 4.0\n@sqlite\n  CREATE TRIGGER T_TRIG AFTER INSERT ON T\n"
                                                               "  BEGIN SELECT 1; END\nend\n"));
    ASSERT_EQ(c.triggers().size(), 1);
    // The source says "on t", but the trigger carries the table's name as the catalogue spells it.
    EXPECT_EQ(c.triggers().front().table, QStringLiteral("T"));
    // The semicolons inside the body do not split the text: the trigger stays one statement, ready
    // for a single execute.
    EXPECT_EQ(triggerDdl(c.triggers().front(), Engine::SQLite),
              QStringList{QStringLiteral("CREATE TRIGGER T_TRIG AFTER INSERT ON T\n  BEGIN SELECT 1; END")});
    EXPECT_TRUE(triggerDdl(c.triggers().front(), Engine::Firebird).isEmpty());
    // The trigger is declared since 4.0, so an older layout goes without it although table T
    // itself is there.
    EXPECT_TRUE(c.triggersAt(QStringLiteral("3.9")).isEmpty());
    // Triggers come at the end of the DDL, after the table they are attached to.
    EXPECT_EQ(catalogueDdl(c, Engine::SQLite).last(), triggerDdl(c.triggers().front(), Engine::SQLite).front());

    // In turn: a table the catalogue does not know, a trigger with no text for either storage, and
    // a block that is never closed with "end".
    for (const char *zly : {"trigger X on BRAK\n@sqlite\n  CREATE TRIGGER X\nend\n", "trigger X on T\nend\n",
                            "trigger X on T\n@sqlite\n  CREATE TRIGGER X\n"}) {
        EXPECT_THROW(Catalogue::parse(tabela + QString::fromUtf8(zly)), EConvertError) << zly;
    }
}

TEST(SchemaCatalogue, SecondFileSeesTheNamesOfTheFirst)
{
    // load() adds to the catalogue it is called on, so names are checked against everything read
    // earlier and not just within the new text.
    Catalogue c = fixture();
    EXPECT_THROW(c.load(QStringLiteral("table NAGLOWKI\n X INTEGER\nend\n")), EConvertError);
    // The derived buffer copy's name is taken as well.
    EXPECT_THROW(c.load(QStringLiteral("table X\n A INTEGER\n index BUF_NAGLOWKI_KLUCZ (A)\nend\n")), EConvertError);
    c.load(QStringLiteral("table NOWA\n A INTEGER\nend\n"), QStringLiteral("b.schema"));
    EXPECT_TRUE(c.find(QStringLiteral("NOWA")));
    // Three tables of the fixture plus NOWA. The two refused loads added nothing, not even table
    // X, whose own name was free.
    EXPECT_EQ(c.tables().size(), 4);
}

TEST(SchemaLayout, LeavesOutWhatIsNewerThanTheVersion)
{
    const Catalogue c = fixture();
    // CZAST dates from 3.7.6 and NAGLOWKI_TYP from 3.9.0, so 3.7.5 has neither. The unique index
    // remains but loses its CZAST part, since an index cannot name a column the table does not
    // have.
    const auto old = c.tableAt(QStringLiteral("NAGLOWKI"), QStringLiteral("3.7.5"));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->columnNames(), QStringList({"IDSPRAW", "ROK", "TYPSPR", "KWOTA", "PROCENT", "UWAGI"}));
    ASSERT_EQ(old->indexes.size(), 1);
    EXPECT_EQ(old->indexes.front().columns, QStringList({"ROK", "TYPSPR"}));

    const auto now = c.tableAt(QStringLiteral("NAGLOWKI"), QStringLiteral("4.0.91"));
    EXPECT_EQ(now->columnNames().last(), QStringLiteral("CZAST"));
    EXPECT_EQ(now->indexes.size(), 2);

    QStringList names;
    // RAPORT starts at 3.7 and is missing from 3.6. Each buffer copy comes right after its main
    // table, and the remaining tables keep the order of the text.
    for (const TableDef &t : c.layout(QStringLiteral("3.6")))
        names << t.name;
    EXPECT_EQ(names, QStringList({"NAGLOWKI", "BUF_NAGLOWKI", "BLEDY", "BUF_BLEDY"}));
    names.clear();
    for (const TableDef &t : c.layout())
        names << t.name;
    EXPECT_EQ(names, QStringList({"NAGLOWKI", "BUF_NAGLOWKI", "RAPORT", "BLEDY", "BUF_BLEDY"}));
    EXPECT_TRUE(c.viewsAt(QStringLiteral("3.9")).isEmpty());
    EXPECT_EQ(c.viewsAt(QStringLiteral("4.0")).size(), 1);
    EXPECT_FALSE(c.tableAt(QStringLiteral("RAPORT"), QStringLiteral("3.6")));
    // Both spellings must lead to the very same definition: the pointers are compared, not the
    // contents.
    EXPECT_EQ(c.find(QStringLiteral("Naglowki.DB")), c.find(QStringLiteral("NAGLOWKI")));
}

TEST(SchemaBuffer, PutsBufIdLastOrFirstAndExtendsTheKeys)
{
    const Catalogue c = fixture();
    // The copy is not declared anywhere in the text. It is derived from NAGLOWKI when asked for,
    // with BUF_ID at the end because the option is plain "buffer".
    const auto b = c.tableAt(QStringLiteral("BUF_NAGLOWKI"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->columnNames(), QStringList({"IDSPRAW", "ROK", "TYPSPR", "KWOTA", "PROCENT", "UWAGI", "CZAST", "BUF_ID"}));
    EXPECT_TRUE(b->column("BUF_ID")->notNull);
    // A key filled by a generator stays the key; unique indexes get BUF_ID.
    EXPECT_EQ(b->primaryKey, QStringList({"IDSPRAW"}));
    EXPECT_EQ(b->primaryKeyName, QStringLiteral("BUF_PK_NAGLOWKI"));
    ASSERT_EQ(b->indexes.size(), 2);
    EXPECT_EQ(b->indexes[0].name, QStringLiteral("BUF_NAGLOWKI_KLUCZ"));
    // A unique index needs BUF_ID so that two workstations can hold the same document key. The
    // plain index on TYPSPR forbids nothing and stays as it was.
    EXPECT_EQ(b->indexes[0].columns, QStringList({"ROK", "TYPSPR", "CZAST", "BUF_ID"}));
    EXPECT_EQ(b->indexes[1].columns, QStringList({"TYPSPR"}));
    // The copy counts with a generator of its own, so filling the buffer does not use up numbers
    // of the main table.
    EXPECT_EQ(b->column("IDSPRAW")->generator, QStringLiteral("GEN_BUF_NAGLOWKI"));
    EXPECT_EQ(b->paradoxFile, QStringLiteral("BUF_Naglowki.DB"));
    EXPECT_EQ(b->bufferOf, QStringLiteral("NAGLOWKI"));

    // BLEDY has no paradox option, so its file name is made from the table name, and the copy
    // answers to BUF_BLEDY.DB in any case. With "buffer first" BUF_ID leads the row.
    const auto e = c.tableAt(QStringLiteral("buf_bledy.db"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->columnNames(), QStringList({"BUF_ID", "IDBL", "KOD", "ZMIANA"}));
    // A trigger name given in the catalogue is prefixed for the copy, as both tables need a
    // trigger and the names must differ.
    EXPECT_EQ(e->generatorTriggerName(), QStringLiteral("BUF_BLEDY_ID_TRIG"));

    // A key of ordinary columns takes BUF_ID, at the copy's end of the row.
    TableDef t;
    // Built by hand because in the fixture the tables with a buffer copy have generated keys, and
    // those do not take BUF_ID.
    t.name = QStringLiteral("OBS");
    ColumnDef rok, idJb;
    rok.name = QStringLiteral("ROK");
    rok.kind = ColumnKind::Char;
    rok.size = 2;
    idJb.name = QStringLiteral("ID_JB");
    idJb.kind = ColumnKind::Integer;
    t.columns = {rok, idJb};
    t.primaryKey = {QStringLiteral("ROK"), QStringLiteral("ID_JB")};
    t.primaryKeyName = QStringLiteral("OBS_PRIMARY");
    t.buffer = BufferCopy::IdLast;
    EXPECT_EQ(bufferCopy(t).primaryKey, QStringList({"ROK", "ID_JB", "BUF_ID"}));
    t.buffer = BufferCopy::IdFirst;
    // The place of BUF_ID in the key follows its place in the row: first here, last above.
    EXPECT_EQ(bufferCopy(t).primaryKey, QStringList({"BUF_ID", "ROK", "ID_JB"}));
    EXPECT_FALSE(c.tableAt(QStringLiteral("BUF_RAPORT"))); // no copy without "buffer"
}

// An index of the main table alone ("nobuffer") is left out of the buffer
// copy; the copy keeps the others.
TEST(SchemaBuffer, AnIndexOfTheMainTableAloneIsNotCopied)
{
    const Catalogue c = Catalogue::parse(QStringLiteral("table WIERSZE buffer\n  IDSPRAW INTEGER\n  KOD VARCHAR(5)\n"
                                                        "  index WIERSZE_IDSPRAW (IDSPRAW)\n"
                                                        "  index WIERSZE_KLUCZ (IDSPRAW, KOD) since 4.0.91 nobuffer\nend\n"));
    const auto t = c.tableAt(QStringLiteral("WIERSZE"));
    ASSERT_TRUE(t);
    // The main table keeps both indexes; "nobuffer" only marks the second one through inBuffer.
    // The option is read correctly after "since", whose version is checked as well.
    ASSERT_EQ(t->indexes.size(), 2);
    EXPECT_FALSE(t->indexes[1].inBuffer);
    EXPECT_EQ(t->indexes[1].since, QStringLiteral("4.0.91"));
    const auto b = c.tableAt(QStringLiteral("BUF_WIERSZE"));
    ASSERT_TRUE(b);
    ASSERT_EQ(b->indexes.size(), 1);
    EXPECT_EQ(b->indexes[0].name, QStringLiteral("BUF_WIERSZE_IDSPRAW"));
}

TEST(SchemaDdl, SqliteTable)
{
    const Catalogue c = fixture();
    // Four statements in a fixed order: the table, its two indexes as declared, and the trigger
    // that fills the key. The checks below rely on these positions.
    const QStringList ddl = tableDdl(*c.tableAt(QStringLiteral("NAGLOWKI")), Engine::SQLite);
    ASSERT_EQ(ddl.size(), 4);
    // The generated key is declared INT, not INTEGER. In SQLite an INTEGER primary key is an alias
    // of the rowid and would number itself, so the trigger would never see a NULL. NOT NULL is
    // left out as well, because the key is still empty when the row goes in. CZAST has no
    // generator and stays INTEGER.
    EXPECT_EQ(ddl[0], QStringLiteral("CREATE TABLE NAGLOWKI (\n"
                                     "    IDSPRAW INT,\n"
                                     "    ROK CHAR(2) NOT NULL,\n"
                                     "    TYPSPR VARCHAR(4),\n"
                                     "    KWOTA DOUBLE PRECISION,\n"
                                     "    PROCENT NUMERIC(5,2),\n"
                                     "    UWAGI TEXT,\n"
                                     "    CZAST INTEGER DEFAULT 0 NOT NULL,\n"
                                     "    CONSTRAINT PK_NAGLOWKI PRIMARY KEY (IDSPRAW)\n"
                                     ")"));
    EXPECT_EQ(ddl[1], QStringLiteral("CREATE UNIQUE INDEX NAGLOWKI_KLUCZ ON NAGLOWKI (ROK, TYPSPR, CZAST)"));
    EXPECT_EQ(ddl[2], QStringLiteral("CREATE INDEX NAGLOWKI_TYP ON NAGLOWKI (TYPSPR)"));
    // An SQLite trigger cannot assign to NEW, so the row is inserted first and then updated, found
    // by its rowid because the key is not known yet. INSERT OR IGNORE supplies a counter of 0 if
    // there is none, so the first key is 1. A key that is given and not 0 fails the WHEN condition
    // and leaves the counter alone.
    EXPECT_EQ(ddl[3], QStringLiteral("CREATE TRIGGER NAGLOWKI_BI AFTER INSERT ON NAGLOWKI FOR EACH ROW WHEN NEW.IDSPRAW IS NULL OR NEW.IDSPRAW = 0\n"
                                     "BEGIN\n"
                                     "    INSERT OR IGNORE INTO GEN_VALUES (NAME, VAL) VALUES ('GEN_NAGLOWKI', 0);\n"
                                     "    UPDATE GEN_VALUES SET VAL = VAL + 1 WHERE NAME = 'GEN_NAGLOWKI';\n"
                                     "    UPDATE NAGLOWKI SET IDSPRAW = (SELECT VAL FROM GEN_VALUES WHERE NAME = 'GEN_NAGLOWKI') "
                                     "WHERE rowid = NEW.rowid;\n"
                                     "END"));

    // A collation is declared only when asked for.
    DdlOptions zSortowaniem;
    zSortowaniem.sqliteCollation = QStringLiteral("PL");
    EXPECT_TRUE(tableDdl(*c.tableAt(QStringLiteral("NAGLOWKI")), Engine::SQLite, zSortowaniem)[0]
                    .contains(QStringLiteral("    UWAGI TEXT COLLATE PL,\n")));
}

TEST(SchemaDdl, FirebirdTable)
{
    const Catalogue c = fixture();
    const QStringList ddl = tableDdl(*c.tableAt(QStringLiteral("NAGLOWKI")), Engine::Firebird);
    ASSERT_EQ(ddl.size(), 4);
    // Here the key can be NOT NULL, because the trigger fills it before the row is stored. DEFAULT
    // has to precede NOT NULL in Firebird, and COLLATE comes last. The collation goes on CHAR and
    // VARCHAR columns but not on the text blob.
    EXPECT_EQ(ddl[0], QStringLiteral("CREATE TABLE NAGLOWKI (\n"
                                     "    IDSPRAW INTEGER NOT NULL,\n"
                                     "    ROK CHAR(2) NOT NULL COLLATE UNICODE,\n"
                                     "    TYPSPR VARCHAR(4) COLLATE UNICODE,\n"
                                     "    KWOTA DOUBLE PRECISION,\n"
                                     "    PROCENT NUMERIC(5,2),\n"
                                     "    UWAGI BLOB SUB_TYPE TEXT,\n"
                                     "    CZAST INTEGER DEFAULT 0 NOT NULL,\n"
                                     "    CONSTRAINT PK_NAGLOWKI PRIMARY KEY (IDSPRAW)\n"
                                     ")"));
    // A BEFORE trigger may change NEW directly, so one statement does the work. The condition is
    // the same as on SQLite: NULL and 0 both count as no key given.
    EXPECT_EQ(ddl[3], QStringLiteral("CREATE TRIGGER NAGLOWKI_BI FOR NAGLOWKI ACTIVE BEFORE INSERT POSITION 0 AS\n"
                                     "BEGIN\n"
                                     "    IF (NEW.IDSPRAW IS NULL OR NEW.IDSPRAW = 0) THEN NEW.IDSPRAW = GEN_ID(GEN_NAGLOWKI, 1);\n"
                                     "END"));
    const QStringList stamp = tableDdl(*c.tableAt(QStringLiteral("BLEDY")), Engine::Firebird);
    // Position 1 puts the stamp after the generator trigger at position 0. It assigns without a
    // condition, so a date supplied by the caller is overwritten on insert and on update.
    EXPECT_EQ(stamp.last(), QStringLiteral("CREATE TRIGGER BLEDY_STAMP FOR BLEDY ACTIVE BEFORE INSERT OR UPDATE POSITION 1 AS\n"
                                           "BEGIN\n"
                                           "    NEW.ZMIANA = CURRENT_DATE;\n"
                                           "END"));
    // The name comes from the "trigger" option of the table instead of the default, which would be
    // BLEDY_BI.
    EXPECT_TRUE(stamp.contains(QStringLiteral("CREATE TRIGGER BLEDY_ID_TRIG FOR BLEDY ACTIVE BEFORE INSERT POSITION 0 AS\n"
                                              "BEGIN\n"
                                              "    IF (NEW.IDBL IS NULL OR NEW.IDBL = 0) THEN NEW.IDBL = GEN_ID(GEN_BLEDY, 1);\n"
                                              "END")));
}

TEST(SchemaDdl, WholeLayoutCreatesGeneratorsBeforeTablesAndViewsLast)
{
    const Catalogue c = fixture();
    const QStringList fb = catalogueDdl(c, Engine::Firebird);
    // One sequence per generated key, those of the buffer copies included, in the order of the
    // layout. They come before the tables because the table triggers refer to them.
    EXPECT_EQ(fb.mid(0, 4), QStringList({"CREATE SEQUENCE GEN_NAGLOWKI", "CREATE SEQUENCE GEN_BUF_NAGLOWKI",
                                          "CREATE SEQUENCE GEN_BLEDY", "CREATE SEQUENCE GEN_BUF_BLEDY"}));
    // The view selects from NAGLOWKI and can be created only once that table exists.
    EXPECT_TRUE(fb.last().startsWith(QStringLiteral("CREATE VIEW WIDOK AS\nSELECT ROK, TYPSPR FROM NAGLOWKI")));

    const QStringList lite = catalogueDdl(c, Engine::SQLite, QStringLiteral("3.6"));
    // SQLite has no sequences, so each generator is a row of GEN_VALUES. That table must come
    // first, as the next statements insert the starting values into it.
    EXPECT_EQ(lite.first(), generatorTableDdl());
    EXPECT_EQ(lite[1], QStringLiteral("INSERT INTO GEN_VALUES (NAME, VAL) VALUES ('GEN_NAGLOWKI', 0)"));
    // For 3.6 the newer table, view and column must not appear in any statement, neither in an
    // index nor in a trigger.
    for (const QString &s : lite) {
        EXPECT_FALSE(s.contains(QStringLiteral("RAPORT"))) << s.toStdString();
        EXPECT_FALSE(s.contains(QStringLiteral("WIDOK"))) << s.toStdString();
        EXPECT_FALSE(s.contains(QStringLiteral("CZAST"))) << s.toStdString();
    }
}

TEST(SchemaCsv, ReadsQuotesSemicolonsPolishLettersAndNulls)
{
    // The text mixes what real files contain: a byte order mark, both kinds of line ending, a
    // blank line, a quoted line break and a last row without a line end.
    const QString text = QString(QChar(0xFEFF)) + QStringLiteral("kod;nazwa;kwota\r\n"
                                        "A;\"Łódź; Śródmieście\";1.5\r\n"
                                        "B;\"cudzysłów \"\"wewnątrz\"\"\";\r\n"
                                        "\r\n"
                                        "C;\"\";\"wiele\r\nwierszy\"\n"
                                        ";zażółć gęślą jaźń;-2");
    const CsvData d = readCsv(text, QStringLiteral("T.csv"));
    // The header is put in upper case to match the column names of the catalogue. An intact first
    // name also shows that the byte order mark was dropped.
    EXPECT_EQ(d.header, QStringList({"KOD", "NAZWA", "KWOTA"}));
    ASSERT_EQ(d.rows.size(), 4);
    EXPECT_EQ(d.rows[0][1], QStringLiteral("Łódź; Śródmieście"));
    // A doubled quote inside a quoted field stands for one quote character.
    EXPECT_EQ(d.rows[1][1], QStringLiteral("cudzysłów \"wewnątrz\""));
    EXPECT_FALSE(d.rows[1][2].has_value());                  // empty field: NULL
    ASSERT_TRUE(d.rows[2][1].has_value());                   // "" : empty text
    EXPECT_TRUE(d.rows[2][1]->isEmpty());
    // The line break inside the quotes was CR LF in the text and comes out as a single LF.
    EXPECT_EQ(d.rows[2][2], QStringLiteral("wiele\nwierszy"));
    EXPECT_FALSE(d.rows[3][0].has_value());
    EXPECT_EQ(d.rows[3][1], QStringLiteral("zażółć gęślą jaźń"));
    EXPECT_EQ(d.lines, QList<int>({2, 3, 5, 7}));            // blank line 4 skipped, row 5 spans two lines
}

TEST(SchemaCsv, RefusesMalformedTextNamingTheLine)
{
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"A;B\n1;\"open\n2;3\n", "wiersz 2: niezamknięty cudzysłów"},
        {"A;B\n1;2\n1;2;3\n", "wiersz 3: wiersz ma 3 pól, a nagłówek 2"},
        {"A;B\n\"x\"y;2\n", "wiersz 2: po zamykającym cudzysłowie"},
        {"A;B\nx\"y;2\n", "wiersz 2: cudzysłów wewnątrz pola"},
        {"A;A\n1;2\n", "wiersz 1: kolumna A występuje w nagłówku dwukrotnie"},
        {"A;;B\n", "pusta nazwa kolumny"},
        {"", "brak wiersza nagłówka"},
    };
    for (const auto &c : cases) {
        const QString msg = csvError(QString::fromUtf8(c.text));
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.expected)) && msg.contains(QStringLiteral("T.csv")))
            << c.text << " -> " << msg.toStdString();
    }
}

TEST(SchemaSeedValue, ConvertsOrRefusesPerColumnType)
{
    // Builds a bare column. The size matters only to the text kinds, so the others leave it at 0.
    auto col = [](ColumnKind k, int size = 0) {
        ColumnDef c;
        c.name = QStringLiteral("K");
        c.kind = k;
        c.size = size;
        return c;
    };
    // Firebird is the default engine because it takes typed values. Cases about the text form used
    // by SQLite name that engine.
    auto value = [](const ColumnDef &c, const char *t, Engine e = Engine::Firebird) {
        return seedValue(c, QString::fromUtf8(t), e);
    };
    // Spaces around a number are ignored, and an integer comes out as a 64-bit value.
    EXPECT_EQ(value(col(ColumnKind::Integer), " 42 "), QVariant(qlonglong(42)));
    EXPECT_EQ(value(col(ColumnKind::Double), "-1234.5"), QVariant(-1234.5));
    EXPECT_EQ(value(col(ColumnKind::Date), "2019-02-20"), QVariant(QDate(2019, 2, 20)));
    // SQLite has no date type, so the value is checked as a date and then passed on as ISO text.
    EXPECT_EQ(value(col(ColumnKind::Date), "2019-02-20", Engine::SQLite), QVariant(QStringLiteral("2019-02-20")));
    EXPECT_EQ(value(col(ColumnKind::Timestamp), "2019-02-20 13:45:00"), QVariant(QDateTime(QDate(2019, 2, 20), QTime(13, 45))));
    // A "T" between date and time is accepted but written as a space, so stored timestamps have
    // one form and compare correctly as text.
    EXPECT_EQ(value(col(ColumnKind::Timestamp), "2019-02-20T13:45:00", Engine::SQLite),
              QVariant(QStringLiteral("2019-02-20 13:45:00")));
    EXPECT_EQ(value(col(ColumnKind::Time), "08:30:00", Engine::SQLite), QVariant(QStringLiteral("08:30:00")));
    EXPECT_EQ(value(col(ColumnKind::VarChar, 4), "Łódź"), QVariant(QStringLiteral("Łódź"))); // 4 letters, not 7 bytes

    // 40000 is over the SMALLINT limit of 32767, and 30 February has the right form but does not
    // exist. Numbers take a decimal point, not a comma, and dates only the ISO order. Text is
    // refused rather than cut: "Łódź" has 4 letters for 3 places, "TN" 2 for 1.
    const struct {
        ColumnDef column;
        const char *text;
    } bad[] = {
        {col(ColumnKind::Integer), "12a"},
        {col(ColumnKind::SmallInt), "40000"},
        {col(ColumnKind::Integer), "1.5"},
        {col(ColumnKind::Double), "1,5"},
        {col(ColumnKind::Date), "2019-02-30"},
        {col(ColumnKind::Date), "20.02.2019"},
        {col(ColumnKind::Timestamp), "jutro"},
        {col(ColumnKind::VarChar, 3), "Łódź"},
        {col(ColumnKind::Char, 1), "TN"},
    };
    for (const auto &b : bad) {
        // Both engines must refuse the same values, although SQLite itself would store most of
        // them without complaint.
        for (Engine e : {Engine::SQLite, Engine::Firebird}) {
            try {
                seedValue(b.column, QString::fromUtf8(b.text), e);
                ADD_FAILURE() << "accepted " << b.text;
            } catch (const EConvertError &ex) {
                // The message has to quote the offending text, so that whoever edits the seed file
                // can find it.
                EXPECT_TRUE(ex.message().contains(QString::fromUtf8(b.text))) << ex.message().toStdString();
            }
        }
    }
    // NULL stays NULL, typed for the storage.
    const QVariant n = seedValue(col(ColumnKind::Date), std::nullopt, Engine::Firebird);
    EXPECT_TRUE(n.isNull());
    // The null still carries the column's type, so a bound parameter is a date without a value and
    // not a null of unknown type.
    EXPECT_EQ(n.metaType(), QMetaType::fromType<QDate>());
}
