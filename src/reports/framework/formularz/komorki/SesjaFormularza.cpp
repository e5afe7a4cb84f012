/*
 * Runs one input form from start to finish: prepares the report session, has the caller's factory
 * build the form on the current module, shows it modally and tears both down. The closing steps
 * sit in one lambda, called after a normal close and from the catch block before the exception
 * goes on.
 */
#include "reports/framework/formularz/komorki/SesjaFormularza.h"

#include "reports/framework/KontekstSesji.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/formularz/InpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "core/PokazModalnie.h"
#include "platform/ui/BusyCursor.h"

namespace SesjaFormularza {

void Otworz(const Parametry &p, const KontekstSesji &kontekst, const Utworz &utworz,
            const std::function<void(TdtmSprawJB &)> &poZamknieciu)
{
    auto klepsydra = std::make_unique<ui::BusyCursor>();
    // An empty permission function counts as no permission.
    const bool edytowalne = !p.zBufora && kontekst.MaUprawnienie
        && kontekst.MaUprawnienie(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja"));
    std::unique_ptr<TFrmInpJB> forma;
    auto zamknij = [&forma, &p, &poZamknieciu] {
        forma.reset();
        // The module is asked for afresh, as preparation may have failed before there was one;
        // without it the callback is skipped.
        if (TdtmSprawJB *m = dtmSprawJB(); m && poZamknieciu)
            poZamknieciu(*m);
        uRTUtilsJB::ZamknijSprawozdanie(p.typ);
    };
    try {
        if (p.zBufora)
            uRTUtilsJB::PrzygotujSprawozdanieZBufora(p.idBufora, edytowalne, p.typ, p.podtyp, 0);
        else
            uRTUtilsJB::PrzygotujSprawozdanie(edytowalne, p.typ, p.podtyp, 0);
        // The session made the family's module the current report module.
        TdtmSprawJB *m = dtmSprawJB();
        if (!m)
            throw EAbort();
        forma = utworz(*m);
        forma->Sterownik().ZBufora = p.zBufora;
        klepsydra.reset();
        PokazModalnie(*forma);
    } catch (...) {
        klepsydra.reset();
        zamknij();
        throw;
    }
    zamknij();
}

} // namespace SesjaFormularza
