#pragma once
// Reads the text format of print templates (docs/szablony.md). A fault in the
// text, an expression included, raises EBladSzablonu naming the file and the
// line; a file that is no regular file, is too large or is not UTF-8 is
// refused with a message naming it.
#include "platform/print/Szablon.h"

namespace druk {

class CzytnikSzablonu {
public:
    static Szablon czytajTekst(const QString &tekst, const QString &nazwaPliku = {});
    static Szablon czytajPlik(const QString &sciezka);

    static constexpr qint64 MaksRozmiarPliku = 16LL * 1024 * 1024;
};

} // namespace druk
