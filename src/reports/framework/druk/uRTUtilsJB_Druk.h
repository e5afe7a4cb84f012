#pragma once
// The report's names and the print variables every report template shares.
#include "reports/framework/druk/ZrodlaZmiennychWydruku.h"

#include <QString>
#include <QVariant>

namespace uRTUtilsJB {

// The symbol of a report type ("Rb-27S"), without the unit's name; empty for
// an unknown type. "WS" and "RB30" follow the 2010 layout of the session
// period (`wzor2010`).
QString SymbolSprawozdania(const QString &typ, bool wzor2010);
// The full statutory title of a report type; empty for an unknown type.
QString TytulSprawozdania(const QString &typ);
// krotka: the symbol, followed by " - " and the session unit's name when the
// unit list is open and the name is not empty; otherwise the full title.
void NazwaSprawozdania(const QString &typ, QString &wynik, bool krotka);
// The name of the unit chosen in the main window (empty: none chosen).
QString NazwaWybranejJednostki();
// The symbol a template prints as "symbol_spraw": a single blank for the
// types without one.
QString SymbolNaWydruk(const QString &typ);

// Answers a common print variable: sets `wartosc` and returns true for a
// known name, leaves it and returns false otherwise. The names of the
// layout and signature switches are matched trimmed and in upper case, the
// others exactly. An empty `typ` means the header's TYPSPR.
bool PodajZmiennaWydruku(const QString &nazwa, QVariant &wartosc, const QString &typ,
                         const ZrodlaZmiennychWydruku &zrodla);
bool PodajZmiennaWydruku(const QString &nazwa, QVariant &wartosc, const QString &typ = {});

} // namespace uRTUtilsJB
