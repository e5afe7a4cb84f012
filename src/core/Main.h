#pragma once
// The program-wide fatal stop and the program's identity.
//
// Every failure on the road of the program's start ends in ZatrzymajProgram:
// one warning box with the message and " Program zakończy teraz pracę!", the
// stop flag, and the silent abort (EAbort) that unwinds to the start, which
// then never enters the message loop. Once stopped, any further stop shows
// nothing more but still aborts: no caller ever goes on after a fatal stop.
#include <QString>
#include <functional>

namespace Main {

// Names of the program.
inline QString TytulAplikacji() { return QStringLiteral("Orvena - Sprawozdania Jednostkowe"); }
inline QString TytulOknaGlownego() { return QStringLiteral("Budżet Orvena - sprawozdania jednostkowe"); }
// The single-instance key (with the user's name added) of the main window.
inline QString KlasaOknaGlownego() { return QStringLiteral("Welmora Orvena"); }
// The program's version. The newest database layout it works with is
// WersjaBazy() (core/schema/WersjaBazy.h), derived from the schema catalogue.
inline QString WersjaProgramu() { return QStringLiteral("3.11.1"); }

// The stop flag: set by the first fatal stop of the run.
bool ProgramZatrzymany();
// Clears the stop flag and the version-gate flag (the start of the start-up).
void WyczyscZatrzymanie();
// The version gate sets this right before it stops the program: the stop
// then offers to open the update page.
bool BladWersjiBazy();
void UstawBladWersjiBazy(bool blad);

// The fatal stop. The first call shows the message (see above; after the
// version gate the box asks "Czy chcesz sprawdzic dostepne aktualizacje?" and
// Yes opens PathActuHTTP), sets the stop flag and closes the main window, if
// any; every call ends by raising EAbort.
[[noreturn]] void ZatrzymajProgram(const QString &komunikat);

// How the update page is opened (tests replace it; nullptr: the desktop's browser).
void UstawOtwieranieStrony(std::function<void(const QString &adres)> otworz);

} // namespace Main
