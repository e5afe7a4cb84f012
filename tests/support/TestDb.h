#pragma once
// Database fixtures: an empty database of the storage under test
// (ORVENA_TEST_ENGINE = "sqlite" (default) or "firebird", embedded).
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QTemporaryDir>
#include <functional>
#include <iosfwd>
#include <memory>

namespace testing_support {

db::Engine engineUnderTest();
QString engineName();

// A fresh, empty database in its own temporary folder, removed on destruction.
class TempDatabase {
public:
    explicit TempDatabase(const QString &name = QStringLiteral("DB_JB"));
    ~TempDatabase();
    db::Database &db() { return *m_db; }
    db::ConnectionSettings settings() const { return m_settings; }
    QString folder() const { return m_dir.path(); }
    // A second logical database on the same storage (DBi_JB).
    std::unique_ptr<db::Database> second(const QString &name = QStringLiteral("DBi_JB")) const;
    // The database becomes a copy of the file `plik` (of the same storage);
    // the connection is the same object, opened anew. No other connection
    // to the database may be open.
    void zastap(const QString &plik);

private:
    QTemporaryDir m_dir;
    db::ConnectionSettings m_settings;
    std::unique_ptr<db::Database> m_db;
};

// Source tree path (for data files used by tests).
QString sourceDir();

// ---- the pre-built database -------------------------------------------------------------------
// Settings of a database file of the storage under test (the server's
// administrator for Firebird) and the extension of such files.
db::ConnectionSettings ustawieniaPliku(const QString &plik);
QString rozszerzenieBazy();
// A copy of a database file, readable and writable by its owner.
bool kopiujPlikBazy(const QString &zrodlo, const QString &cel);
// The program's pre-built database of the storage under test, as a file to
// copy; `utworz` builds one where the settings say. A run of the suite
// builds it once for every test program (the tests "baza_wzorcowa.*" put it
// into the folder ORVENA_WZORZEC_DIR before the database tests start); a
// test program run by itself builds it once.
// On the server the database's reader may read its tables, as the
// administrator's command makes it (czytelnikBazy).
using TworzenieBazy = std::function<void(const db::ConnectionSettings &)>;
QString plikBazyWzorcowej(const TworzenieBazy &utworz);
// A server database made ready for the rule scripts' queries as
// orvena-jb-baza makes it: the reader of the tests' user (the embedded
// server takes any user name) may read every table of it. Nothing on SQLite.
void czytelnikBazy(const db::ConnectionSettings &s);

// A server database whose upgrade from the oldest version was killed while
// the server committed the CREATE TABLE of the step of 3.7.7: the table's
// number stayed taken by pages of a table never made. Kept with the tests
// as a file (tests/dbupgrade/bazy/zabita-aktualizacja-3.7.7.fdb.gz): only a
// real kill inside the engine's commit leaves this state. Unpacked into
// `folder`; the path of the database file.
QString bazaZabitejAktualizacji(const QString &folder);

// ---- reading and writing in checks -----------------------------------------------------------
// Every row of a query (positional "?" values), each as its column values
// converted to the column types (dates as QDate, text trimmed of the server's
// padding). A failing statement throws.
QList<QVariantList> wiersze(db::Database &d, const QString &sql, const QVariantList &wartosci = {});
// The first column of the first row; invalid when there is no row.
QVariant wartosc(db::Database &d, const QString &sql, const QVariantList &wartosci = {});
int liczba(db::Database &d, const QString &sql, const QVariantList &wartosci = {});
// A statement without rows; the rows it changed.
int wykonaj(db::Database &d, const QString &sql, const QVariantList &wartosci = {});
// The columns of a table in their order, upper case.
QStringList kolumny(db::Database &d, const QString &tabela);
// A value as a comparable text: "<null>" for NULL, dates ISO, server padding trimmed.
QString tekst(const QVariant &v);

// What a standard SQLite tool sees: `sql` run on the file through a bare
// connection of the SQLite library (none of the program's functions or its
// collation), each row's columns as text joined by '|'. On a failure the rows
// read so far and SQLite's message in `blad` (else `blad` is cleared).
QStringList zwyklySqlite(const QString &plik, const QString &sql, QString *blad);

} // namespace testing_support

// Texts in failure messages as texts, not as arrays of characters.
void PrintTo(const QString &s, std::ostream *os);
