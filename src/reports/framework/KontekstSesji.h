#pragma once
// What the report data modules need from the program's session: the two
// databases, the session record's period and unit, and the user's rights.
// A module given no context reads the session module's one at every call
// (KontekstSesjiProgramu), so it follows the user's changes of the period or
// the unit; tests and the period opening pass their own, which the module
// reads at every call too, never copying it.
//
// The storage kind is the databases' own (db::Database::isServer).
#include "core/Konfiguracja.h"
#include "core/OkresSprawozdawczy.h"

#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Database;
class DataSet;
} // namespace db

class TdtmMainJB;

struct KontekstSesji {
    // "DBi_JB": report headers, registry, rows and everything they write.
    // "DB_JB": the dictionaries (sections, chapters, paragraphs, budget parts).
    db::Database *DBi_JB = nullptr;
    db::Database *DB_JB = nullptr;

    // The session period: two-digit year, period code, month selector, first
    // and last day.
    QString ROK;
    QString OKRES;
    int OKRES2 = 0;
    QDate DPOCZ;
    QDate DKON;
    OkresSprawozdawczy okres() const { return OkresSprawozdawczy(Rok{ROK}, KodOkresu{OKRES}, OKRES2); }

    // The unit selected in the unit list (the current unit) and its JST, and
    // the JST kind of the session (the default paragraph pattern).
    int ID_JB = 0;
    int ID_JST = 0;
    QString TYPJST;

    // The configuration switch that prints the signatories.
    bool DrukujPodpisy = false;

    // The configuration the session runs with: folders, switches, the INI
    // file. The program's one unless a caller points it at its own.
    TKonfiguracja *Ustawienia = &Konfiguracja();

    // The program's session module as it stands at the call: the session
    // record (MemMain), the unit list (rxqrJBObs), the period lists and the
    // lists it rebuilds. Unset or answering nullptr: no session open.
    std::function<TdtmMainJB *()> ModulGlowny;
    TdtmMainJB *Glowny() const { return ModulGlowny ? ModulGlowny() : nullptr; }

    // The user's rights: a right of a group ("Uprawnienia", "Modyfikacja"),
    // and whether the user may work on a unit. Unset: refused.
    std::function<bool(const QString &grupa, const QString &opcja)> MaUprawnienie;
    std::function<bool(int idJb)> MaDostepDoJB;

    // What the report session asks of the program: whether the text is the
    // user's own password (unset: refused), whether an empty report of the
    // type is still sent (unset: not), whether partial reports are switched
    // on, and whether the paragraph-group rules apply to expenditure reports
    // (unset: not).
    std::function<bool(const QString &tekst)> ZgodneHaslo;
    std::function<bool(const QString &typ)> PrzekazujPuste;
    bool Czastkowe = false;
    std::function<bool()> GrupowanieOd2019;

    // The session's guard of generator-filled keys, handed every table the
    // module opens (on the server it makes the key read-only). Unset: none.
    std::function<void(db::DataSet &)> ZablokujPoleGeneratora;

    // The type TYP_JB of the current unit in the session period (its JBOBS
    // row), trimmed; empty without a database or a row. "G": a unit group.
    QString TypJednostki() const;
    bool JednostkaGrupowa() const { return TypJednostki() == QLatin1String("G"); }
};

// The context of the program's session module (dmMainJB::dtmMainJB()) as it
// stands now: its DB_JB and DBi_JB, the session record's ROK, OKRES, Okres2,
// DPOCZ, DKON, ID_JB, ID_JST and TYPJST, the configuration's DrukujPodpisy,
// the current user's rights (core/Users.h), the session's key guard and the
// session module itself (read at every call of ModulGlowny). With no session
// module: no databases and an empty period, the rights refused.
KontekstSesji KontekstSesjiProgramu();
