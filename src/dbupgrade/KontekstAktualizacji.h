#pragma once
// What the database upgrade needs of the session, handed in by the caller so
// that the upgrade works (and is tested) without the session module: the two
// logical databases, the installation's kind and a few services.
#include "platform/db/Schema.h"

#include <functional>
#include <optional>

namespace db { class Database; }

struct TKontekstAktualizacji {
    // The main connection; required. Its storage decides the database kind:
    // the server database (Firebird) or the local one (SQLite, where the old
    // program kept Paradox tables).
    db::Database *DB_JB = nullptr;
    // The second connection; may be absent.
    db::Database *DBi_JB = nullptr;
    // The sibling program Delvano shares the database and the configuration
    // (INI switch "MarvesaZJB" = "Tak").
    bool WspolnaInstalacja = false;
    // The JST of the session (the installation's JST); 0: read from PARAMS.
    int IdJst = 0;
    // Disconnects and connects DBi_JB again at the end of the upgrade (the
    // session knows its parameters); empty: DBi_JB, when open, is closed and
    // opened with its own settings.
    std::function<void()> PolaczPonownieDBi;
    // The schema catalogue whose layout the local storage follows; nullptr:
    // the program's catalogue.
    const db::schema::Catalogue *Katalog = nullptr;
    // The rows the position dictionary is reloaded from; empty: the rows
    // shipped with the program.
    std::function<std::optional<db::schema::CsvData>()> ZrodloS_SPRPOZ;
    // The seed rows of a table that the repairs give a table they make or
    // find empty; empty: the rows shipped with the program (the pre-built
    // database's).
    std::function<std::optional<db::schema::CsvData>(const QString &tabela)> DaneStartowe;

    // Rebuilds the unit lists of every period (the unit-groups module); empty:
    // the lists stay as they are until the groups are next edited.
    std::function<void()> OdswiezJednostkiWOkresach;

    bool Serwer() const;
    const db::schema::Catalogue &KatalogBazy() const;
    std::optional<db::schema::CsvData> DaneStartoweTabeli(const QString &tabela) const;
};
