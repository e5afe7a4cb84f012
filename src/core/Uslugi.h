#pragma once
// Services that the core calls in subsystems above it (database upgrade,
// administration). The subsystem that provides a service registers it at
// program start (see src/app); until then the slot is empty and the caller
// treats the service as absent.
#include <QString>
#include <functional>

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

} // namespace Uslugi
