#pragma once
// A horizontal band of a template page: its kind decides where and how often
// it prints; data bands repeat over the rows of a named data set.
#include "platform/print/ObiektSzablonu.h"

#include <QStringList>
#include <QVector>

namespace druk {

struct PasmoSzablonu {
    enum class Rodzaj {
        NaglowekStrony,  // top of every printed page
        Tytul,           // once, before everything else of the template page
        NaglowekTabeli,  // before the first data band; again on each page when `powtarzaj`
        Dane,            // once per row of `zbior` (or its current row only)
        Podsumowanie,    // once, after the data bands
        StopkaStrony     // bottom of every printed page
    };

    Rodzaj rodzaj = Rodzaj::Dane;
    double wysokosc = 5;       // mm
    QString zbior;             // data bands: the data set
    QString master;            // detail bands: the master band's data set
    QStringList klucz;         // detail bands: columns equal in master and detail rows
    bool biezacyRekord = false;// data bands: only the current row
    bool powtarzaj = false;    // table headers: on every page
    QString warunek;           // expression; the band prints only when it is true
    QVector<ObiektSzablonu> obiekty;
};

} // namespace druk
