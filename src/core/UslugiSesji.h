#pragma once
// What the database session (dmMainJB) needs from the subsystems above the
// core: the first-run wizard and the installation's data, building the local
// database, and the work of opening a reporting period that the
// administration, the report framework and the planned reports do. The
// program fills it at start (uslugi().daj<UslugiSesji>()); an unset member is
// a service the program does not have, and the session leaves out what needs it.
#include "core/OkresSprawozdawczy.h"

#include <QString>
#include <functional>

namespace db {
class Database;
} // namespace db

struct UslugiSesji {
    // The first-run wizard; true when finished, false when cancelled.
    std::function<bool()> PierwszeUruchomienie;
    // The installation's system parameters (the JST's REGON and address), as
    // the first-run wizard opens them before anyone has logged in: a start
    // asks for them again while they were never stored.
    std::function<void()> DaneInstalacji;
    // Builds the pre-built database in a local data file when it does not
    // exist yet; true when the file exists afterwards.
    std::function<bool(const QString &plikBazy)> UtworzBazeLokalnaGdyBrak;

    // ---- the work of opening a reporting period ----------------------------------------
    // Each runs inside the transaction that opening the period holds open on
    // the session's database (on `baza` where it is given) and raises on a
    // failure (the whole opening is then undone).
    //
    // Copies unit-group memberships into a period.
    std::function<void(const OkresSprawozdawczy &okres)> PrzepiszGrupyDoOkresu;
    // Registers a unit's report of a period (the key's CZAST 0, OKRES2 0) when
    // it is not registered yet: a working version (-1) in the registry. PODTYP
    // -1 lets the plan decide (0 for a type not kept in a plan). The new
    // IDSPRAW; 0 when the report was registered already or the unit does not
    // report the type then. Unset: no report is registered.
    std::function<int(db::Database &baza, const KluczSprawozdania &klucz)> ZarejestrujSprawozdanie;
    // Rebuilds a unit's list of planned reports (Rb-3x and others) of a period
    // from the earlier periods. Unset: the option is not offered.
    std::function<void(db::Database &baza, int idJst, int idJb, const OkresSprawozdawczy &okres)> OdtworzWykazSprawozdan;
    // Copies the financial plan of a unit's report (the key) from the
    // previous period. Unset: the option is not offered.
    std::function<void(db::Database &baza, const KluczSprawozdania &klucz)> PrzepiszPlan;

    // ---- the chosen unit ------------------------------------------------------------------
    // Called after every change of the unit chosen in the session's unit list
    // (the session record written); the planned-report list, while open,
    // shows or hides its group generation. Unset: nothing to do.
    std::function<void()> PoZmianieJednostki;
};
