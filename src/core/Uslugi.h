#pragma once
// Services that the core calls in subsystems above it (database upgrade,
// administration). The subsystem that provides a service registers it at
// program start (see src/app); until then the slot is empty and the caller
// treats the service as absent.
#include <QString>
#include <functional>

class QWidget;

namespace db {
class Database;
} // namespace db

namespace Uslugi {

// ---- database creation and upgrade -------------------------------------------------
// First upgrade pass, run at every start right before the main ladder; leaves
// `wersja` at the version reached. A failing step ends the program through the
// fatal stop.
inline std::function<void(QString &wersja)> UpgradeDATAInterbase;
// Main upgrade ladder: every step whose threshold lies above `wersja`, then the
// record of the program's version and the repairs that run at every start.
inline std::function<void(QString &wersja)> UpgradeDATA;
// Builds the pre-built database in a local data file when it does not exist
// yet; true when the file exists afterwards.
inline std::function<bool(const QString &plikBazy)> UtworzBazeLokalnaGdyBrak;
// Plan rows tied to collective statements (type code, PODTYP): true for a type
// not beginning with "RB3", else whether the plan row's IVAL4 is not above 0.
inline std::function<bool(const QString &typ, int podtyp)> PlanPozaZbiorowka;

// ---- administration ------------------------------------------------------------------
// The first-run wizard; true when finished, false when cancelled.
inline std::function<bool()> PierwszeUruchomienie;
// The new-period wizard (pierwszyOkres: the first period of a new database);
// true when confirmed.
inline std::function<bool(bool pierwszyOkres)> OtworzNowyOkres;
// The system-parameters dialog on the given tab.
inline std::function<void(int zakladka)> PokazParametry;
// Copies unit-group memberships into a period (ROK, OKRES, OKRES2).
inline std::function<void(const QString &rok, const QString &okres, int okres2)> PrzepiszGrupyDoOkresu;

// ---- the work of opening a reporting period (report framework, planned reports) ------
// Each runs on `baza` inside the transaction that opening the period holds
// open there, and raises on a failure (the whole opening is then undone).
//
// Registers a unit's report of a period (CZAST 0, OKRES2 0) when it is not
// registered yet: a working version (-1) in the registry. PODTYP -1 lets the
// plan decide (0 for a type not kept in a plan). The new IDSPRAW; 0 when the
// report was registered already or the unit does not report the type then.
inline std::function<int(db::Database &baza, const QString &typSpr, int idJst, int podtyp, const QString &okres,
                         const QString &rok, int idJb)>
    ZarejestrujSprawozdanie;
// Rebuilds a unit's list of planned reports (Rb-3x and others) of a period
// from the earlier periods. Unset: the option is not offered.
inline std::function<void(db::Database &baza, int idJst, int idJb, int okres2, const QString &okres,
                          const QString &rok)>
    OdtworzWykazSprawozdan;
// Copies the financial plan of a unit's report from the previous period.
// Unset: the option is not offered.
inline std::function<void(db::Database &baza, int idJst, int idJb, int czast, int podtyp, const QString &typSpr,
                          int okres2, const QString &okres, const QString &rok)>
    PrzepiszPlan;
// The list of planned reports of the session period, shown modally.
// Unset: the option is not offered.
inline std::function<void()> PokazWykazSprawozdan;

// ---- users, login and the main window ------------------------------------------------
// The login dialog at the end of the start: true when the user confirmed it
// (even when the login then failed: the program goes on logged out), false
// when the dialog was cancelled (the program stops).
// Without it the start logs that no login dialog is installed and goes on.
inline std::function<bool()> PytajUzytkownika;

// The user's choice in the warning that this computer's data folder differs
// from the one the database records.
enum class WyborPolozeniaBazy {
    ZakonczProgram,             // "Zakończ program"
    UstawJakWBazie,             // "Ustaw jak w bazie danych"
    UstawWBazieJakWKomputerze,  // "Ustaw w bazie jak w komputerze"
    Zamknieto,                  // the dialog was closed otherwise: nothing changes
};
// The data-folder warning dialog (folder recorded in the database, this
// computer's folder). Without it the start asks with a plain message box.
inline std::function<WyborPolozeniaBazy(const QString &folderBazy, const QString &folderKomputera)>
    OstrzezenieOPolozeniuBazy;

// Creates the main window once the start has succeeded; the program shows it,
// owns it and runs its message loop. Without it a bare window stands in.
inline std::function<QWidget *()> UtworzOknoGlowne;

} // namespace Uslugi
