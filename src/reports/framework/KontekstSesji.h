#pragma once
// What the report data modules need from the program's session: the two
// databases, the session record's period and unit, and the user's rights.
// The session fills one instance and registers it (UstawKontekstSesji); it
// keeps it current as the user changes the period or the unit, and the report
// modules read it at every call, never copying it. Tests build their own.
//
// The storage kind is the databases' own (db::Database::isServer).
#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Database;
class DataSet;
} // namespace db

struct KontekstSesji {
    // "DBi_JB": report headers, registry, rows and everything they write.
    // "DB_JB": the dictionaries (sections, chapters, paragraphs, budget parts).
    // Null: the database of that name (db::Database::byName).
    db::Database *DBi_JB = nullptr;
    db::Database *DB_JB = nullptr;

    // The session period: two-digit year, period code, month selector, first
    // and last day.
    QString ROK;
    QString OKRES;
    int OKRES2 = 0;
    QDate DPOCZ;
    QDate DKON;

    // The unit selected in the unit list (the current unit) and its JST, and
    // the JST kind of the session (the default paragraph pattern).
    int ID_JB = 0;
    int ID_JST = 0;
    QString TYPJST;

    // The configuration switch that prints the signatories.
    bool DrukujPodpisy = false;

    // The user's rights: a right of a group ("Uprawnienia", "Modyfikacja"),
    // and whether the user may work on a unit. Unset: refused.
    std::function<bool(const QString &grupa, const QString &opcja)> MaUprawnienie;
    std::function<bool(int idJb)> MaDostepDoJB;

    // The session's guard of generator-filled keys, handed every table the
    // module opens (on the server it makes the key read-only). Unset: none.
    std::function<void(db::DataSet &)> ZablokujPoleGeneratora;

    db::Database *bazaSprawozdan() const;   // DBi_JB
    db::Database *bazaSlownikow() const;    // DB_JB
};

// The registered context (the session's); an empty one when none is.
const KontekstSesji &KontekstSesjiBiezacy();
// Registers the session's context (nullptr: none). The object must outlive
// its registration.
void UstawKontekstSesji(const KontekstSesji *kontekst);
