#pragma once
// The names of a budget classification's parts: section, chapter and
// paragraph with its fourth digit, each a bold heading and the dictionary's
// name, shown read-only in the remark editor.
#include "reports/framework/formularz/KontrolaKlasyfikacji.h"

#include <QList>
#include <QString>

class TdtmSprawJB;

struct LiniaOpisu {
    QString tekst;
    bool naglowek = false;   // bold, two points larger
};

namespace uMMUtilsJB {

// The lines shown; a chapter dictionary that cannot be opened
// leaves the chapter's name empty.
QList<LiniaOpisu> LinieOpisuKlasyfikacji(const SlownikiKlasyfikacjiWierszy &slowniki, const QString &dzial,
                                         const QString &rozdzial, const QString &par, const QString &par4);
// Shows it (modal), on the given dictionaries...
void OpisKlasyfikacji(const SlownikiKlasyfikacjiWierszy &slowniki, const QString &dzial, const QString &rozdzial,
                      const QString &par, const QString &par4);
// ... on the dictionaries of the report module `modul`.
void OpisKlasyfikacji(TdtmSprawJB &modul, const QString &dzial, const QString &rozdzial, const QString &par,
                      const QString &par4);

} // namespace uMMUtilsJB
