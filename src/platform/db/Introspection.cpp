/*
 * Answers questions about a database's structure by reading the engine's own catalogue, with
 * SQLite and Firebird behind one interface. Introspection::create picks the engine's class; a
 * shared base runs the SQL texts that the engine supplies, and the derived classes add the reads
 * whose shape differs. While a StructureSnapshot is alive, the Firebird class loads each main kind
 * of object on the first question and then answers from memory. Those answers stay right only if
 * afterStatement hears of the statements being run, because it decides from their text what to
 * forget. Table names pass through Database::storageTableName before they meet the catalogue.
 */
#include "platform/db/Introspection.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace db {

namespace {

// Firebird pads fixed-length catalogue names with blanks, so an untrimmed name would not equal the
// same name held elsewhere. A NULL value comes out as empty text.
QString tekst(const QVariant &v)
{
    return v.toString().trimmed();
}

// What an engine's catalogue is asked, as SQL texts: the shared
// implementation below runs them; the engines add what they read their own way.
struct ZapytaniaKatalogu {
    // kSqlite and kFirebird fill these fields by position, and as they share one type, a swapped
    // pair would still compile and ask the wrong question. A new field needs its text at the same
    // place in both sets.
    const char *tabele;            // names of user tables
    const char *tabelaIstnieje;    // count, ? = table
    const char *widoki;            // name, text
    const char *kluczGlowny;       // key columns in order, ? = table
    const char *indeksIstnieje;    // count, ? = index
    const char *wyzwalacze;        // name, text, ? = table
    const char *wyzwalaczIstnieje; // count, ? = trigger
    const char *zestawZnakow;      // one text
};

// Runs the questions that both engines can answer from a plain SQL text. It keeps references to
// the database and to the set of texts, so both must outlive it.
class KatalogSql : public Introspection {
public:
    KatalogSql(Database &db, const ZapytaniaKatalogu &z) : m_db(db), m_z(z) {}

    QStringList tables() override { return nazwy(m_z.tabele); }
    bool tableExists(const QString &anyName) override { return jest(m_z.tabelaIstnieje, Database::storageTableName(anyName)); }
    QList<ObjectInfo> views() override { return obiekty(m_z.widoki); }
    QStringList primaryKey(const QString &table) override { return nazwy(m_z.kluczGlowny, {Database::storageTableName(table)}, true); }
    // Index and trigger names are only trimmed and put in capitals, so " ix_a " is asked as IX_A.
    // Firebird stores unquoted names that way, and the SQLite texts compare with NOCASE, so the
    // capitals do no harm there.
    bool indexExists(const QString &name) override { return jest(m_z.indeksIstnieje, name.trimmed().toUpper()); }
    QList<ObjectInfo> triggers(const QString &table) override { return obiekty(m_z.wyzwalacze, {Database::storageTableName(table)}); }
    bool triggerExists(const QString &name) override { return jest(m_z.wyzwalaczIstnieje, name.trimmed().toUpper()); }

protected:
    // The first column of every row, trimmed (upper-cased when asked).
    QStringList nazwy(const char *sql, const QVariantList &wartosci = {}, bool wielkie = false)
    {
        QStringList out;
        for (const QVariantList &w : selectRows(m_db, QString::fromLatin1(sql), wartosci))
            out << (wielkie ? tekst(w.value(0)).toUpper() : tekst(w.value(0)));
        return out;
    }
    // Expects a name in the first column and a source text in the second. The text is passed on
    // untrimmed, as the catalogue holds it, and a NULL text becomes an empty string.
    QList<ObjectInfo> obiekty(const char *sql, const QVariantList &wartosci = {})
    {
        QList<ObjectInfo> out;
        for (const QVariantList &w : selectRows(m_db, QString::fromLatin1(sql), wartosci))
            out << ObjectInfo{tekst(w.value(0)), w.value(1).toString()};
        return out;
    }
    // The SQL must be a COUNT with exactly one parameter, the name; the name has to be in
    // catalogue form already, since nothing is converted here.
    bool jest(const char *sql, const QString &nazwa) { return scalar(m_db, QString::fromLatin1(sql), {nazwa}).toInt() > 0; }
    QString zestawZnakow() { return tekst(scalar(m_db, QString::fromLatin1(m_z.zestawZnakow))).toUpper(); }

    Database &m_db;

private:
    const ZapytaniaKatalogu &m_z;
};

// ---- SQLite ------------------------------------------------------------------------------------

// Names are compared without regard to ASCII letter case (the storage's own
// rule for identifiers), which needs no function call per catalogue row.
const ZapytaniaKatalogu kSqlite = {
    "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name",
    "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
    "SELECT name, sql FROM sqlite_master WHERE type = 'view' AND sql IS NOT NULL ORDER BY name",
    "SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk",
    "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE",
    "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE ORDER BY name",
    "SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name = ? COLLATE NOCASE",
    "PRAGMA encoding",
};

// Keeps no answers between calls, so each question sees the structure as it is at that moment and
// no statement has to be reported to it.
class SqliteIntrospection : public KatalogSql {
public:
    explicit SqliteIntrospection(Database &db) : KatalogSql(db, kSqlite) {}

    QList<ColumnInfo> columns(const QString &table) override
    {
        QList<ColumnInfo> out;
        for (const QVariantList &w : selectRows(m_db, QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?) "
                                                                     "ORDER BY cid"),
                                                {Database::storageTableName(table)})) {
            ColumnInfo c;
            c.name = tekst(w.value(0)).toUpper();
            c.type = tekst(w.value(1));
            c.notNull = w.value(2).toInt() != 0;
            // SQLite returns the default as SQL text, so a text default keeps its quotes: 'A'
            // stays three characters long. A null string means that the column has no default.
            c.defaultValue = w.value(3).isNull() ? QString() : tekst(w.value(3));
            const QString t = c.type.toUpper();
            if (t.startsWith(QLatin1String("VARCHAR")) || t.startsWith(QLatin1String("CHAR"))) {
                // SQLite keeps the type as it was declared, so the length is cut out of the text:
                // for VARCHAR(40) the brackets are at 7 and 10, and the two characters from 8 give
                // 40. Without brackets the length is left as ColumnInfo sets it.
                const qsizetype a = t.indexOf(QLatin1Char('(')), b = t.indexOf(QLatin1Char(')'));
                if (a > 0 && b > a)
                    c.length = t.mid(a + 1, b - a - 1).trimmed().toInt();
            }
            out << c;
        }
        return out;
    }

    QList<IndexInfo> indexes(const QString &table) override
    {
        const QString t = Database::storageTableName(table);
        QList<IndexInfo> out;
        // Prepared once and run again for each index in the loop below with a new name bound,
        // which saves parsing the same text for every index.
        Statement kolumny(m_db, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"));
        for (const QVariantList &w : selectRows(m_db, QStringLiteral("SELECT il.name, il.\"unique\", il.origin, m.sql FROM pragma_index_list(?) il "
                                                                     "LEFT JOIN sqlite_master m ON m.type = 'index' AND m.name = il.name "
                                                                     "ORDER BY il.seq"),
                                                {t})) {
            IndexInfo ix;
            ix.name = tekst(w.value(0));
            ix.unique = w.value(1).toInt() == 1;
            ix.primary = tekst(w.value(2)) == QLatin1String("pk");
            // Empty for the indexes SQLite makes itself for a UNIQUE or PRIMARY KEY constraint,
            // because the catalogue holds no SQL for them.
            ix.definition = w.value(3).toString();
            kolumny.bind(0, ix.name).exec();
            while (kolumny.next())
                ix.columns << tekst(kolumny.value(0)).toUpper();
            out << ix;
        }
        // A table keyed by its INTEGER PRIMARY KEY has no index for the key.
        if (std::none_of(out.begin(), out.end(), [](const IndexInfo &i) { return i.primary; })) {
            // An entry is made up for such a key so that callers find one for both engines: ID
            // INTEGER PRIMARY KEY gives a unique index PRIMARY on ID, placed first. PRIMARY is no
            // real index name here, so indexExists does not find it. A table without a key gets no
            // entry.
            const QStringList pk = primaryKey(t);
            if (!pk.isEmpty()) {
                IndexInfo ix;
                ix.name = QStringLiteral("PRIMARY");
                ix.columns = pk;
                ix.primary = ix.unique = true;
                out.prepend(ix);
            }
        }
        return out;
    }

    // The generators live as rows of GEN_VALUES.
    QStringList generators() override
    {
        // Selecting from a missing table would be an error, so a database without GEN_VALUES is
        // answered as having no generators.
        if (!tableExists(QStringLiteral("GEN_VALUES")))
            return {};
        return nazwy("SELECT NAME FROM GEN_VALUES ORDER BY NAME", {}, true);
    }

    QString characterSet() override { return zestawZnakow(); }

    QString primaryKeyConstraint(const QString &) override { return {}; }
    QStringList procedures() override { return {}; }

    // Searches with instr rather than LIKE, so % and _ in the text stand for themselves. Both
    // sides go through upper(), which in plain SQLite folds ASCII letters only.
    QList<DefinitionInfo> definitionsHolding(const QString &text) override
    {
        QList<DefinitionInfo> out;
        for (const QVariantList &w : selectRows(m_db, QStringLiteral("SELECT type, name, sql FROM sqlite_master "
                                                                     "WHERE sql IS NOT NULL AND instr(upper(sql), upper(?)) > 0 "
                                                                     "ORDER BY rowid"),
                                                {text}))
            out << DefinitionInfo{w.value(0).toString(), w.value(1).toString(), w.value(2).toString()};
        return out;
    }
    // SQLite raises this number whenever the schema changes, so a caller can compare the list with
    // one taken earlier to see whether the structure moved.
    QVariantList structureVersion() override { return {scalar(m_db, QStringLiteral("PRAGMA schema_version"))}; }

    QString tableDefinition(const QString &table) override
    {
        const QVariant v = scalar(m_db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                                  {Database::storageTableName(table)});
        return v.isNull() ? QString() : v.toString();
    }
};

// ---- Firebird ------------------------------------------------------------------------------------

const ZapytaniaKatalogu kFirebird = {
    "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
    "ORDER BY RDB$RELATION_NAME",
    "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ? AND RDB$VIEW_BLR IS NULL",
    "SELECT TRIM(RDB$RELATION_NAME), RDB$VIEW_SOURCE FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
    "AND RDB$VIEW_BLR IS NOT NULL ORDER BY RDB$RELATION_NAME",
    "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
    "WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY S.RDB$FIELD_POSITION",
    "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?",
    "SELECT TRIM(RDB$TRIGGER_NAME), RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = ? "
    "AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$TRIGGER_NAME",
    "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?",
    "SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE",
};

// Turns the type codes of RDB$FIELDS into SQL type names. Whole-number types carry decimals as a
// negative scale: type 8 with precision 9 and scale -2 is NUMERIC(9,2), and with scale 0 it is
// INTEGER. A precision of 0 means none was stored, so the usual digits of that storage size stand
// in. A code not listed gives UNKNOWN, not an error.
QString typFirebird(int typ, int podtyp, int dlugosc, int precyzja, int skala)
{
    switch (typ) {
    case 7:
        if (skala < 0)
            return QStringLiteral("NUMERIC(%1,%2)").arg(precyzja ? precyzja : 4).arg(-skala);
        return QStringLiteral("SMALLINT");
    case 8:
        if (skala < 0)
            return QStringLiteral("NUMERIC(%1,%2)").arg(precyzja ? precyzja : 9).arg(-skala);
        return QStringLiteral("INTEGER");
    case 16:
        if (skala < 0)
            return QStringLiteral("NUMERIC(%1,%2)").arg(precyzja ? precyzja : 18).arg(-skala);
        return QStringLiteral("BIGINT");
    case 10: return QStringLiteral("FLOAT");
    case 27: return QStringLiteral("DOUBLE PRECISION");
    case 12: return QStringLiteral("DATE");
    case 13: return QStringLiteral("TIME");
    case 35: return QStringLiteral("TIMESTAMP");
    case 14: return QStringLiteral("CHAR(%1)").arg(dlugosc);
    case 37: return QStringLiteral("VARCHAR(%1)").arg(dlugosc);
    case 23: return QStringLiteral("BOOLEAN");
    case 261: return podtyp == 1 ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("BLOB");
    default: return QStringLiteral("UNKNOWN");
    }
}

// Firebird stores the whole clause as it was typed, so the keyword is cut off to leave the bare
// value, as SQLite reports it: "default 0" becomes "0". Text without the keyword is just trimmed.
QString bezDefault(QString zrodlo)
{
    zrodlo = zrodlo.trimmed();
    if (zrodlo.startsWith(QLatin1String("DEFAULT"), Qt::CaseInsensitive))
        zrodlo = zrodlo.mid(7).trimmed();
    return zrodlo;
}

// The column and index reads, for one table (`?`) or, without the condition,
// for every table at once; each row begins with the table's name.
const char *const kKolumnyFirebird =
    "SELECT TRIM(R.RDB$RELATION_NAME), TRIM(R.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
    "COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(F.RDB$FIELD_PRECISION, 0), "
    "COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(R.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
    "COALESCE(R.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE), "
    "CASE WHEN R.RDB$DEFAULT_SOURCE IS NULL AND F.RDB$DEFAULT_SOURCE IS NOT NULL THEN 1 ELSE 0 END "
    "FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE %1"
    "ORDER BY R.RDB$RELATION_NAME, R.RDB$FIELD_POSITION";
// The text put in place of %1 must end with a space, because ORDER BY follows it directly. The
// sort order matters too: indeksyFirebird joins neighbouring rows into one index and takes the
// columns in the order they come. Indexes behind foreign keys are left out.
const char *const kIndeksyFirebird =
    "SELECT TRIM(I.RDB$RELATION_NAME), TRIM(I.RDB$INDEX_NAME), COALESCE(I.RDB$UNIQUE_FLAG, 0), COALESCE(I.RDB$INDEX_TYPE, 0), "
    "TRIM(S.RDB$FIELD_NAME), (SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS C WHERE "
    "C.RDB$INDEX_NAME = I.RDB$INDEX_NAME AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY') "
    "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
    "WHERE I.RDB$FOREIGN_KEY IS NULL %1"
    "ORDER BY I.RDB$RELATION_NAME, I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION";
// Has no place for a condition: a snapshot reads the keys of all tables together, and a single
// table is asked through kFirebird instead.
const char *const kKluczeFirebird =
    "SELECT TRIM(C.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
    "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
    "WHERE C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY C.RDB$RELATION_NAME, S.RDB$FIELD_POSITION";

// Reads a row by position, so it must change together with the select list of kKolumnyFirebird.
// Column 0, the table name, is left to the caller.
ColumnInfo kolumnaFirebird(const QVariantList &w)
{
    ColumnInfo c;
    c.name = tekst(w.value(1)).toUpper();
    const int typ = w.value(2).toInt();
    // The catalogue's character length counts characters, not bytes, and is used for CHAR (14) and
    // VARCHAR (37) only; other types get 0.
    c.length = (typ == 14 || typ == 37) ? w.value(4).toInt() : 0;
    c.type = typFirebird(typ, w.value(3).toInt(), c.length, w.value(5).toInt(), w.value(6).toInt());
    c.notNull = w.value(7).toInt() != 0;
    c.defaultValue = w.value(8).isNull() ? QString() : bezDefault(w.value(8).toString());
    // Set when the column has no default of its own and the value above comes from its domain.
    c.domainDefault = w.value(9).toInt() != 0;
    return c;
}

// Index rows (kIndeksyFirebird) into the indexes of each table.
QHash<QString, QList<IndexInfo>> indeksyFirebird(const QList<QVariantList> &wiersze)
{
    QHash<QString, QList<IndexInfo>> out;
    for (const QVariantList &w : wiersze) {
        QList<IndexInfo> &lista = out[tekst(w.value(0))];
        const QString n = tekst(w.value(1));
        // There is one row per indexed column, so a new index starts only when the name changes.
        // Two rows for IX_A with NAZWA and then KOD give one index on NAZWA, KOD; rows out of
        // order would split it in two.
        if (lista.isEmpty() || lista.last().name != n) {
            IndexInfo ix;
            ix.name = n;
            ix.unique = w.value(2).toInt() == 1;
            ix.descending = w.value(3).toInt() == 1;
            ix.primary = w.value(5).toInt() > 0;
            lista << ix;
        }
        lista.last().columns << tekst(w.value(4)).toUpper();
    }
    return out;
}

// A name in a statement as the catalogue stores it: quoted as written,
// otherwise in capitals.
QString nazwaZInstrukcji(const QString &n)
{
    // "Kod" in quotes gives Kod with its case kept, while kod gives KOD. The size check keeps a
    // lone quote character from counting as both the opening and the closing one.
    if (n.size() >= 2 && n.startsWith(QLatin1Char('"')) && n.endsWith(QLatin1Char('"')))
        return n.mid(1, n.size() - 2);
    return n.toUpper();
}

// The first word of a statement, in capitals: read for every statement the
// server runs while something is kept, so without a regular expression.
QString pierwszeSlowoInstrukcji(const QString &sql)
{
    qsizetype a = 0;
    while (a < sql.size() && sql.at(a).isSpace())
        ++a;
    qsizetype b = a;
    while (b < sql.size() && (sql.at(b).isLetterOrNumber() || sql.at(b) == QLatin1Char('_')))
        ++b;
    // For "  select 1" the word runs from 2 to 8 and gives SELECT. A statement that opens with a
    // comment gives an empty word, which afterStatement treats as an unknown change and so forgets
    // the whole snapshot.
    return sql.mid(a, b - a).toUpper();
}

// With m_glebokosc at 0 the structure questions go to the server; above 0 most are answered from
// m_m, which is filled piece by piece as questions come. The character set is kept apart from
// this, with or without a snapshot.
class FirebirdIntrospection : public KatalogSql {
public:
    explicit FirebirdIntrospection(Database &db) : KatalogSql(db, kFirebird) {}

    QStringList tables() override
    {
        if (!m_glebokosc)
            return KatalogSql::tables();
        // A flag, not an empty list, tells whether the tables were read, since a database with no
        // tables is a valid answer and would otherwise be asked for again and again.
        if (!m_m.tabele) {
            m_m.listaTabel = KatalogSql::tables();
            m_m.tabele = true;
        }
        return m_m.listaTabel;
    }

    bool tableExists(const QString &anyName) override
    {
        const QString t = Database::storageTableName(anyName);
        // The snapshot lists the user's tables; the system's are asked.
        if (!m_glebokosc || t.contains(QLatin1Char('$')))
            return KatalogSql::tableExists(anyName);
        // The comparison is exact, so it depends on the name having been put in storage form
        // above.
        return tables().contains(t);
    }

    QList<ObjectInfo> views() override
    {
        if (!m_glebokosc)
            return KatalogSql::views();
        if (!m_m.widoki) {
            m_m.listaWidokow = KatalogSql::views();
            m_m.widoki = true;
        }
        return m_m.listaWidokow;
    }

    QList<ColumnInfo> columns(const QString &table) override
    {
        const QString t = Database::storageTableName(table);
        // The snapshot holds the user's tables; the system's are asked.
        if (m_glebokosc && !m_m.kolumnyDoOdczytu.contains(t) && !t.contains(QLatin1Char('$'))) {
            if (!m_m.kolumny) {
                // An altered table may have been read alone and stored before this first full
                // read. The loop below appends, so without clearing, that table would list its
                // columns twice.
                m_m.kolumnyTabel.clear();
                for (const QVariantList &w :
                     selectRows(m_db, QString::fromLatin1(kKolumnyFirebird).arg(QStringLiteral("WHERE R.RDB$RELATION_NAME IN (SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                                                          "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0) "))))
                    m_m.kolumnyTabel[tekst(w.value(0))] << kolumnaFirebird(w);
                // The full read has just fetched the marked tables as well, so their marks are
                // settled.
                m_m.kolumnyDoOdczytu.clear();
                m_m.kolumny = true;
            }
            return m_m.kolumnyTabel.value(t);
        }
        // Reached without a snapshot, for a system table, or for a table marked as changed.
        // Reading the one table keeps a long run of ALTER statements from reloading the columns of
        // the whole database each time.
        QList<ColumnInfo> out;
        for (const QVariantList &w : selectRows(m_db, QString::fromLatin1(kKolumnyFirebird).arg(QStringLiteral("WHERE R.RDB$RELATION_NAME = ? ")), {t}))
            out << kolumnaFirebird(w);
        if (m_glebokosc) {
            m_m.kolumnyTabel.insert(t, out);
            // The mark goes only after the fresh columns are stored, so if the read throws, the
            // table stays marked and is asked again.
            m_m.kolumnyDoOdczytu.remove(t);
        }
        return out;
    }

    QList<IndexInfo> indexes(const QString &table) override
    {
        const QString t = Database::storageTableName(table);
        if (m_glebokosc && !m_m.indeksyDoOdczytu.contains(t) && !t.contains(QLatin1Char('$'))) {
            if (!m_m.indeksy) {
                // The result replaces the old map as a whole, so unlike the columns it needs no
                // clearing first.
                m_m.indeksyTabel = indeksyFirebird(selectRows(
                    m_db, QString::fromLatin1(kIndeksyFirebird).arg(QStringLiteral("AND I.RDB$RELATION_NAME IN (SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                                                        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0) "))));
                m_m.indeksyDoOdczytu.clear();
                m_m.indeksy = true;
            }
            return m_m.indeksyTabel.value(t);
        }
        // The rows cover a single table, but the grouping still returns a map, so that table's
        // list is taken out by name; a table without indexes gives an empty list.
        const QList<IndexInfo> out = indeksyFirebird(selectRows(
            m_db, QString::fromLatin1(kIndeksyFirebird).arg(QStringLiteral("AND I.RDB$RELATION_NAME = ? ")), {t})).value(t);
        if (m_glebokosc) {
            m_m.indeksyTabel.insert(t, out);
            m_m.indeksyDoOdczytu.remove(t);
        }
        return out;
    }

    QStringList primaryKey(const QString &table) override
    {
        if (!m_glebokosc)
            return KatalogSql::primaryKey(table);
        // Keys have no marks for single tables: any change that may touch a key resets the flag,
        // and one query reads them all again. The map is cleared first because the loop appends to
        // it.
        if (!m_m.klucze) {
            m_m.kluczeTabel.clear();
            for (const QVariantList &w : selectRows(m_db, QString::fromLatin1(kKluczeFirebird)))
                m_m.kluczeTabel[tekst(w.value(0))] << tekst(w.value(1)).toUpper();
            m_m.klucze = true;
        }
        return m_m.kluczeTabel.value(Database::storageTableName(table));
    }

    bool indexExists(const QString &name) override
    {
        if (!m_glebokosc)
            return KatalogSql::indexExists(name);
        // The names come from a separate read because indexes() leaves out foreign-key indexes,
        // whose names are taken all the same.
        wlascicieleIndeksow();
        return m_m.wlascicielIndeksu.contains(name.trimmed().toUpper());
    }

    QList<ObjectInfo> triggers(const QString &table) override
    {
        if (!m_glebokosc)
            return KatalogSql::triggers(table);
        wczytajWyzwalacze();
        return m_m.wyzwalaczeTabel.value(Database::storageTableName(table));
    }

    bool triggerExists(const QString &name) override
    {
        if (!m_glebokosc)
            return KatalogSql::triggerExists(name);
        wczytajWyzwalacze();
        // Holds the names of system triggers too, to agree with the count asked without a
        // snapshot, which does not filter them out either.
        return m_m.nazwyWyzwalaczy.contains(name.trimmed().toUpper());
    }

    // Domains are not part of the snapshot, so this goes to the server each time.
    bool domainExists(const QString &name) override
    {
        return jest("SELECT COUNT(*) FROM RDB$FIELDS WHERE RDB$FIELD_NAME = ? AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
                    name.trimmed().toUpper());
    }

    QStringList generators() override
    {
        if (m_glebokosc && m_m.generatory)
            return m_m.listaGeneratorow;
        const QStringList out = nazwy("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                      "ORDER BY RDB$GENERATOR_NAME",
                                      {}, true);
        if (m_glebokosc) {
            m_m.listaGeneratorow = out;
            m_m.generatory = true;
        }
        return out;
    }

    // Asked rarely (a key being replaced): never kept in a snapshot.
    QString primaryKeyConstraint(const QString &table) override
    {
        const QStringList n = nazwy("SELECT TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS "
                                    "WHERE RDB$RELATION_NAME = ? AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'",
                                    {Database::storageTableName(table)});
        // Gives an empty string when the table has no primary key.
        return n.value(0);
    }

    QStringList procedures() override
    {
        return nazwy("SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                     "ORDER BY RDB$PROCEDURE_NAME");
    }

    // Made to be compared whole with an earlier answer. The counts show objects added or removed;
    // the sum of RDB$FORMAT also moves when a table is altered and the number of tables stays the
    // same.
    QVariantList structureVersion() override
    {
        return selectRows(m_db, QStringLiteral("SELECT (SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0), "
                                               "(SELECT SUM(RDB$FORMAT) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0), "
                                               "(SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$SYSTEM_FLAG = 0), "
                                               "(SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0), "
                                               "(SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0) FROM RDB$DATABASE"))
            .value(0);
    }

    // Firebird keeps no text of a table's definition.
    QString tableDefinition(const QString &) override { return {}; }
    QList<DefinitionInfo> definitionsHolding(const QString &) override { return {}; }

    // Asked for each table the upgrade makes: read once per connection.
    QString characterSet() override
    {
        if (m_zestaw.isEmpty()) {
            const QString z = zestawZnakow();
            // An empty answer is stored as NONE, because an empty m_zestaw means "not read yet"
            // and would bring the query back on each call.
            m_zestaw = z.isEmpty() ? QStringLiteral("NONE") : z;
        }
        return m_zestaw;
    }

    // Snapshots may be nested: the depth is counted, and inner ones share what the outer one has
    // already read.
    void snapshotBegin() override { ++m_glebokosc; }

    void snapshotEnd() override
    {
        // Only the outermost end forgets the answers. The check for a depth above 0 keeps a
        // surplus call from driving the counter negative, which would read as an open snapshot.
        if (m_glebokosc > 0 && --m_glebokosc == 0)
            m_m = Migawka();
    }

    // Decides from the text alone what the statement may have changed. Where the text is not
    // recognised, the whole snapshot goes: reading too much again costs time, while keeping too
    // much would give wrong answers.
    void afterStatement(const QString &sql) override
    {
        if (m_zestaw.isEmpty() && !m_glebokosc)
            return;
        const QString slowo = pierwszeSlowoInstrukcji(sql);
        if (!m_zestaw.isEmpty()) {
            static const QRegularExpression bazy(QStringLiteral("^\\s*ALTER\\s+(DATABASE|SCHEMA)\\b"), QRegularExpression::CaseInsensitiveOption);
            // ALTER DATABASE can set another default character set, and a rollback can undo one
            // that was already read. The first word is checked before the expression, so ordinary
            // statements do not pay for a match.
            if (sql == QLatin1String("ROLLBACK") || (slowo == QLatin1String("ALTER") && bazy.match(sql).hasMatch()))
                m_zestaw.clear();
        }
        if (!m_glebokosc)
            return;
        // Rows and reads change no structure, unless they write the
        // catalogue's own tables.
        if (slowo == QLatin1String("SELECT") || slowo == QLatin1String("WITH") || slowo == QLatin1String("INSERT")
            || slowo == QLatin1String("UPDATE") || slowo == QLatin1String("DELETE") || slowo == QLatin1String("MERGE")) {
            // Matches writes such as DELETE FROM RDB$INDICES, which change the structure behind
            // the snapshot's back. An INSERT that merely selects from a catalogue table matches
            // too, at the price of another read.
            static const QRegularExpression katalog(QStringLiteral("\\b(INTO|UPDATE|FROM)\\s+(RDB|MON|SEC)\\$"),
                                                    QRegularExpression::CaseInsensitiveOption);
            if (slowo != QLatin1String("SELECT") && slowo != QLatin1String("WITH") && katalog.match(sql).hasMatch())
                m_m = Migawka();
            return;
        }
        // These leave tables, indexes, triggers and generators as they are. COMMIT and ROLLBACK
        // are not among them, so they go on to the full reset below.
        if (slowo == QLatin1String("COMMENT") || slowo == QLatin1String("GRANT") || slowo == QLatin1String("REVOKE")
            || slowo == QLatin1String("SAVEPOINT") || slowo == QLatin1String("RELEASE") || slowo == QLatin1String("SET"))
            return;
        // Captures the verb, the kind, the name and, for an index, its table: CREATE UNIQUE INDEX
        // IX_A ON KLIENT (KOD) gives CREATE, INDEX, IX_A and KLIENT. Forms it does not cover, such
        // as CREATE GLOBAL TEMPORARY TABLE, end in the full reset.
        static const QRegularExpression zmiana(
            QStringLiteral("^\\s*(CREATE\\s+OR\\s+ALTER|RECREATE|CREATE|ALTER|DROP)\\s+(?:(?:UNIQUE|ASC|ASCENDING|DESC|DESCENDING)\\s+)*"
                           "(TABLE|INDEX|TRIGGER|VIEW|GENERATOR|SEQUENCE)\\s+(\"[^\"]+\"|[\\w$]+)(?:\\s+ON\\s+(\"[^\"]+\"|[\\w$]+))?"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = zmiana.match(sql);
        if (!m.hasMatch()) {
            // A domain, a procedure, a rollback: anything may have changed.
            m_m = Migawka();
            return;
        }
        const QString co = m.captured(1).toUpper(), rodzaj = m.captured(2).toUpper(), nazwa = nazwaZInstrukcji(m.captured(3));
        if (rodzaj == QLatin1String("TABLE") || rodzaj == QLatin1String("VIEW")) {
            // The mark also serves a new table: it is absent from columns loaded earlier, and
            // without the mark columns() would answer with an empty list instead of reading it.
            odczytajTabeleAnew(nazwa);
            // CREATE, DROP, RECREATE and CREATE OR ALTER may change which names exist, so the
            // lists of names are read again as well.
            if (co != QLatin1String("ALTER")) {
                m_m.tabele = m_m.widoki = false;
                m_m.wyzwalacze = false;   // a table dropped takes its triggers
            }
        } else if (rodzaj == QLatin1String("INDEX")) {
            QString tabela = m.captured(4).isEmpty() ? QString() : nazwaZInstrukcji(m.captured(4));
            // DROP INDEX and ALTER INDEX name no table, so the owner is looked up among the names
            // already read. If IX_A belongs to KLIENT, only KLIENT's indexes are read again; if
            // the owner is not known, those of all tables are.
            if (tabela.isEmpty() && m_m.nazwyIndeksow)
                tabela = m_m.wlascicielIndeksu.value(nazwa);
            if (tabela.isEmpty()) {
                m_m.indeksy = m_m.klucze = false;
            } else {
                m_m.indeksyDoOdczytu.insert(tabela);
                m_m.klucze = false;
            }
            // Must come after the lookup above, which needs the names as they stood before this
            // statement.
            m_m.nazwyIndeksow = false;
        } else if (rodzaj == QLatin1String("TRIGGER")) {
            m_m.wyzwalacze = false;
        } else {
            m_m.generatory = false;
        }
    }

private:
    // What a snapshot holds; each kind of object is read whole on the first
    // question, and a table changed since is read alone again.
    struct Migawka {
        // Each flag says that its list or map was read whole and may be used. Resetting a flag
        // leaves the old contents in place, so the data must not be read without checking its flag
        // first.
        bool tabele = false, widoki = false, kolumny = false, indeksy = false, klucze = false, wyzwalacze = false,
             nazwyIndeksow = false, generatory = false;
        QStringList listaTabel, listaGeneratorow;
        QList<ObjectInfo> listaWidokow;
        QHash<QString, QList<ColumnInfo>> kolumnyTabel;
        // Tables whose entry in the map above is out of date, or absent because the table is new;
        // columns() reads them one by one.
        QSet<QString> kolumnyDoOdczytu;
        QHash<QString, QList<IndexInfo>> indeksyTabel;
        QSet<QString> indeksyDoOdczytu;
        QHash<QString, QStringList> kluczeTabel;
        QHash<QString, QList<ObjectInfo>> wyzwalaczeTabel;
        QSet<QString> nazwyWyzwalaczy;
        QHash<QString, QString> wlascicielIndeksu;   // every index, foreign keys' and the system's too
    };

    // A table or view changed: its columns, indexes and key are read again.
    void odczytajTabeleAnew(const QString &tabela)
    {
        m_m.kolumnyDoOdczytu.insert(tabela);
        m_m.indeksyDoOdczytu.insert(tabela);
        m_m.klucze = false;
        m_m.nazwyIndeksow = false;
    }

    // Reads the index names with their tables, unless they are still current. System indexes are
    // not filtered out, so indexExists answers the same with a snapshot as without one.
    void wlascicieleIndeksow()
    {
        if (m_m.nazwyIndeksow)
            return;
        m_m.wlascicielIndeksu.clear();
        for (const QVariantList &w : selectRows(m_db, QStringLiteral("SELECT TRIM(RDB$INDEX_NAME), TRIM(RDB$RELATION_NAME) FROM RDB$INDICES")))
            m_m.wlascicielIndeksu.insert(tekst(w.value(0)), tekst(w.value(1)));
        m_m.nazwyIndeksow = true;
    }

    void wczytajWyzwalacze()
    {
        if (m_m.wyzwalacze)
            return;
        m_m.wyzwalaczeTabel.clear();
        m_m.nazwyWyzwalaczy.clear();
        for (const QVariantList &w : selectRows(m_db, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$TRIGGER_NAME), RDB$TRIGGER_SOURCE, "
                                                                     "COALESCE(RDB$SYSTEM_FLAG, 0) FROM RDB$TRIGGERS ORDER BY RDB$TRIGGER_NAME"))) {
            const QString nazwa = tekst(w.value(1));
            m_m.nazwyWyzwalaczy.insert(nazwa);
            // System triggers count as taken names but are kept out of the lists by table, as in
            // the query used without a snapshot.
            if (w.value(3).toInt() == 0)
                m_m.wyzwalaczeTabel[tekst(w.value(0))] << ObjectInfo{nazwa, w.value(2).toString()};
        }
        m_m.wyzwalacze = true;
    }

    // The number of open snapshots; m_m is filled only while this is above 0 and is emptied when
    // it returns to 0.
    int m_glebokosc = 0;
    Migawka m_m;
    QString m_zestaw;   // the character set, once read; empty: not yet
};

} // namespace

// A general answer built on tables() for engines that do not override it; KatalogSql replaces it
// with a single count.
bool Introspection::tableExists(const QString &anyName)
{
    const QString want = Database::storageTableName(anyName);
    const QStringList all = tables();
    return std::any_of(all.begin(), all.end(), [&want](const QString &t) { return t.compare(want, Qt::CaseInsensitive) == 0; });
}

QStringList Introspection::columnNames(const QString &table)
{
    QStringList out;
    for (const ColumnInfo &c : columns(table))
        out << c.name;
    return out;
}

bool Introspection::hasColumn(const QString &table, const QString &column)
{
    // Works because columns() gives names in capitals for both engines.
    return columnNames(table).contains(column.trimmed().toUpper());
}

// The columns must be the same and in the same order: an index on A, B is not found when asked for
// B, A or for A alone. Uniqueness and direction are not looked at.
bool Introspection::hasIndexOn(const QString &table, const QStringList &columns)
{
    QStringList want;
    for (const QString &k : columns)
        want << k.trimmed().toUpper();
    const QList<IndexInfo> all = indexes(table);
    return std::any_of(all.begin(), all.end(), [&want](const IndexInfo &i) { return i.columns == want; });
}

bool Introspection::generatorExists(const QString &name)
{
    return generators().contains(name.trimmed().toUpper());
}

// Opens the snapshot for the lifetime of this object, so it is closed on an early return or an
// exception too. It refers to the database's own structure object, which must outlive it.
StructureSnapshot::StructureSnapshot(Database &db) : m_structure(db.structure())
{
    m_structure.snapshotBegin();
}

StructureSnapshot::~StructureSnapshot()
{
    m_structure.snapshotEnd();
}

// The object returned keeps a reference to db, so it must not be used after db is gone.
std::unique_ptr<Introspection> Introspection::create(Database &db)
{
    if (db.isServer())
        return std::make_unique<FirebirdIntrospection>(db);
    return std::make_unique<SqliteIntrospection>(db);
}

} // namespace db
