/*
 * Looks up objects and switches pages in a template, walking pages, bands and objects in stored
 * order.
 */
#include "platform/print/Szablon.h"

namespace druk {

const ObiektSzablonu *Szablon::znajdzObiekt(const QString &nazwa) const
{
    for (const StronaSzablonu &s : strony)
        for (const PasmoSzablonu &p : s.pasma)
            for (const ObiektSzablonu &o : p.obiekty)
                if (!o.nazwa.isEmpty() && o.nazwa.compare(nazwa, Qt::CaseInsensitive) == 0)
                    return &o;
    // A pointer returned above leads into the template's own vectors and holds only while they
    // stay unchanged.
    return nullptr;
}

bool Szablon::ustawWidocznoscStrony(int indeks, bool widoczna)
{
    if (indeks < 0 || indeks >= strony.size())
        return false;
    strony[indeks].widoczna = widoczna;
    return true;
}

} // namespace druk
