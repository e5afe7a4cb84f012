#pragma once
// Exports of a prepared printout. The texts are read line by line (elements
// whose tops meet within half a millimetre form one line), left to right.
// CSV: the texts of a line joined by the delimiter (quoted when they hold the
// delimiter, a quote or a line break), empty lines dropped, no page breaks.
// Text: the texts set at their column (one character per 2 mm), pages
// separated by a form feed.
// RTF: plain RTF 1 in the page size of the printout, a paragraph per line
// with the texts of the line at tab stops set where they begin (bold kept),
// a page break between pages; characters beyond ASCII as \\uN escapes, so
// the file needs no code page.
#include "platform/print/PrzygotowanyWydruk.h"

namespace druk {

class EksportWydruku {
public:
    static QString csv(const PrzygotowanyWydruk &w, QChar separator = QLatin1Char(';'));
    static QString tekst(const PrzygotowanyWydruk &w);
    static QString rtf(const PrzygotowanyWydruk &w);
    // Writes the text in UTF-8; false when the file cannot be written.
    static bool zapisz(const QString &tresc, const QString &plik);
};

} // namespace druk
