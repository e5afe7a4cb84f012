#pragma once
// The calculation wait window: a small stay-on-top window that tells the user
// to wait for long checks and recalculations. Requests stack: each one shows
// its message, and closing the latest shows the message of the one below it;
// the window hides when the last request closes.
#include <QString>
#include <functional>

namespace fmCzekajObliczenia {

// Opens a wait request with its message and shows the window; false on failure.
bool CzekajPokaz(const QString &komunikat);
// Closes the latest request; false when none is open.
bool CzekajUkryj();
// One wait request for the scope that makes it: opened with its message,
// closed when the scope ends, however it ends.
class Czekanie {
public:
    explicit Czekanie(const QString &komunikat);
    ~Czekanie();
    Czekanie(const Czekanie &) = delete;
    Czekanie &operator=(const Czekanie &) = delete;

private:
    bool m_otwarte;
};

// Repaints the window (and processes pending events when asked).
void CzekajOdswiez(bool przetwarzajZdarzenia);
// Frees the window.
void CzekajZwolnij();

// The window's side of the routines above, filled by the window
// (core/ui/OknoCzekajObliczenia.h) in a program that has windows; while it is
// empty (a process without windows) no request opens and nothing is shown.
struct Okno {
    std::function<bool(const QString &komunikat)> pokaz;
    std::function<bool()> ukryj;
    std::function<void(bool przetwarzajZdarzenia)> odswiez;
    std::function<void()> zwolnij;
};
void UstawOkno(Okno okno);

} // namespace fmCzekajObliczenia
