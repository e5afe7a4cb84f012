#pragma once
// The thresholds of the two upgrade ladders and the repairs of every start,
// as data: one row per step, in the order the steps run. The engine
// (TAktualizacjaBazy) runs a row when the database's recorded version is
// older than the row's threshold (or always, for a row without a threshold),
// on the database kinds the row names, and treats its failure as the row says.
//
// A row whose step this version of the program does not carry has no routine.
// The engine refuses to start the upgrade of a database that would need such a
// row, before changing anything.
//
// A step answers false for a failure it handled itself and raises for any
// other; a step that must end the program calls TAktualizacjaBazy::
// ZatrzymajProgram (never the program's stop directly), so that no row's
// failure class swallows the stop.
#include <QList>
#include <QString>
#include <functional>

class TAktualizacjaBazy;

namespace aktualizacja {

// Database kinds a step runs on: the local storage (the old Paradox tables),
// the server, or both.
enum class Rodzaj : unsigned char { Lokalna = 1, Serwer = 2, Obie = 3 };

// What a failing step does to the ladder.
enum class Porazka : unsigned char {
    Ignorowana,          // swallowed; the ladder goes on
    Krytyczna,           // a false answer or an error: the fatal stop with the general message
    KomunikatKrytyczna,  // an error dialog with the row's message, then the fatal stop
    Raport,              // reported with the row's message; the ladder goes on
    RaportKrytyczna,     // reported with the row's message, then the fatal stop
    Otwarta,             // not caught: the error leaves the ladder, nothing is recorded
    WedlugKroku,         // the step reports its own failures; its answer is not tested; an error leaves the
                         // ladder, or, when the row has a message, is reported with it before the fatal stop
};

struct TKrok {
    QString prog;        // threshold version; empty: every start
    QString nazwa;       // the routine, or what the step does
    Rodzaj rodzaj = Rodzaj::Obie;
    Porazka porazka = Porazka::Ignorowana;
    QString komunikat;   // message of KomunikatKrytyczna, Raport, RaportKrytyczna
    QString napis;       // the wait window's caption while the step runs; empty: none
    std::function<bool(TAktualizacjaBazy &)> krok;   // empty: not carried by this version

    bool zbudowany() const { return bool(krok); }
    bool kazdyStart() const { return prog.isEmpty(); }
    bool naRodzaju(bool serwer) const
    {
        return (static_cast<unsigned char>(rodzaj) & (serwer ? 2u : 1u)) != 0;
    }
};

// What a guarded block inside a step does when it fails (raises or answers
// false): its message goes to the log with the step's name in any case.
enum class SkutekBloku : unsigned char {
    Krytyczny,   // an error dialog with the block's message, then the fatal stop with the general message
    Komunikat,   // an error dialog with the block's message; the step goes on
    Raport,      // reported with the block's message through the error reporter; the step goes on
};

// A failure provoked on purpose (the tests of the step texts): called with
// the message of each guarded block and of each step that has one, before
// its work; true makes that block or step fail as if its work had raised.
// An empty function (the default) provokes nothing.
void UstawAwarieProbna(std::function<bool(const QString &komunikat)> awaria);
bool AwariaProbna(const QString &komunikat);

// The first pass, run at every start before the main ladder.
const QList<TKrok> &KrokiPierwszegoPrzebiegu();
// The main ladder, up to and including the every-start rows after the last threshold.
const QList<TKrok> &KrokiDrabiny();
// The repairs run after the version is recorded.
const QList<TKrok> &NaprawyKazdegoStartu();

// The general message of a fatal stop of the upgrade.
QString KomunikatNiepowodzenia();
// The message of the restart stop after the oldest structures were added.
QString KomunikatRestartu();

} // namespace aktualizacja
