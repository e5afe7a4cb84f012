#pragma once
// One object of a template band: a text box (with [expression] parts) or a
// line, placed in millimetres relative to the band's top-left corner.
#include <QString>
#include <Qt>

namespace druk {

struct ObiektSzablonu {
    enum class Rodzaj { Tekst, Linia };
    // Which sides of the box get a frame line.
    enum Ramka : unsigned { BezRamki = 0, Lewa = 1, Gora = 2, Prawa = 4, Dol = 8, Cala = 15 };
    // How a value that is a number is written.
    enum class Format { Brak, Kwota, Kwota0, Procent, Data };

    Rodzaj rodzaj = Rodzaj::Tekst;
    QString nazwa;              // for look-up by name; may be empty
    double x = 0, y = 0, w = 0, h = 0;
    QString tekst;              // content with [expression] parts
    QString warunek;            // expression; the object prints only when it is true
    unsigned ramka = BezRamki;
    double gruboscLinii = 0.2;  // mm
    Qt::Alignment wyrownanie = Qt::AlignLeft | Qt::AlignVCenter;
    Format format = Format::Brak;
    double rozmiarCzcionki = 0; // pt; 0: the template's
    bool pogrubiony = false;
    bool kursywa = false;
    bool zawijaj = false;       // break long text into lines within the box
    bool tlo = false;           // light grey fill
};

} // namespace druk
