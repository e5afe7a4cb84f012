/*
 * Runs the verification of the units' balance sheets from start to finish: it shows the progress
 * window, opens the data, runs the pass and ends with a modal summary. The progress window itself
 * is reached by the pass only through the callbacks that postepOkna bundles. Each stage depends on
 * the one before, and a stage that fails ends the run early, with the cleanup left to a local
 * guard object. The run is also registered under a name, so the main window can start it without
 * calling it directly.
 */
#include "reports/framework/bilans/WeryfikujBilanse.h"

#include "core/ui/PasekKrokowy.h"
#include "core/ui/PleaseWait2.h"
#include "core/ui/PokazModalnie.h"
#include "core/RejestrOtwieraczy.h"
#include "core/StanSesji.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/uOkresy.h"
#include "platform/base/Errors.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "reports/framework/bilans/WeryfikacjaBilansowZestaw.h"
#include "reports/framework/bilans/WeryfikacjaBilansowZestawDM.h"
#include "reports/framework/weryfikacja/bladDMJB.h"

#include <QPointer>
#include <QProgressBar>
#include <memory>

namespace WeryfikacjaBilansowZestawDM {

namespace {

// Wraps the progress window in callbacks, so the verification pass need not know the window. Both
// krok and przerwano report on interruption: krok while advancing the bar, przerwano without
// moving it, and przerwano answers false when there is no window.
PostepWeryfikacji postepOkna()
{
    PostepWeryfikacji p;
    p.komentarz = [](const QString &t) { PleaseWait2::PleaseWait2Komentarz(t); };
    p.ustawMax = [](int n) { PleaseWait2::PleaseWait2UstawMax(n); };
    p.pokazPaski = [] {
        PleaseWait2::PleaseWait2PokazCzyPrzerwac();
        PleaseWait2::PleaseWait2PokazPaski();
    };
    p.krok = [] { return PleaseWait2::PleaseWait2Krok(true); };
    p.przerwano = [] {
        const TPleaseWait2Frm *okno = PleaseWait2::PleaseWait2Frm();
        return okno && okno->CzyPrzerwano();
    };
    // The second bar is held through a QPointer, so a report that comes after the window is gone
    // does nothing. With no window at this moment krokSilnika stays unset.
    if (TPleaseWait2Frm *okno = PleaseWait2::PleaseWait2Frm())
        p.krokSilnika = [pasek = QPointer<QProgressBar>(okno->PasekPostepu2())](int zrobione, int wszystkie) {
            if (pasek) {
                pasek->setMaximum(wszystkie);
                pasek->setValue(zrobione);
            }
        };
    return p;
}

} // namespace

void WeryfikujBilanseJednostek()
{
    PleaseWait2::PleaseWait2Utworz();
    PleaseWait2::PleaseWait2SchowajCzyPrzerwac();
    PleaseWait2::PleaseWait2SchowajPaski();
    PleaseWait2::PleaseWait2Wyswietl();
    // Declared before dane, so it is destroyed after it: the data goes first, then the
    // verification module, then the progress window. The flag keeps the module from being released
    // on the paths where it was not created.
    struct Sprzatanie {
        bool modulWeryfikacji = false;
        ~Sprzatanie()
        {
            if (modulWeryfikacji)
                bladDMJB::DataModule1JBZwolnij();
            PleaseWait2::PleaseWait2Zwolnij(false);
        }
    } sprzatanie;

    const TStanSesji &sesja = StanSesji();
    std::unique_ptr<TdmWeryfikacjaBilansowZestaw> dane;
    try {
        ui::BusyCursor klepsydra;
        if (!sesja.DB_JB)
            throw EDatabaseError(QStringLiteral("Brak bazy danych sesji."));
        dane = std::make_unique<TdmWeryfikacjaBilansowZestaw>(*sesja.DB_JB, sesja.okres, sesja.ID_JST,
                                                               bladDMJB::PlikRegul(QStringLiteral("definicjaJB.pas")));
    } catch (...) {
        ZDutils::ObsluzBladKomunikat(QStringLiteral("WeryfikacjaBilansowZestawDM.UtworzModuly"),
                                     QStringLiteral("Błąd w trakcie tworzenia dostępu do danych."));
        return;
    }
    if (!bladDMJB::DataModule1JBUtworz())
        return;
    sprzatanie.modulWeryfikacji = true;

    if (!dane->ProcesWeryfikacji(postepOkna(), dane->WeryfikatorModulu()))
        return;
    PleaseWait2::PleaseWait2Komentarz(QStringLiteral("Otwarcie zestawienia weryfikacji sprawozdań bilansowych..."));
    if (!dane->OtworzWynik())
        return;
    PleaseWait2::PleaseWait2Zwolnij(false);
    // The session holds the year as an offset from 2000, so a ROK of "24" gives the title year
    // "2024". The window works on *dane and is declared later, so it is destroyed before the data.
    TfmWeryfikacjaBilansowZestaw okno(*dane, QString::number(2000 + sesja.okres.ROK.toInt()),
                                      uOkresy::NazwaOkresu(sesja.okres.OKRES), ui::mainWindow());
    PokazModalnie(okno);
}

void ZarejestrujWeryfikacjeBilansow()
{
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("WeryfikacjaBilansowZestawDM.WeryfikujBilanseJednostek"),
                                   [](const ArgumentyOtwarcia &) { WeryfikujBilanseJednostek(); });
}

} // namespace WeryfikacjaBilansowZestawDM
