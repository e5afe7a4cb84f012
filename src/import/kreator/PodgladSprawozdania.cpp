/*
 * Looks up the form registered for a buffered report's type and period and opens it on the buffer
 * copy, or returns false.
 */
#include "import/kreator/PodgladSprawozdania.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/weryfikacja/bladDMJB.h"

namespace import {

bool PodgladSprawozdania(const SprawozdanieWBuforze &s)
{
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(s.TYPSPR, s.koniecOkresu);
    if (!opis || opis->otwieracz.isEmpty() || !RejestrOtwieraczy::Jest(opis->otwieracz))
        return false;
    ArgumentyOtwarcia a;
    a.zBufora = true;
    a.idBufora = s.BufId;
    a.czastkowe = s.CZAST;
    a.podtyp = s.PODTYP;
    a.typ = s.TYPSPR;
    // The destructor runs once Otworz returns or throws, so the verification module is there for
    // whatever follows.
    struct OdtworzWeryfikacje {
        ~OdtworzWeryfikacje() { bladDMJB::DataModule1JBUtworz(); }
    } odtworz;
    RejestrOtwieraczy::Otworz(opis->otwieracz, a);
    return true;
}

} // namespace import
