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
// It sees what is committed, not the open transaction of the program's own
// connections. One statement per call, its ":NAME" parameters bound by
// value; the rows are read whole, within a deadline (the running statement
// is interrupted when it comes) and a bound of the memory the rows take.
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
        // Bytes the rows read may take; 0: no bound.
        qint64 pamiec = 0;
    };
    struct Wynik {
        QStringList kolumny;          // the result's column names
        QList<QVariantList> wiersze;  // integers, doubles, texts, QDate, QTime, QDateTime, bytes; NULL invalid
    };

    // Runs one SELECT; `wartosc` gives each parameter's value by its name as
    // written (not given: NULL). Throws EZapisOdrzucony for a statement that
    // would write, EDatabaseError with a Polish message when the deadline or
    // the memory bound is passed, EDBEngineError for the storage's other
    // refusals (a syntax error, an unknown table...).
    Wynik czytaj(const QString &sql, const std::function<QVariant(const QString &)> &wartosc, const Granice &granice);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace db
