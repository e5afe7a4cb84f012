#pragma once
// A print template: paper, margins, default font and the pages with their
// bands and objects. Read from the text format of docs/szablony.md by
// CzytnikSzablonu.
#include "platform/print/StronaSzablonu.h"

#include <QPageLayout>

namespace druk {

class Szablon {
public:
    QString tytul;                               // title of the printout
    QPageLayout::Orientation orientacja = QPageLayout::Portrait;
    double marginesLewy = 10, marginesGorny = 10, marginesPrawy = 10, marginesDolny = 10; // mm
    QString czcionka = QStringLiteral("DejaVu Sans");
    double rozmiarCzcionki = 8;                  // pt
    QVector<StronaSzablonu> strony;

    // Paper in millimetres (A4 in the orientation of the template).
    double szerokoscPapieru() const { return orientacja == QPageLayout::Portrait ? 210.0 : 297.0; }
    double wysokoscPapieru() const { return orientacja == QPageLayout::Portrait ? 297.0 : 210.0; }

    // The first object of that name (letter case ignored) on any page; none
    // when there is no such object.
    const ObiektSzablonu *znajdzObiekt(const QString &nazwa) const;
    // Switches a page on or off by its index; false for an index out of range.
    bool ustawWidocznoscStrony(int indeks, bool widoczna);
};

} // namespace druk
