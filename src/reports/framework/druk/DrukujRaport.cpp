/*
 * Shows a prepared printout in a preview window that lives only for the call: PokazRaport and
 * PokazRaportZoom just fix the options, and DrukujRaport sets them before Wyswietl, which reads
 * them.
 */
#include "reports/framework/druk/DrukujRaport.h"

#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TPodgladForm.h"
#include "reports/framework/druk/TRaportJB.h"

namespace ZDutils {

int KodZoomu(quint8 selektor)
{
    switch (selektor) {
    case 2: case 3: return 1;
    case 4: case 5: return 2;
    case 6: case 7: return 3;
    default: return 0;
    }
}

bool DrukujRaport(TRaportJB &raport, int trybProjektowania, int zoom, bool zamknijPodpisy)
{
    TPodgladForm okno;
    // Replaces the window's own default, so 0 suppresses design mode even when the switch is
    // given.
    okno.TrybProjektowania = trybProjektowania == 1
        || (trybProjektowania != 0 && SzablonyWydrukow::TrybProjektowania());
    okno.ZamykajPodpisy = zamknijPodpisy;
    raport.ZoomPoczatkowy = zoom;
    okno.Wyswietl(raport);
    return true;
}

bool PokazRaport(TRaportJB &raport)
{
    return DrukujRaport(raport, 2, 1, true);
}

bool PokazRaportZoom(TRaportJB &raport, quint8 selektor)
{
    return DrukujRaport(raport, 2, KodZoomu(selektor), true);
}

} // namespace ZDutils
