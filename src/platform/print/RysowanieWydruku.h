#pragma once
// Paints a prepared printout: one page onto any painter (screen, image,
// printer, PDF), the whole printout into a PDF file or onto a printer.
#include "platform/print/PrzygotowanyWydruk.h"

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

private:
    static bool rysujWszystkie(const PrzygotowanyWydruk &w, QPagedPaintDevice &urzadzenie, int od, int do_);
};

} // namespace druk
