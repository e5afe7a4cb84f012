/*
 * Runs one printout through the preview window: optional template editing, preparation, modal
 * display, then closing the signatories. The options must be set before Wyswietl is called, since
 * it returns only after the window has closed.
 */
#include "reports/framework/druk/TPodgladForm.h"

#include "core/ui/PleaseWait2.h"
#include "core/ui/PokazModalnie.h"
#include "core/ZDutils/Wzory.h"
#include "platform/db/Query.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"

TPodgladForm::TPodgladForm(QWidget *parent) : druk::PodgladWydruku(parent)
{
    setMinimumSize(800, 600);
    TrybProjektowania = SzablonyWydrukow::TrybProjektowania();
}

QString TPodgladForm::NazwaPlikuRaportu(TdtmSprawJB *m)
{
    // The name is built from the current report row; without one an empty name is handed on.
    if (!m || !m->MemSprawozd || !m->MemSprawozd->active() || m->MemSprawozd->isEmpty())
        return {};
    // A field the data set lacks reads as empty text, so it merely shortens the name.
    const auto pole = [m](const char *nazwa) {
        const db::Field *f = m->MemSprawozd->findField(QString::fromLatin1(nazwa));
        return f ? f->asString().trimmed() : QString();
    };
    const KontekstSesji k = m->Kontekst();
    QString jednostka;
    m->NazwaJednostki(k.ID_JB, jednostka);
    return SzablonyWydrukow::NazwaPlikuSprawozdania(
        uRTUtilsJB::SymbolSprawozdania(pole("TYPSPR"), ZDutils::JestWzor2010(QString())), jednostka, pole("ROK"),
        pole("OKRES"));
}

void TPodgladForm::Wyswietl(TRaportJB &raport)
{
    try {
        PleaseWait2::PleaseWait2Zwolnij(false);
    } catch (...) {
        // The wait window only shows the work; a failure of its own must not stop the work.
    }
    m_raport = &raport;
    // The report's own module takes precedence over the shared one; either may be null, which
    // later uses check.
    TdtmSprawJB *modul = raport.ModulSprawozdania ? raport.ModulSprawozdania : dtmSprawJB();
    // Editing comes before preparation so that the reloaded template is the one printed.
    if (TrybProjektowania && !raport.PlikZaladowany().isEmpty()) {
        SzablonyWydrukow::EdytujSzablon(raport.PlikZaladowany());
        if (!raport.PrzeladujWydruk())
            return;
    }
    ustawWidokPoczatkowy(raport.ZoomPoczatkowy);
    ustawNazwePliku(NazwaPlikuRaportu(modul));
    if (raport.Przygotowanie) {
        std::optional<druk::PrzygotowanyWydruk> w = raport.Przygotowanie(raport);
        // No result means nothing to show: the window is not opened and the signatories are left
        // as they are.
        if (!w)
            return;
        UstawRaport(*w);
    } else {
        UstawRaport(raport.Silnik.przygotuj());
    }
    PokazModalnie(*this);
    // Only reached once the modal window is closed, so the signatories stay open while the preview
    // is in use.
    if (ZamykajPodpisy) {
        try {
            if (modul && modul->JBSPRAWOZDpodpisy && modul->JBSPRAWOZDpodpisy->active())
                modul->JBSPRAWOZDpodpisy->close();
        } catch (...) {
            // Only the signatures' data set stays open; it is closed with the module.
        }
    }
}
