#pragma once
// Paints a prepared printout: one page onto any painter (screen, image,
// printer, PDF), the whole printout into a PDF file or onto a printer.
#include "platform/print/PrzygotowanyWydruk.h"

#include <QRectF>
#include <utility>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace druk {

class RysowanieWydruku {
public:
    // Paints page `indeks` with the painter's device resolution; `skala`
    // enlarges it (1 = real size).
    static void rysujStrone(QPainter &p, const PrzygotowanyWydruk &w, int indeks, double skala = 1.0);
    // All pages into a PDF file; false when the file cannot be written.
    static bool zapiszPdf(const PrzygotowanyWydruk &w, const QString &plik);
    // All pages (or pages od..do, counted from 1) onto a printer.
    static bool drukuj(const PrzygotowanyWydruk &w, QPrinter &drukarka);

    // Measures, in mm from the paper's corner, as the painting lays a text
    // element out (its font, side indents, alignment and line breaking):
    // the room the text is given ...
    static QRectF miejsceNaTekst(const ElementWydruku &e);
    // ... the box its lines take (wider or taller than the room: it does not fit) ...
    static QRectF obszarTekstu(const ElementWydruku &e);
    // ... and the left and right edge of characters [od, od + ile) of a text of one line.
    static std::pair<double, double> polozenieZnakow(const ElementWydruku &e, int od, int ile);

    // The font size at which the element's text fits the room it is given:
    // its own size when it fits, else a smaller one, by tenths of a point,
    // with a little to spare (a text of one line is judged by its
    // characters' advances). The layout sizes numbers by it.
    static double rozmiarMieszczacy(const ElementWydruku &e);
    // The smallest size a number is read at on paper, pt.
    static constexpr double NajmniejszyCzytelny = 5.0;
    // Lays a number out in its box: at its own size when it fits; else at
    // the size it fits on one line, as long as that is readable (or not
    // smaller than its own); else on two lines of the box, broken at the
    // space between digit groups that gives it the largest size, as a hand
    // fills a narrow box of a form (when two lines give it more room).
    static void rozmiescLiczbe(ElementWydruku &e);
    // The text as it is painted: a number given two lines broken there.
    static QString tekstRysowany(const ElementWydruku &e);

private:
    static bool rysujWszystkie(const PrzygotowanyWydruk &w, QPagedPaintDevice &urzadzenie, int od, int do_);
};

} // namespace druk
