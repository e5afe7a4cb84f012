#pragma once
// Building a complete database from the schema catalogue: tables, keys,
// indexes, generators and triggers, the seed rows, the database version
// record (CONF "WerPl" and "WerP") and the first administrator. PARAMS and
// OKRESD stay empty, so the first-run and new-period wizards run at the first
// start.
//
// The first administrator logs in as "ADMIN" with an empty password and
// holds every right; the password is set with "Zmiana hasła".
//
// A database of the program's version then gets, by the upgrade's own steps,
// everything the start of the program adds at every start (rules, template
// versions, dictionary rows), so that the first start changes nothing.
#include "platform/db/Database.h"
#include "platform/db/Schema.h"

#include <functional>
#include <memory>
#include <optional>

class QLockFile;

class BudowaBazy {
public:
    // Seed rows of a table, or nothing when the table has none.
    using DaneStartowe = std::function<std::optional<db::schema::CsvData>(const QString &tabela)>;

    // The program's catalogue and seed rows, layout of the program's database version.
    BudowaBazy();
    BudowaBazy(const db::schema::Catalogue &katalog, DaneStartowe dane);

    // The layout to build. An older version leaves out the tables, columns and
    // indexes newer than it and the seed rows that later upgrade steps write
    // (SchemaSeedAsOf), and is recorded as the database version (without a
    // date), so that a database "as of" that version can be upgraded in tests.
    void ustawWersje(const QString &wersja);
    const QString &wersja() const { return m_wersja; }

    // Builds everything on an open, empty database. SQLite: one transaction,
    // nothing is left after a failure. Firebird: the structure is committed
    // before the rows go in, so a failure leaves the empty tables behind; use
    // utworzBaze for a database that must not be left half-built.
    // Throws EAbstractError (database not empty), EConvertError (bad catalogue
    // or seed text), EDBEngineError.
    void zbuduj(db::Database &baza) const;

    // Creates a new database at s.path and builds it: a SQLite file, or a
    // Firebird database (embedded for a plain path, through the server for
    // "host:/path"). A local file is built under a temporary name and renamed
    // when complete; after a failure nothing is left at either name (a server
    // database is dropped). Refuses a path where a file exists. A local build
    // holds the lock file plikBlokady(path) while it works; another build of
    // the same file waits for it (up to czasOczekiwaniaMs()). The file is
    // readable by its owner only (PlikPoufny).
    void utworzBaze(const db::ConnectionSettings &s) const;

    // Local mode start-up: builds the SQLite database when the file is missing.
    // Returns true when it was built; false when it exists, also when another
    // start built it while this one waited for the lock.
    static bool utworzBazeLokalnaGdyBrak(const QString &plik);

    // The lock file of a local build, and how long a build waits for another.
    static QString plikBlokady(const QString &plik);
    static int &czasOczekiwaniaMs();

    static QString idAdministratora();      // "ADM"
    static QString loginAdministratora();   // "ADMIN"

private:
    // The lock of a local build, held while the object lives.
    class BlokadaBudowy {
    public:
        explicit BlokadaBudowy(const QString &plik);
        ~BlokadaBudowy();
        BlokadaBudowy(const BlokadaBudowy &) = delete;
        BlokadaBudowy &operator=(const BlokadaBudowy &) = delete;

    private:
        std::unique_ptr<QLockFile> m_blokada;
    };

    void utworzPlik(const db::ConnectionSettings &s) const;
    void utworzStrukture(db::Database &baza) const;
    void wczytajDane(db::Database &baza) const;
    void zapiszWersje(db::Database &baza) const;
    void utworzAdministratora(db::Database &baza) const;
    void uzgodnijGeneratory(db::Database &baza) const;
    void uzupelnijJakPoStarcie(db::Database &baza) const;

    db::schema::Catalogue m_katalog;
    DaneStartowe m_dane;
    QString m_wersja;
};
