#pragma once
// A prepared printout: the pages with every text and line placed in
// millimetres, ready to paint on a screen, a printer or into a PDF, and to
// export as CSV or text.
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QVector>
#include <optional>

namespace druk {

struct ElementWydruku {
    enum class Rodzaj { Tekst, Linia };
    Rodzaj rodzaj = Rodzaj::Tekst;
    QRectF prostokat;          // mm from the paper's top-left corner; a line runs from topLeft to bottomRight
    QString tekst;
    QString czcionka;
    double rozmiar = 8;        // pt
    bool pogrubiony = false;
    bool kursywa = false;
    bool zawijaj = false;
    bool tlo = false;
    Qt::Alignment wyrownanie = Qt::AlignLeft | Qt::AlignVCenter;
    unsigned ramka = 0;        // ObiektSzablonu::Ramka
    double gruboscLinii = 0.2; // mm
    // A number (an amount or a percent): laid out in a font small enough for
    // its box and painted without being cut at the box's edge.
    bool liczba = false;
    // A number given two lines of its box (on one it would be too small to
    // read): where in `tekst` its second line begins (0: one line). The text
    // itself stays whole, for exports and searches.
    int drugaLinia = 0;
};

struct StronaWydruku {
    QVector<ElementWydruku> elementy;
};

struct PrzygotowanyWydruk {
    QString tytul;
    QPageLayout::Orientation orientacja = QPageLayout::Portrait;
    double szerokosc = 210, wysokosc = 297; // mm
    QVector<StronaWydruku> strony;

    // Every text of the printout, page by page, for searches.
    QStringList teksty() const;

    // A saved printout, to open again in the preview later.
    bool zapiszPlik(const QString &plik) const;
    static std::optional<PrzygotowanyWydruk> wczytajPlik(const QString &plik);
};

} // namespace druk
