/*
 * Prepares the opening of a tree form: the parameters that identify the report, then the state of
 * the form's controller.
 */
#include "reports/framework/drzewo/OtwarcieDrzewa.h"

#include "core/ZDutils/Pomocnicze.h"
#include "reports/framework/formularz/InpJB.h"

namespace drzewo {

OtwarcieFormularza::Parametry ParametryOtwarcia(const QString &typ, bool zBufora, int bufId,
                                                const KontekstSesji &kontekst, bool &nowe)
{
    OtwarcieFormularza::Parametry p;
    p.typ = typ;
    p.zBufora = zBufora;
    p.idBufora = bufId;
    p.kontekst = kontekst;
    const KontekstSesji &k = p.kontekst;
    // A report from the buffer is never new, and the version lookup is then skipped; otherwise -1
    // marks it new.
    nowe = !zBufora && ZDutils::PodajNrWerSprDla(k.ID_JST, k.ID_JB, k.ROK, k.OKRES, k.OKRES2, typ, 0) == -1;
    return p;
}

void PrzygotujSterownik(TFrmInpJB &forma, bool zBufora)
{
    forma.Sterownik().ZBufora = zBufora;
    forma.Sterownik().Uprawnienia = forma.Sterownik().UstalUprawnienia();
    // Refreshed last, after the source and the permissions are set.
    forma.Sterownik().OdswiezStan();
}

} // namespace drzewo
