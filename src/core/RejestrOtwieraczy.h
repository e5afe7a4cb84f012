#pragma once
// The openers of report families and tools that the main window's launchers
// call. Each subsystem registers its openers under their names (the names the
// launcher table uses, "InpD2JB.OtworzSprawozdanie") when it is built into the
// program; a launcher whose opener is not registered stays disabled with the
// tooltip TekstNiedostepnej.
#include <QString>
#include <QStringList>
#include <functional>

// What an opener is called with. Each opener reads the fields its
// conventions name; the main window fills them as the launcher table says.
struct ArgumentyOtwarcia {
    bool zBufora = false;     // from-buffer flag (the main window: always false)
    int idBufora = 0;         // buffer identifier
    int czastkowe = -1;       // partial-report identifier (-1: the opener asks)
    int podtyp = 0;           // subtype PODTYP of a plan report
    int idSpraw = 0;          // one report's IDSPRAW (the signature window)
    QString typ;              // type code ("BILJ", "BILL", "BILJ" for the positions editor)
    QStringList typy;         // report types chosen (the error recount)
};

namespace RejestrOtwieraczy {

using Otwieracz = std::function<void(const ArgumentyOtwarcia &)>;

inline const QString TekstNiedostepnej = QStringLiteral("Funkcja niedostępna w tej wersji programu.");

// Registers (or replaces) an opener. `dostepny`, when given, is asked each
// time whether the opener can run now (an opener that forwards to a service
// the program may not have, or starts an outside program that may not be
// installed); `brak`, when given, says what is missing then.
void Zarejestruj(const QString &nazwa, Otwieracz otwieracz, std::function<bool()> dostepny = {},
                 std::function<QString()> brak = {});
void Wyrejestruj(const QString &nazwa);
// Forgets every opener (tests).
void WyczyscWszystkie();

// The opener is registered and available now.
bool Jest(const QString &nazwa);
// Why the opener cannot run now: what its registration says is missing,
// else TekstNiedostepnej.
QString PowodNiedostepnosci(const QString &nazwa);
// Runs the opener; an opener that is not available tells the user
// PowodNiedostepnosci and does nothing. An opener still running (its window
// open) is not run again: the window open on top comes to the front.
// Failures of the opener reach the caller.
void Otworz(const QString &nazwa, const ArgumentyOtwarcia &argumenty = {});

} // namespace RejestrOtwieraczy
