#pragma once
// A connection of its own for statements that come from outside the program
// (the rule scripts' own queries) and may read but never write; the storage
// itself holds them to that:
//  - SQLite: the file opened read-only, with query_only set and an
//    authorizer that lets a statement read tables and call functions and
//    nothing else (no write, no ATTACH, no PRAGMA, no transaction control);
//  - Firebird (a server or the embedded one): an attachment as the
//    database's reader (uzytkownikOdczytu: a user whose only rights are
//    SELECT on the program's tables, the users' table USER_ left out, so
//    that no generator, procedure, function, package or view can be used
//    through it, nor a write), each statement in a read-only read-committed
//    transaction of its own, and only a statement the server calls a SELECT
//    (no SELECT ... WITH LOCK, no EXECUTE BLOCK). Nothing else reads for a
//    rule: where the reader cannot be had (the server refuses its login, it
//    holds any other right or a role, everyone (PUBLIC) holds a right to
//    change something or to read a view, it may read USER_...) no statement
//    is run, EBrakCzytelnika says why and names the administrator's command
//    that mends it (orvena-jb-baza).
// On both storages the users' table USER_ (the program's users and their
// password hashes) is not for these statements to read (ETabelaUzytkownikow).
//
// It sees what is committed, not the open transaction of the program's own
// connections. One statement per call, its ":NAME" parameters bound by
// value; the rows are read whole, within a deadline (the running statement
// is interrupted when it comes) and a bound of the memory the statement
// takes in the program: the storage's own work (SQLite's) and the rows as
// they are held, each value counted before it is copied, so that a value or
// a result over the bound is refused without being made.
//
// The embedded server compiles a statement in the program's process, on the
// stack of the thread that asks, and its compile cannot be interrupted: a
// text of many thousands of operators one inside another took the stack
// (about 190,000 characters on a stack of 8 MB) and thousands of nested
// parentheses took minutes. So a text is held to NajdluzszyTekst characters
// and NajglebszeNawiasy levels of parentheses on both storages (counted as
// the storage's own lexer reads the text, its literals and comments left
// out), and the server's statement runs on a thread of its own with a stack
// of StosSerwera bytes: the deepest text measured took some 420 bytes of
// stack a character (a chain of "||1"), 7 MB at the longest text, and the
// texts of the longest length compiled in at most 1.3 s on a busy machine.
//
// What SQLite's parser refuses of a text by its own bounds (a stack of its
// parser that some 90 parentheses, 30 CASE or 18 subqueries one inside
// another fill, an expression deeper than 1000 levels, 500 SELECTs joined,
// 200 tables in a FROM, 127 arguments of a function) is refused on both
// storages alike: every text is first parsed by SQLite on a database of its
// own, so that a text both storages can run runs on both or on neither.
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Params.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <functional>
#include <memory>

namespace db {

// A statement refused because it would change something (or is not one
// SELECT): nothing was run.
class EZapisOdrzucony : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
    QString className() const override { return QStringLiteral("EZapisOdrzucony"); }
};

// A statement that reads the users' table USER_: nothing was run.
class ETabelaUzytkownikow : public EZapisOdrzucony {
public:
    using EZapisOdrzucony::EZapisOdrzucony;
    QString className() const override { return QStringLiteral("ETabelaUzytkownikow"); }
};

// A statement not run because the database's reader cannot be had (the
// message says why and how the administrator mends it): nothing was run.
class EBrakCzytelnika : public EZapisOdrzucony {
public:
    using EZapisOdrzucony::EZapisOdrzucony;
    QString className() const override { return QStringLiteral("EBrakCzytelnika"); }
};

// A statement stopped by its deadline or its bound of memory.
class EPonadGranice : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
    QString className() const override { return QStringLiteral("EPonadGranice"); }
};

class PolaczenieDoOdczytu {
public:
    // The settings of the database to read (ConnectionSettings of
    // db::Database); connects at the first statement.
    explicit PolaczenieDoOdczytu(const ConnectionSettings &ustawienia);
    ~PolaczenieDoOdczytu();
    PolaczenieDoOdczytu(const PolaczenieDoOdczytu &) = delete;
    PolaczenieDoOdczytu &operator=(const PolaczenieDoOdczytu &) = delete;

    const ConnectionSettings &ustawienia() const;

    struct Granice {
        // When the statement is interrupted (steady clock); none: max().
        std::chrono::steady_clock::time_point termin = std::chrono::steady_clock::time_point::max();
        // Bytes the statement may take in the program; 0: no bound.
        qint64 pamiec = 0;
        // What the caller makes of every value read, counted with it: more
        // copies of its data and a place of its own (bytes).
        int kopieWartosci = 0;
        qint64 narzutWartosci = 0;
    };
    static constexpr qsizetype NajdluzszyTekst = 16384;
    static constexpr int NajglebszeNawiasy = 256;
    static constexpr unsigned StosSerwera = 64u * 1024 * 1024;
    struct Wynik {
        QStringList kolumny;          // the result's column names
        QList<QVariantList> wiersze;  // integers, doubles, texts, QDate, QTime, QDateTime, bytes; NULL invalid
    };

    // Runs one SELECT; `wartosc` gives each parameter's value by its name as
    // written (not given: NULL). Throws EZapisOdrzucony for a statement that
    // would write (ETabelaUzytkownikow for one that reads USER_,
    // EBrakCzytelnika where the reader cannot be had), EPonadGranice when the deadline or the memory bound is
    // passed, EDatabaseError when the text is too long or too deep,
    // EDBEngineError for the storage's other refusals (a syntax error, an
    // unknown table...).
    Wynik czytaj(const QString &sql, const std::function<QVariant(const QString &)> &wartosc, const Granice &granice);

    // The same for a statement that reads within the program's own
    // transaction on `wlasna` (the rule's result query, in the
    // verification's): on SQLite it runs on that database's own connection,
    // under an authorizer that lets it only read, with the same deadline and
    // bound; on the server on the reader's attachment, as czytaj.
    Wynik czytajWTransakcji(Database &wlasna, const QString &sql, const std::function<QVariant(const QString &)> &wartosc,
                            const Granice &granice);

    // The dialect the connection's storage reads a text by.
    sql::Dialect dialekt() const;

    // Firebird: whether the statements run as the database's reader, after
    // the first statement (they never run as anyone else).
    bool jakoCzytelnik() const;

    // The users' table, which no statement of this connection reads.
    static QString tabelaUzytkownikow() { return QStringLiteral("USER_"); }

    // The server's user that reads for the workstations' user `uzytkownik`
    // (its name and "_ODCZYT", cut to the server's 31 characters), with the
    // same password.
    static QString uzytkownikOdczytu(const QString &uzytkownik);
    // On Firebird, as its administrator: the reader `czytelnik` may read
    // every table of the database but USER_ and do nothing else (every other
    // right and role it held is taken back), and no one (PUBLIC) may change
    // the database's tables or read its views; returns what was taken back
    // from everyone, one line each. The server's user itself is the
    // administrator's to make (orvena-jb-baza).
    static QStringList nadajPrawaOdczytu(Database &baza, const QString &czytelnik);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace db
