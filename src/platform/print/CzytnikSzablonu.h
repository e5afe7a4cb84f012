#pragma once
// Reads the text format of print templates (docs/szablony.md). A fault in the
// text raises EBladSzablonu naming the line.
#include "platform/print/Szablon.h"

namespace druk {

class CzytnikSzablonu {
public:
    static Szablon czytajTekst(const QString &tekst, const QString &nazwaPliku = {});
    static Szablon czytajPlik(const QString &sciezka);
};

} // namespace druk
