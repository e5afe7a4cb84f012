/*
 * Turns a test database into text that can be compared, and provides the fixture on which upgrade
 * tests run. The free functions read either data plus schema, or structure alone, and sort what
 * they collect, so two databases can be compared without regard to the order in which the engine
 * returns things. The fixture owns one temporary database and at most one upgrade object pointing
 * at it. Session state also points at that database, so setup and teardown must keep their order.
 */
#include "PomocTestow.h"

#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/BudowaBazy.h"
#include "support/StanSesjiTestu.h"
#include "platform/base/Errors.h"
#include "platform/db/Introspection.h"

#include <optional>


namespace pomoc {

bool serwer()
{
    return testing_support::engineUnderTest() == db::Engine::Firebird;
}

// Rows are read without ORDER BY, so each table's rows are sorted as text before being appended.
// Table names are upper-cased before sorting, which gives both engines the same section order.
QString zrzut(db::Database &d)
{
    const db::StructureSnapshot migawka(d);
    QStringList out;
    QStringList tabele;
    for (const QString &t : d.tables())
        tabele << t.toUpper();
    tabele.sort();
    for (const QString &t : tabele) {
        out << QStringLiteral("== %1 (%2)").arg(t, kolumny(d, t).join(QLatin1Char(',')));
        QStringList w;
        // The record of the quick start follows the structure by design: the
        // tests of the quick start look at it themselves.
        const QString sql = t == QLatin1String("CONF")
            ? QStringLiteral("SELECT * FROM CONF WHERE KOD <> '%1'").arg(TAktualizacjaBazy::KodSzybkiegoStartu())
            : QStringLiteral("SELECT * FROM %1").arg(t);
        for (const QVariantList &r : wiersze(d, sql)) {
            QStringList p;
            for (const QVariant &v : r)
                p << tekst(v);
            w << p.join(QLatin1Char('|'));
        }
        w.sort();
        out << w;
    }
    if (d.engine() == db::Engine::Firebird) {
        out << QStringLiteral("== schemat");
        for (const auto &sql : {
                 // System names are blank-padded, hence TRIM. Joining with || yields NULL if one
                 // operand is NULL, so a nullable column without COALESCE would lose its whole
                 // line. Field position is part of the text, so a reordered column changes the
                 // dump.
                 QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) || ':' || RDB$FIELD_POSITION || ':' || "
                                "COALESCE(RDB$NULL_FLAG, 0) || ':' || TRIM(RDB$FIELD_SOURCE) FROM RDB$RELATION_FIELDS "
                                "WHERE RDB$SYSTEM_FLAG = 0"),
                 QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) || ':' || TRIM(RDB$RELATION_NAME) || ':' || COALESCE(RDB$UNIQUE_FLAG, 0) "
                                "FROM RDB$INDICES WHERE RDB$SYSTEM_FLAG = 0"),
                 QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) || ':' || TRIM(RDB$RELATION_NAME) FROM RDB$TRIGGERS "
                                "WHERE RDB$SYSTEM_FLAG = 0"),
                 QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0"),
             }) {
            QStringList w;
            for (const QVariantList &r : wiersze(d, sql))
                w << tekst(r.value(0));
            w.sort();
            out << w;
        }
    } else {
        out << QStringLiteral("== schemat");
        QStringList w;
        // SQLite stores NULL as the sql of its automatic indexes; COALESCE keeps their type and
        // name in the dump.
        for (const QVariantList &r : wiersze(d, QStringLiteral("SELECT type || ':' || name || ':' || COALESCE(sql, '') FROM sqlite_master")))
            w << tekst(r.value(0));
        w.sort();
        out << w;
    }
    return out.join(QLatin1Char('\n'));
}

QStringList struktura(db::Database &d, bool wMigawce)
{
    // The optional makes the snapshot conditional while keeping it alive until the function
    // returns; a local inside the if would be gone before the first read.
    std::optional<db::StructureSnapshot> migawka;
    if (wMigawce)
        migawka.emplace(d);
    QStringList out;
    db::Introspection &s = d.structure();
    QStringList tabele;
    for (const QString &t : s.tables())
        tabele << t.toUpper();
    tabele.sort();
    for (const QString &t : std::as_const(tabele)) {
        QStringList k;
        // Columns keep the order the engine reports, since only whole lines are sorted at the end.
        // A required KOD of type varchar(10) becomes "KOD VARCHAR(10) NOT NULL".
        for (const db::ColumnInfo &c : s.columns(t))
            k << QStringLiteral("%1 %2%3").arg(c.name, c.type.toUpper(), c.notNull ? QStringLiteral(" NOT NULL") : QString());
        out << QStringLiteral("tabela:%1 (%2)").arg(t, k.join(QStringLiteral(", ")));
        for (const db::IndexInfo &ix : s.indexes(t)) {
            // A primary key is written without its index name, so keys that differ only in that
            // name compare equal; other indexes do include theirs.
            if (ix.primary)
                out << QStringLiteral("klucz:%1 (%2)").arg(t, ix.columns.join(QLatin1Char(',')));
            else
                out << QStringLiteral("indeks:%1 %2%3 (%4)")
                           .arg(t, ix.name.toUpper(), ix.unique ? QStringLiteral(" UNIQUE") : QString(), ix.columns.join(QLatin1Char(',')));
        }
        for (const db::ObjectInfo &w : s.triggers(t))
            out << QStringLiteral("wyzwalacz:%1 %2").arg(t, w.name.toUpper());
    }
    for (const db::ObjectInfo &v : s.views())
        out << QStringLiteral("widok:%1").arg(v.name.toUpper());
    for (const QString &g : s.generators())
        out << QStringLiteral("generator:%1").arg(g.toUpper());
    out.sort();
    return out;
}

// Works on Firebird only, as it reads RDB$ tables. Firebird raises RDB$FORMAT when a table's
// record layout changes, so comparing two maps shows which tables were altered in between. Views
// are left out by the RDB$VIEW_BLR condition.
QMap<QString, int> formatyTabel(db::Database &d)
{
    QMap<QString, int> out;
    for (const QVariantList &r : wiersze(d, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), RDB$FORMAT FROM RDB$RELATIONS "
                                                           "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL")))
        out.insert(tekst(r.value(0)), r.value(1).toInt());
    return out;
}

} // namespace pomoc

void TestAktualizacji::SetUp()
{
    ScriptedUi::SetUp();
    // A program stop becomes an exception, which a test can catch and whose message it can check.
    ZDutils::UstawZatrzymanieProgramu([](const QString &komunikat) { throw ZatrzymanieTestowe{komunikat}; });
    m_baza = std::make_unique<testing_support::TempDatabase>(QStringLiteral("DB_JB"));
    // The upgrade's routines that take no database work on the session's.
    UstawBazySesji(&baza());
}

void TestAktualizacji::TearDown()
{
    // Session state and the upgrade object hold pointers to the database, so both are cleared
    // before m_baza is destroyed.
    UstawStanSesji({});
    m_aktualizacja.reset();
    m_baza.reset();
    ZDutils::UstawZatrzymanieProgramu([](const QString &komunikat) { throw ZatrzymanieTestowe{komunikat}; });
    ScriptedUi::TearDown();
}

// SetUp does not call this, so a test that needs the schema made by BudowaBazy must call it first.
void TestAktualizacji::zbudujBaze()
{
    m_baza->zastap(testing_support::plikBazyWzorcowej([](const db::ConnectionSettings &s) { BudowaBazy().utworzBaze(s); }));
}

// Each call replaces the previous object, so a reference returned earlier dangles afterwards.
TAktualizacjaBazy &TestAktualizacji::aktualizacja(bool wspolna)
{
    TKontekstAktualizacji k;
    k.DB_JB = &baza();
    k.WspolnaInstalacja = wspolna;
    m_aktualizacja = std::make_unique<TAktualizacjaBazy>(k);
    return *m_aktualizacja;
}

QStringList TestAktualizacji::tekstem(const QString &sql, const QVariantList &w)
{
    QStringList out;
    for (const auto &r : pomoc::wiersze(baza(), sql, w)) {
        QStringList p;
        // Dates and timestamps are cut to ten characters, the length of a yyyy-MM-dd date;
        // left(-1) returns other values whole.
        for (const QVariant &v : r)
            p << pomoc::tekst(v).left(v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime ? 10 : -1);
        out << p.join(QLatin1Char('|'));
    }
    return out;
}

QString TestAktualizacji::wersjaZapisana()
{
    return pomoc::tekst(pomoc::wartosc(baza(), QStringLiteral("SELECT PARSTR FROM CONF WHERE KOD = 'WerPl'"))).trimmed();
}
