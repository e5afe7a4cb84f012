#include "reports/framework/druk/TPodgladForm.h"

#include "core/PleaseWait2.h"
#include "core/PokazModalnie.h"
#include "platform/db/Query.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"

TPodgladForm::TPodgladForm(QWidget *parent) : druk::PodgladWydruku(parent)
{
    setMinimumSize(800, 600);
    TrybProjektowania = SzablonyWydrukow::TrybProjektowania();
}

void TPodgladForm::Wyswietl(TRaportJB &raport)
{
    try {
        PleaseWait2::PleaseWait2Zwolnij(false);
    } catch (...) {
    }
    m_raport = &raport;
    if (TrybProjektowania && !raport.PlikZaladowany().isEmpty()) {
        SzablonyWydrukow::EdytujSzablon(raport.PlikZaladowany());
        if (!raport.PrzeladujWydruk())
            return;
    }
    ustawWidokPoczatkowy(raport.ZoomPoczatkowy);
    UstawRaport(raport.Silnik.przygotuj());
    PokazModalnie(*this);
    if (ZamykajPodpisy) {
        try {
            if (TdtmSprawJB *m = dtmSprawJB(); m && m->JBSPRAWOZDpodpisy && m->JBSPRAWOZDpodpisy->active())
                m->JBSPRAWOZDpodpisy->close();
        } catch (...) {
        }
    }
}
