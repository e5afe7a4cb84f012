#pragma once
// The simple wait window: "Proszę czekać...", an info line and one progress
// bar. At most one exists; the routines create, update and destroy it, and
// each does nothing when it is absent, so that long work can report progress
// without knowing whether the window is shown. Errors are ignored.
#include <QString>
#include <functional>

namespace PleaseWait {

// Show: hourglass; the window is created when absent (the bar set to the
// given range, step and position, on top of all windows when asked) and
// pending events are processed. Hide: the noted cursor back, the window
// destroyed, the signal sounded when asked.
void PleaseWaitPokaz(bool pokaz, int maksimum = 100, int minimum = 0, int krok = 1, int pozycja = 0,
                     bool sygnal = false, bool naWierzchu = false);
// Steps the bar by its step.
void PleaseWaitKrok(bool przetwarzajZdarzenia);
void PleaseWaitUstawMax(int maksimum, bool przetwarzajZdarzenia);
// Info line: one blank and the text.
void PleaseWaitInfo(const QString &tekst, bool przetwarzajZdarzenia);
// Position 0, repaint, process pending events.
void PleaseWaitZeruj();

// The wait window of one scope: the scope that shows it (or whose stages show
// it) hides it when it ends, however it ends (return, exception). A window
// already shown when the scope began belongs to the scope that showed it and
// is left open.
class Zakres {
public:
    // Shows nothing; the window a stage of the scope shows goes with the scope.
    Zakres();
    // Shows the window as PleaseWaitPokaz(true, ...) does.
    explicit Zakres(int maksimum, int minimum = 0, int krok = 1, int pozycja = 0, bool naWierzchu = false);
    ~Zakres();
    Zakres(const Zakres &) = delete;
    Zakres &operator=(const Zakres &) = delete;

private:
    bool m_bylo;
};

// The wait windows with two bars (core/ui/PleaseWait2.h) freed, without the signal.
void ZwolnijOknaPostepu();

// The window's side of the routines above, filled by the windows
// (core/ui/OknoPleaseWait.h) in a program that has them; while it is empty
// (a process without windows) the routines show nothing.
struct Okno {
    std::function<void(bool pokaz, int maksimum, int minimum, int krok, int pozycja, bool sygnal, bool naWierzchu)> pokaz;
    std::function<void(bool przetwarzajZdarzenia)> krok;
    std::function<void(int maksimum, bool przetwarzajZdarzenia)> ustawMax;
    std::function<void(const QString &tekst, bool przetwarzajZdarzenia)> info;
    std::function<void()> zeruj;
    std::function<bool()> otwarte;
    std::function<void()> zwolnijOknaPostepu;
};
void UstawOkno(Okno okno);

} // namespace PleaseWait
