#pragma once
// What the report session needs from the units above the framework, read
// through uslugi().daj<UslugiSesjiSprawozdan>() (platform/base/Uslugi.h):
// the report families' module pairs and the print module. An unset member is
// an absent service: a type whose family is not registered acquires nothing
// (the session then works with the current report module), and without a
// print module the session opens and closes none.
#include "core/OkresSprawozdawczy.h"

#include <QString>
#include <functional>
#include <map>

class TdtmDrukJB;

// One family's part in a session.
struct RodzinaSesji {
    // Creates (or reuses) the family's module and makes it the current
    // report module; shows its own failure message and answers false.
    std::function<bool(const QString &typ)> Pobierz;
    // Gives the module back (unset: it stays until the program ends).
    std::function<bool()> Zwolnij;
    // Fills a newly begun report with the fixed list of positions of its
    // form (unset: the family has none). `klucz`: the session's unit and
    // period with the report's type; IDSPRAW the new version's.
    std::function<void(const QString &typ, const KluczSprawozdania &klucz, int IDSPRAW)> UtworzPozycje;
};

// The part of a family whose module is a counted pair (ModulSprawozdan<T>): the
// pair acquired and released, no fixed positions.
template <class Para>
RodzinaSesji RodzinaPary()
{
    return RodzinaSesji{.Pobierz = [](const QString &) { return Para::Acquire(); },
                        .Zwolnij = [] { return Para::Release(); }, .UtworzPozycje = {}};
}

struct UslugiSesjiSprawozdan {
    // The families by the name their types' declarations give
    // (OpisTypuSprawozdania::rodzina, read by uRTUtilsJB::RodzinaTypu: "DW",
    // "N21", "ZN2", "ZN", "PRB", "NWS", "PU", "RbST", "WS", "UNZ").
    std::map<QString, RodzinaSesji> Rodziny;
    // The print module of the session: created (in buffer mode with the
    // buffer's identifier when `bufor`), freed. False: its own message was shown.
    std::function<bool(bool bufor, int bufId)> UtworzModulDruku;
    std::function<bool()> ZwolnijModulDruku;
    // The print module while it exists (nullptr: none).
    std::function<TdtmDrukJB *()> ModulDruku;
};
