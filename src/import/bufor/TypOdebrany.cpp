/*
 * Maps a group type's code to its paired unit type by looking up the type descriptions.
 */
#include "import/bufor/TypOdebrany.h"

#include "reports/framework/OpisTypuSprawozdania.h"

namespace import {

QString TypOdebrany(const QString &kod)
{
    const QString k = kod.trimmed();
    const OpisTypuSprawozdania *o = TypySprawozdan::Opis(k);
    if (o && !o->typJednostki.isEmpty() && o->typGrupy == k && o->typJednostki != k)
        return o->typJednostki;
    // The code goes back as given, blanks included.
    return kod;
}

} // namespace import
