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
#include <memory>

class TdtmDrukJB;
class TdtmSprawJB;

// A print module a session owns. The service that made it gives the way to
// free it (the module's type is complete only in the print unit).
using ModulDrukuSesji = std::unique_ptr<TdtmDrukJB, std::function<void(TdtmDrukJB *)>>;

// One family's part in a session.
struct RodzinaSesji {
    // Creates (or reuses) the family's module and makes it the current
    // report module; shows its own failure message and answers false.
    std::function<bool(const QString &typ)> Pobierz;
    // Gives the module back (unset: it stays until the program ends).
    std::function<bool()> Zwolnij;
    // Fills a newly begun report with the fixed list of positions of its
    // form (unset: the family has none). `modul`: the session's module (the
    // one Pobierz made current); `klucz`: the session's unit and period with
    // the report's type; IDSPRAW the new version's.
    std::function<void(TdtmSprawJB &modul, const QString &typ, const KluczSprawozdania &klucz, int IDSPRAW)>
        UtworzPozycje;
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
    // The print module of a session, made for it (in buffer mode with the
    // buffer's identifier when `bufor`) into `modul`; the session frees it
    // when it ends. False: refused, its own message was shown. True leaving
    // `modul` empty: the session has none.
    std::function<bool(bool bufor, int bufId, ModulDrukuSesji &modul)> UtworzModulDruku;
};
