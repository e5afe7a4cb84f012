#pragma once
// A connection of its own for statements that come from outside the program
// (the rule scripts' own queries) and may read but never write:
//  - SQLite: the file opened read-only, with query_only set and an
//    authorizer that lets a statement read tables and call functions and
//    nothing else (no write, no ATTACH, no PRAGMA, no transaction control);
//  - server: an attachment of its own, each statement in a read-only
//    read-committed transaction of its own, and only a statement the server
//    calls a SELECT (no SELECT ... WITH LOCK, no EXECUTE BLOCK).
// Either way no generator is moved (GEN_ID, NEXT VALUE FOR are refused).
//
// On the server no stored procedure, function or package may be named, nor
// a view built on one of them or on a generator: none of those is held by
// the read-only transaction.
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
// and NajglebszeNawiasy levels of parentheses on both storages, and the
// server's statement runs on a thread of its own with a stack of
// StosSerwera bytes: the deepest text measured took some 420 bytes of stack
// a character (a chain of "||1"), 7 MB at the longest text, and the texts
// of the longest length compiled in at most 1.3 s on a busy machine.
#include "platform/base/Errors.h"
#include "platform/db/Database.h"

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
    // would write, EPonadGranice when the deadline or the memory bound is
    // passed, EDatabaseError when the text is too long or too deep,
    // EDBEngineError for the storage's other refusals (a syntax error, an
    // unknown table...).
    Wynik czytaj(const QString &sql, const std::function<QVariant(const QString &)> &wartosc, const Granice &granice);

    // The checks czytaj makes before a statement goes to the storage, for a
    // text from outside that the program runs on a connection of its own
    // (the rule scripts' result query, in the verification's transaction):
    // throws as czytaj for a text too long (over `najdluzszy` characters) or
    // too deep, or one that names a generator or, on the server, an object
    // that may change something. The text's statement type is the caller's
    // to check.
    void sprawdz(const QString &sql, qsizetype najdluzszy = NajdluzszyTekst);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace db
