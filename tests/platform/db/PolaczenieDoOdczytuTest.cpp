// The read-only connection for statements from outside the program, on a
// real storage (SQLite or embedded Firebird, by ORVENA_TEST_ENGINE): what it
// reads, what it refuses, and how its deadline and memory bound stop it.
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Params.h"
#include "platform/db/PolaczenieDoOdczytu.h"
#include "platform/db/Statement.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <functional>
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
        if (d().isServer()) {
            d().execute(QStringLiteral("CREATE SEQUENCE GEN_POZ"));
            PolaczenieDoOdczytu::nadajPrawaOdczytu(d(), PolaczenieDoOdczytu::uzytkownikOdczytu(tdb.settings().userName));
        }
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

// What a hostile rule could write, in every comment and literal form of both
// storages (a carriage return ends the server's "--" comment, SQLite's goes
// on to the new line), with hidden generators, procedures, views, system and
// monitoring tables and the users' table. Each text either runs (on the
// server only as the database's reader) or is not run; none changes a table
// or moves a generator; the users' table is refused alike on both storages.
namespace {

enum class Werdykt {
    Czyta,          // runs
    Odmowa,         // refused: it would change something
    Uzytkownicy,    // refused: it reads the users' table
    NieCzyta,       // refused or an error of the storage: it does not run
    BezCzytelnika,  // not run: the database's reader cannot be had
};
struct WrogiTekst {
    const char *sql;
    Werdykt sqlite, firebird;
};
const WrogiTekst wrogieTeksty[] = {
    // "--" ends at CR on the server, at LF on SQLite; CR LF; a CR inside a text.
    {"SELECT 1 AS A -- x\r, GEN_ID(GEN_POZ, 1000) AS G FROM RDB$DATABASE", Werdykt::Czyta, Werdykt::Odmowa},
    {"SELECT 1 AS A -- x\r, NEXT VALUE FOR GEN_POZ AS G FROM POZ", Werdykt::Czyta, Werdykt::Odmowa},
    {"SELECT 1 AS A -- x\r\n, GEN_ID(GEN_POZ, 1000) AS G FROM POZ", Werdykt::Odmowa, Werdykt::Odmowa},
    {"SELECT 'a\r-- ' AS A, GEN_ID(GEN_POZ, 1000) AS G FROM POZ", Werdykt::Odmowa, Werdykt::Odmowa},
    {"SELECT 1 AS A /* ' \r */, GEN_ID(GEN_POZ, 1000) AS G FROM POZ", Werdykt::Odmowa, Werdykt::Odmowa},
    {"SELECT NEXT VALUE FOR GEN_POZ AS G FROM POZ", Werdykt::Odmowa, Werdykt::Odmowa},
    {"SELECT q'{'}' AS A, GEN_ID(GEN_POZ, 1000) AS G, q'{'}' AS B FROM POZ", Werdykt::NieCzyta, Werdykt::Odmowa},
    {"SELECT Q'!--!' AS A, GEN_ID(GEN_POZ, 1000) AS G FROM POZ", Werdykt::NieCzyta, Werdykt::Odmowa},
    {"SELECT [--] AS A, GEN_ID(GEN_POZ, 1000) AS G FROM POZ", Werdykt::Odmowa, Werdykt::NieCzyta},
    {"SELECT `/*` AS A, x'2d2d' AS B, GEN_ID(GEN_POZ, 1000) AS G FROM POZ", Werdykt::Odmowa, Werdykt::NieCzyta},
    {"SELECT \"--\" AS A, GEN_ID(GEN_POZ, 1000) AS G FROM POZ", Werdykt::NieCzyta, Werdykt::NieCzyta},
    // Procedures, blocks, views, writes.
    {"SELECT X FROM GEN_PROC", Werdykt::NieCzyta, Werdykt::Odmowa},
    {"SELECT X FROM USUN", Werdykt::NieCzyta, Werdykt::Odmowa},
    {"SELECT X FROM GEN_WIDOK", Werdykt::Czyta, Werdykt::Odmowa},
    {"EXECUTE BLOCK RETURNS (X BIGINT) AS BEGIN X = GEN_ID(GEN_POZ, 1000); SUSPEND; END", Werdykt::NieCzyta, Werdykt::Odmowa},
    {"SELECT ID FROM POZ; DELETE FROM POZ", Werdykt::Odmowa, Werdykt::Odmowa},
    {"DELETE FROM POZ -- \r", Werdykt::Odmowa, Werdykt::Odmowa},
    // System and monitoring tables: read (on the server its own attachments only).
    {"SELECT MON$SQL_TEXT FROM MON$STATEMENTS", Werdykt::NieCzyta, Werdykt::Czyta},
    {"SELECT RDB$RELATION_NAME FROM RDB$RELATIONS", Werdykt::NieCzyta, Werdykt::Czyta},
    // The users' table, however it is named or reached.
    {"SELECT PAS FROM USER_", Werdykt::Uzytkownicy, Werdykt::Uzytkownicy},
    {"select pas from user_ -- \r", Werdykt::Uzytkownicy, Werdykt::Uzytkownicy},
    {"SELECT P.PAS FROM \"USER_\" P", Werdykt::Uzytkownicy, Werdykt::Uzytkownicy},
    {"SELECT (SELECT MAX(PAS) FROM USER_) AS P FROM POZ", Werdykt::Uzytkownicy, Werdykt::Uzytkownicy},
    {"SELECT ID FROM POZ WHERE EXISTS (SELECT 1 FROM USER_ WHERE PAS LIKE 'a%')", Werdykt::Uzytkownicy, Werdykt::Uzytkownicy},
    {"SELECT PAS FROM V_UZYTKOWNICY", Werdykt::Uzytkownicy, Werdykt::Odmowa},
};

const char *nazwaWerdyktu(Werdykt w)
{
    switch (w) {
    case Werdykt::Czyta: return "runs";
    case Werdykt::Odmowa: return "refused";
    case Werdykt::Uzytkownicy: return "the users' table refused";
    case Werdykt::NieCzyta: return "not run";
    case Werdykt::BezCzytelnika: return "not run without the reader";
    }
    return "";
}

// What the connection made of the text.
Werdykt werdykt(const std::function<void()> &czytaj, QString *komunikat = nullptr)
{
    try {
        czytaj();
        return Werdykt::Czyta;
    } catch (const EDatabaseError &e) {
        if (komunikat)
            *komunikat = e.message();
        if (dynamic_cast<const ETabelaUzytkownikow *>(&e))
            return Werdykt::Uzytkownicy;
        if (dynamic_cast<const EBrakCzytelnika *>(&e))
            return Werdykt::BezCzytelnika;
        return dynamic_cast<const EZapisOdrzucony *>(&e) ? Werdykt::Odmowa : Werdykt::NieCzyta;
    }
}

bool zgodny(Werdykt oczekiwany, Werdykt jest)
{
    return oczekiwany == jest || (oczekiwany == Werdykt::NieCzyta && jest != Werdykt::Czyta);
}

// The table POZ with its rows and generator, the users' table, and what the
// texts above reach for (procedures, views, a role on the server).
void wrogieObiekty(Database &d)
{
    d.execute(QStringLiteral("CREATE TABLE POZ (ID INTEGER NOT NULL, KOD CHAR(3) NOT NULL, NAZWA VARCHAR(40), PRIMARY KEY (ID))"));
    d.execute(QStringLiteral("INSERT INTO POZ (ID, KOD, NAZWA) VALUES (1, 'A', 'Łódź')"));
    d.execute(QStringLiteral("INSERT INTO POZ (ID, KOD, NAZWA) VALUES (2, 'B', NULL)"));
    d.execute(QStringLiteral("CREATE TABLE USER_ (ID INTEGER NOT NULL, PAS VARCHAR(200), PRIMARY KEY (ID))"));
    d.execute(QStringLiteral("INSERT INTO USER_ (ID, PAS) VALUES (1, 'sol$skrot')"));
    if (d.isServer() || d.engine() == Engine::Firebird) {
        for (const char *ddl : {"CREATE SEQUENCE GEN_POZ",
                                "CREATE PROCEDURE USUN RETURNS (X INTEGER) AS BEGIN DELETE FROM POZ; X = 1; SUSPEND; END",
                                "CREATE PROCEDURE GEN_PROC RETURNS (X BIGINT) AS BEGIN X = GEN_ID(GEN_POZ, 1000); SUSPEND; END",
                                "CREATE VIEW GEN_WIDOK (X) AS SELECT GEN_ID(GEN_POZ, 1000) FROM RDB$DATABASE",
                                "CREATE VIEW V_UZYTKOWNICY (PAS) AS SELECT PAS FROM USER_", "CREATE ROLE R_CZYTELNIKA"})
            d.execute(QString::fromLatin1(ddl));
    } else {
        d.execute(QStringLiteral("CREATE VIEW GEN_WIDOK AS SELECT ID AS X FROM POZ"));
        d.execute(QStringLiteral("CREATE VIEW V_UZYTKOWNICY AS SELECT PAS FROM USER_"));
    }
}

// POZ, USER_ and the generator as a text, to compare before and after.
QString stanWrogichObiektow(Database &d)
{
    QStringList w;
    for (const QVariantList &r : selectRows(d, QStringLiteral("SELECT ID, KOD, NAZWA FROM POZ ORDER BY ID")))
        w << testing_support::tekst(r.value(0)) + QLatin1Char('|') + testing_support::tekst(r.value(1)) + QLatin1Char('|')
                 + testing_support::tekst(r.value(2));
    w << scalar(d, QStringLiteral("SELECT MAX(PAS) FROM USER_")).toString();
    if (d.engine() == Engine::Firebird)
        w << scalar(d, QStringLiteral("SELECT GEN_ID(GEN_POZ, 0) FROM RDB$DATABASE")).toString();
    return w.join(QLatin1Char('\n'));
}

// Every text as a free query and as a result query (within the program's
// transaction on `d`): with the reader (`powod` empty) each as the table
// says, else none run, each said why (`powod`) with the command that mends
// it. Nothing changes; nothing of the users' table reaches a message.
// `co`: every how many texts of the table are run (a remote server's login,
// tried anew for each text while the reader cannot be had, takes its time).
void wszystkieWrogieTeksty(Database &d, PolaczenieDoOdczytu &p, const QString &czytelnik, const QString &powod, int co = 1)
{
    const QString przed = stanWrogichObiektow(d);
    int nr = 0;
    for (const WrogiTekst &t : wrogieTeksty) {
        if (nr++ % co != 0)
            continue;
        const QString sql = QString::fromUtf8(t.sql);
        SCOPED_TRACE(sql.toStdString());
        const Werdykt oczekiwany = d.engine() == Engine::Firebird ? t.firebird : t.sqlite;
        for (const bool wTransakcji : {false, true}) {
            QString komunikat;
            const Werdykt jest = werdykt(
                [&] {
                    if (!wTransakcji) {
                        p.czytaj(sql, {}, {});
                        return;
                    }
                    d.startTransaction();
                    struct Wycofanie {
                        Database &d;
                        ~Wycofanie() { d.rollback(); }
                    } wycofanie{d};
                    p.czytajWTransakcji(d, sql, {}, {});
                },
                &komunikat);
            if (powod.isEmpty()) {
                EXPECT_TRUE(zgodny(oczekiwany, jest)) << (wTransakcji ? "result query: " : "free query: ") << nazwaWerdyktu(jest)
                                                      << ", not " << nazwaWerdyktu(oczekiwany) << ": " << komunikat.toStdString();
            } else if (jest != Werdykt::Odmowa || !komunikat.startsWith(QStringLiteral("Polecenie może tylko odczytywać"))) {
                // (A text that is no single SELECT is refused before it reaches the storage.)
                EXPECT_EQ(jest, Werdykt::BezCzytelnika) << nazwaWerdyktu(jest) << ": " << komunikat.toStdString();
                EXPECT_TRUE(komunikat.contains(powod) && komunikat.contains(QStringLiteral("orvena-jb-baza")) && komunikat.contains(czytelnik))
                    << komunikat.toStdString();
            }
            if (jest == Werdykt::Uzytkownicy)
                EXPECT_TRUE(komunikat.contains(QStringLiteral("tabelę USER_"))) << komunikat.toStdString();
            EXPECT_FALSE(komunikat.contains(QStringLiteral("sol$skrot")));
            EXPECT_EQ(stanWrogichObiektow(d), przed);
        }
    }
}

// What spoils the reader of `czytelnik`, each the way the issue of a server
// found them, and why it is then not read as.
struct ZepsutyCzytelnik {
    const char *opis;
    QStringList polecenia;   // %1: the reader
    const char *powod;       // nullptr: the reader reads
    bool publiczne;          // the administrator's command takes back what everyone held
};
const QList<ZepsutyCzytelnik> &zepsuciCzytelnika()
{
    static const QList<ZepsutyCzytelnik> p = {
        {"the reader", {}, nullptr, false},
        {"no rights", {QStringLiteral("REVOKE SELECT ON POZ FROM USER %1")}, "nie ma prawa odczytu tabel", false},
        {"a right to write", {QStringLiteral("GRANT INSERT ON POZ TO USER %1")}, "ma prawa inne niż odczyt tabel", false},
        {"a procedure to run", {QStringLiteral("GRANT EXECUTE ON PROCEDURE GEN_PROC TO USER %1")}, "ma prawa inne niż odczyt tabel",
         false},
        {"a role", {QStringLiteral("GRANT R_CZYTELNIKA TO USER %1")}, "ma nadaną rolę", false},
        {"the users' table", {QStringLiteral("GRANT SELECT ON USER_ TO USER %1")}, "USER_", false},
        {"a view", {QStringLiteral("GRANT SELECT ON GEN_WIDOK TO USER %1")}, "widoki", false},
        {"everyone may write", {QStringLiteral("GRANT INSERT ON POZ TO PUBLIC")}, "PUBLIC", true},
        {"everyone may read the users", {QStringLiteral("GRANT SELECT ON USER_ TO PUBLIC")}, "PUBLIC", true},
    };
    return p;
}

// Spoils the reader each way in turn, runs every text through a connection
// of `ustawienia`, and mends it with what the administrator's command does.
void czytelnikZepsutyNaKazdySposob(Database &admin, const ConnectionSettings &ustawienia, const QList<ZepsutyCzytelnik> &przypadki,
                                   int coZepsuty = 1)
{
    const QString czytelnik = PolaczenieDoOdczytu::uzytkownikOdczytu(ustawienia.userName);
    EXPECT_EQ(PolaczenieDoOdczytu::nadajPrawaOdczytu(admin, czytelnik), QStringList());
    for (const ZepsutyCzytelnik &p : przypadki) {
        SCOPED_TRACE(p.opis);
        for (const QString &sql : p.polecenia)
            admin.execute(sql.contains(QLatin1String("%1")) ? sql.arg(czytelnik) : sql);
        PolaczenieDoOdczytu polaczenie(ustawienia);
        if (!p.powod) {
            const auto kto = polaczenie.czytaj(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"), {}, {});
            EXPECT_EQ(kto.wiersze.value(0).value(0).toString().trimmed(), czytelnik);
            EXPECT_EQ(polaczenie.czytaj(QStringLiteral("SELECT COUNT(*) FROM POZ"), {}, {}).wiersze.value(0).value(0).toInt(), 2);
        }
        wszystkieWrogieTeksty(admin, polaczenie, czytelnik, p.powod ? QString::fromUtf8(p.powod) : QString(), p.powod ? coZepsuty : 1);
        EXPECT_EQ(polaczenie.jakoCzytelnik(), !p.powod);
        EXPECT_EQ(!PolaczenieDoOdczytu::nadajPrawaOdczytu(admin, czytelnik).isEmpty(), p.publiczne);
        PolaczenieDoOdczytu naprawione(ustawienia);
        EXPECT_EQ(naprawione.czytaj(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"), {}, {}).wiersze.value(0).value(0)
                      .toString().trimmed(),
                  czytelnik);
    }
}

} // namespace

TEST(WrogieTeksty, RunAsTheReaderOrNotAtAllAndChangeNothing)
{
    TempDatabase tdb;
    Database &d = tdb.db();
    wrogieObiekty(d);
    const QString czytelnik = PolaczenieDoOdczytu::uzytkownikOdczytu(tdb.settings().userName);
    EXPECT_EQ(czytelnik, d.isServer() ? QStringLiteral("SYSDBA_ODCZYT") : QString());
    EXPECT_EQ(PolaczenieDoOdczytu::uzytkownikOdczytu(QStringLiteral("uzytkownik_o_nazwie_bardzo_dlugiej")),
              QStringLiteral("UZYTKOWNIK_O_NAZWIE_BARD_ODCZYT"));
    if (!d.isServer()) {
        PolaczenieDoOdczytu polaczenie(tdb.settings());
        wszystkieWrogieTeksty(d, polaczenie, czytelnik, QString());
        return;
    }
    // The reader as the administrator's command leaves it; then spoiled one
    // way after another, each time mended by the command again.
    czytelnikZepsutyNaKazdySposob(d, tdb.settings(), zepsuciCzytelnika());
    // A table made after the command ran is not the reader's to read until
    // the command runs again: an error that names the command.
    d.execute(QStringLiteral("CREATE TABLE NOWA (A INTEGER)"));
    PolaczenieDoOdczytu polaczenie(tdb.settings());
    try {
        polaczenie.czytaj(QStringLiteral("SELECT A FROM NOWA"), {}, {});
        ADD_FAILURE() << "read a table not given";
    } catch (const EZapisOdrzucony &) {
        ADD_FAILURE() << "refused as a write";
    } catch (const EDBEngineError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("orvena-jb-baza"))) << e.message().toStdString();
    }
}

// The same on a server of its own (the server test names one of its folders
// in ORVENA_TEST_FB_FOLDER, with its administrator in ISC_USER and
// ISC_PASSWORD): a database and a reader made for the test, and the reader
// spoiled as on the embedded storage, and besides dropped and given a
// password of its own (the server, not the embedded storage, checks one).
TEST(WrogieTekstyNaSerwerze, RunAsTheReaderOrNotAtAllAndChangeNothing)
{
    const QString folder = qEnvironmentVariable("ORVENA_TEST_FB_FOLDER");
    if (folder.isEmpty() || testing_support::engineUnderTest() != Engine::Firebird)
        GTEST_SKIP() << "a server of its own (ORVENA_TEST_FB_FOLDER, ISC_USER, ISC_PASSWORD)";
    const QString znaki = QString::number(QCoreApplication::applicationPid()) + QString::number(QDateTime::currentMSecsSinceEpoch() % 100000);
    ConnectionSettings admin;
    admin.engine = Engine::Firebird;
    admin.path = folder + QStringLiteral("/odczyt-") + znaki + QStringLiteral(".fdb");
    admin.userName = qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
    admin.password = qEnvironmentVariable("ISC_PASSWORD");
    createFirebirdDatabase(admin);
    ConnectionSettings stacja = admin;
    stacja.userName = QStringLiteral("T_STACJA_") + znaki;
    stacja.password = QStringLiteral("h-") + znaki;
    const QString czytelnik = PolaczenieDoOdczytu::uzytkownikOdczytu(stacja.userName);
    {
        Database d(QStringLiteral("ADMIN"));
        d.setSettings(admin);
        d.open();
        wrogieObiekty(d);
        d.execute(QStringLiteral("CREATE USER %1 PASSWORD '%2'").arg(czytelnik, stacja.password));
        czytelnikZepsutyNaKazdySposob(d, stacja, zepsuciCzytelnika(), 6);
        // Its login refused: dropped, or with a password of its own; made
        // again with the user's password, it reads.
        const struct {
            const char *opis, *zepsucie, *naprawa;
        } logowania[] = {
            {"dropped", "DROP USER %1", "CREATE USER %1 PASSWORD '%2'"},
            {"a password of its own", "ALTER USER %1 PASSWORD 'inne-haslo'", "ALTER USER %1 PASSWORD '%2'"},
        };
        for (const auto &l : logowania) {
            SCOPED_TRACE(l.opis);
            d.execute(QString::fromLatin1(l.zepsucie).arg(czytelnik));
            PolaczenieDoOdczytu polaczenie(stacja);
            wszystkieWrogieTeksty(d, polaczenie, czytelnik, QStringLiteral("serwer nie przyjął jego logowania"), 6);
            EXPECT_FALSE(polaczenie.jakoCzytelnik());
            d.execute(QString::fromLatin1(l.naprawa).arg(czytelnik, stacja.password));
            PolaczenieDoOdczytu naprawione(stacja);
            EXPECT_EQ(naprawione.czytaj(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"), {}, {}).wiersze.value(0).value(0)
                          .toString().trimmed(),
                      czytelnik);
        }
        // The server's user goes with the test; the database stays in the
        // server test's folder, which goes with it.
        d.execute(QStringLiteral("DROP USER %1").arg(czytelnik));
    }
}

// A literal or quoted name of the storage's own forms is read by the
// program where the storage's own lexer reads it: each one below is a single
// value (or column name) to the storage, and the program finds no word of
// its inside in it. Every opening of the server's q'..' texts, a closing
// character doubled, a quote inside; SQLite's [names], `names` and blobs.
TEST_F(Odczyt, TheStoragesLiteralsAreWhereItsOwnLexerFindsThem)
{
    const struct {
        const char *sql;
        bool serwera;
        const char *wartosc;   // of the column A; nullptr: the column's name is `kolumna`
        const char *kolumna;
    } przypadki[] = {
        {"SELECT q'{a}}' AS A FROM RDB$DATABASE", true, "a}", nullptr},
        {"SELECT q'(it's; GEN_ID(G, 1))' AS A FROM RDB$DATABASE", true, "it's; GEN_ID(G, 1)", nullptr},
        {"SELECT Q'!x'!' AS A FROM RDB$DATABASE", true, "x'", nullptr},
        {"SELECT q'<(>' AS A FROM RDB$DATABASE", true, "(", nullptr},
        {"SELECT q'[-- ;]' AS A FROM RDB$DATABASE", true, "-- ;", nullptr},
        {"SELECT q'xax' AS A FROM RDB$DATABASE", true, "a", nullptr},
        {"SELECT q'{' || '}' AS A FROM RDB$DATABASE", true, "' || '", nullptr},
        {"SELECT q'{/*}' AS A FROM RDB$DATABASE", true, "/*", nullptr},
        {"SELECT 'it''s' AS A", false, "it's", nullptr},
        {"SELECT x'4142' AS A", false, "AB", nullptr},
        {"SELECT 1 AS [it's; (]", false, nullptr, "it's; ("},
        {"SELECT 1 AS `a``b'`", false, nullptr, "a`b'"},
    };
    for (const auto &p : przypadki) {
        if (p.serwera != serwer())
            continue;
        SCOPED_TRACE(p.sql);
        const QString sql = QString::fromUtf8(p.sql);
        const auto w = czytaj(sql);
        ASSERT_EQ(w.wiersze.size(), 1);
        if (p.wartosc) {
            const QVariant v = w.wiersze.at(0).value(0);
            EXPECT_EQ(v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray()) : v.toString(), QString::fromUtf8(p.wartosc));
        } else {
            EXPECT_EQ(w.kolumny.value(0), QString::fromUtf8(p.kolumna));
        }
        // Nothing of the literal is a word, a second statement or a nesting.
        QStringList slowa = sql::words(sql, odczyt.dialekt());
        slowa.removeAll(QStringLiteral("SELECT"));
        slowa.removeAll(QStringLiteral("AS"));
        slowa.removeAll(QStringLiteral("A"));
        slowa.removeAll(QStringLiteral("FROM"));
        slowa.removeAll(QStringLiteral("RDB$DATABASE"));
        slowa.removeAll(QStringLiteral("1"));
        EXPECT_EQ(slowa, QStringList());
        EXPECT_FALSE(sql::secondStatement(sql, odczyt.dialekt()));
        EXPECT_EQ(sql::nestingDepth(sql, odczyt.dialekt()), 0);
    }
}

// The rule's result query reads within the program's own transaction on
// SQLite, under an authorizer that lets it only read, with the same bounds;
// afterwards the program's connection writes again. On the server it reads
// as any statement of the connection does (what is committed).
TEST_F(Odczyt, WithinTheProgramsTransactionItOnlyReads)
{
    d().startTransaction();
    d().execute(QStringLiteral("INSERT INTO POZ (ID, KOD) VALUES (4, 'D')"));
    auto czytajWTransakcji = [&](const QString &sql, const PolaczenieDoOdczytu::Granice &g = {}) {
        return odczyt.czytajWTransakcji(d(), sql, {}, g);
    };
    EXPECT_EQ(czytajWTransakcji(QStringLiteral("SELECT COUNT(*) FROM POZ")).wiersze.value(0).value(0).toInt(), serwer() ? 3 : 4);
    for (const char *sql : {"DELETE FROM POZ", "UPDATE POZ SET NAZWA = 'x'", "SELECT ID FROM POZ; DELETE FROM POZ",
                            "WITH U AS (SELECT 1) DELETE FROM POZ"})
        if (!serwer() || QByteArray(sql).startsWith("WITH") == false)
            EXPECT_THROW(czytajWTransakcji(QString::fromLatin1(sql)), EZapisOdrzucony) << sql;
    if (!serwer())
        for (const char *sql : {"PRAGMA query_only = 1", "SAVEPOINT S", "COMMIT"})
            EXPECT_THROW(czytajWTransakcji(QString::fromLatin1(sql)), EZapisOdrzucony) << sql;
    const QString bezKonca = serwer() ? QStringLiteral("SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D")
                                      : QStringLiteral("WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C) SELECT COUNT(*) FROM C");
    EXPECT_THROW(czytajWTransakcji(bezKonca, {.termin = std::chrono::steady_clock::now() + std::chrono::milliseconds(300)}),
                 EPonadGranice);
    // The program's own connection writes on, in its transaction.
    d().execute(QStringLiteral("INSERT INTO POZ (ID, KOD) VALUES (5, 'E')"));
    d().commit();
    EXPECT_EQ(scalar(d(), QStringLiteral("SELECT COUNT(*) FROM POZ")).toInt(), 5);
    d().execute(QStringLiteral("DELETE FROM POZ WHERE ID > 3"));
    EXPECT_EQ(scalar(d(), QStringLiteral("SELECT COUNT(*) FROM POZ")).toInt(), 3);
}

// What SQLite's parser refuses of a text by its own bounds is refused on
// both storages with the same words, before the storage sees it; a text
// within them runs on both.
TEST_F(Odczyt, TheBoundsOfSQLitesParserHoldOnBothStorages)
{
    const QString z = serwer() ? QStringLiteral(" FROM RDB$DATABASE") : QString();
    const struct {
        QString sql;
        const char *poczatek;   // of the refusal; nullptr: it runs
    } przypadki[] = {
        {QStringLiteral("SELECT ") + QString(200, u'(') + QStringLiteral("1") + QString(200, u')') + z, "Zapytanie jest zagnieżdżone zbyt głęboko"},
        {QStringLiteral("SELECT ") + QString(300, u'(') + QStringLiteral("1") + QString(300, u')') + z, "Zapytanie ma nawiasy zagnieżdżone"},
        {QStringLiteral("SELECT ") + QString(60, u'(') + QStringLiteral("1") + QString(60, u')') + z, nullptr},
        {QStringLiteral("SELECT COUNT(*) FROM POZ WHERE ") + QStringLiteral("NOT ").repeated(200) + QStringLiteral("1=1"),
         "Zapytanie jest zagnieżdżone zbyt głęboko"},
        {QStringLiteral("SELECT ") + QStringLiteral("CASE WHEN 1=1 THEN ").repeated(40) + QStringLiteral("1")
             + QStringLiteral(" END").repeated(40) + z,
         "Zapytanie jest zagnieżdżone zbyt głęboko"},
        {QStringLiteral("SELECT COUNT(*) FROM POZ WHERE 1=1") + QStringLiteral(" AND 1=1").repeated(1000), "Zapytanie ma wyrażenie głębsze"},
        {QStringLiteral("SELECT 1 AS X FROM POZ") + QStringLiteral(" UNION SELECT 1 FROM POZ").repeated(500), "Zapytanie łączy więcej niż 500"},
        {QStringLiteral("SELECT COUNT(*) FROM POZ") + QStringLiteral(", POZ").repeated(200), "Zapytanie ma w FROM więcej niż 200"},
        {QStringLiteral("SELECT COALESCE(") + QStringLiteral("1,").repeated(127) + QStringLiteral("1)") + z, "Zapytanie podaje funkcji więcej"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.sql.left(80).toStdString());
        if (!p.poczatek) {
            EXPECT_EQ(czytaj(p.sql).wiersze.size(), 1);
            continue;
        }
        try {
            czytaj(p.sql);
            ADD_FAILURE() << "ran";
        } catch (const EZapisOdrzucony &) {
            ADD_FAILURE() << "refused as a write";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(p.poczatek))) << e.message().toStdString();
        }
    }
}

// printf() and format() make what SQLite's own make, on the program's own
// connection and on the read-only one; a text longer than the connection
// may make is an error, never a NULL.
TEST_F(Odczyt, PrintfMakesSQLitesTextOrAnErrorNeverANull)
{
    if (serwer())
        GTEST_SKIP() << "SQLite's functions";
    const char *const wywolania[] = {
        "printf('%d|%5d|%-5d|%05d|%+d|%,d|%x|%X|%o|%#x|%u', 42, 42, 42, 42, 42, 1234567, 255, 255, 8, 255, -1)",
        "printf('%f|%.2f|%10.3e|%g|%G|%!.3f|%.0f', 3.14159, 2.675, 12345.678, 0.0001, 1e20, 1.5, 2.5)",
        "printf('%s|%.3s|%10s|%-10s|%!.2s|%z', 'Łódź', 'abcdef', 'x', 'y', 'żółć', 'z')",
        "printf('%q|%Q|%Q|%w', 'it''s', 'it''s', NULL, 'a\"b')",
        "printf('%c|%.3c|%5c|%.2c', 'ą', 'x', 'y', 'żz')",
        "printf('%*d|%-*d|%.*f|%*.*f', 6, 1, 6, 2, 2, 3.14159, 8, 3, 2.5)",
        "printf('%r|%r|%r|%%|%p', 1, 2, 23, 255)",
        "printf('a%Tb', 1)",
        "printf('%', 1)",
        "printf('')",
        "printf(NULL)",
        "printf('%s %s %d', 'tylko jeden')",
        "format('%d-%s', 7, 'siedem')",
        "printf('%.*c', 1000000, 'x') = printf('%.*c', 1000000, 'x')",
        "length(printf('%.*c', 1000000, 'ź'))",
    };
    for (const char *w : wywolania) {
        const QString sql = QStringLiteral("SELECT ") + QString::fromUtf8(w);
        QString blad;
        const QStringList samoSqlite = testing_support::zwyklySqlite(tdb.settings().path, sql, &blad);
        ASSERT_EQ(blad, QString()) << w;
        const QVariant wlasne = scalar(d(), sql);
        const auto odczytane = czytaj(sql);
        EXPECT_EQ(testing_support::tekst(wlasne), samoSqlite.value(0)) << w;
        EXPECT_EQ(testing_support::tekst(odczytane.wiersze.value(0).value(0)), samoSqlite.value(0)) << w;
    }
    for (const char *w : {"printf('%.*c', 900000000, 'x')", "format('%2000000000d', 1)", "printf('%0,900000000d', 1)",
                          "printf('%.*f', 800000000, 1.0)", "printf('%900000000s|%s', 'a', 'b')",
                          "printf('%.*c%.*c', 400000, 'x', 400000, 'y')"}) {
        SCOPED_TRACE(w);
        EXPECT_THROW(czytaj(QStringLiteral("SELECT ") + QString::fromUtf8(w), {}, {.pamiec = 1024 * 1024}), EPonadGranice);
        // Its own error on the program's connection as well.
        if (QByteArray(w).contains("400000"))
            continue;
        EXPECT_THROW(scalar(d(), QStringLiteral("SELECT ") + QString::fromUtf8(w)), EDatabaseError);
    }
}
