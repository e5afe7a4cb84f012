#include "dispatch/RejestracjaWysylki.h"

#include "core/RejestrOtwieraczy.h"
#include "dispatch/EksportObcyOkno.h"
#include "dispatch/KontrolaArchiwumOkno.h"
#include "dispatch/fmDrukWysylka.h"
#include "dispatch/fmPodpis.h"
#include "dispatch/fmPodpisPIN.h"
#include "dispatch/fmPodpisWieluSpr.h"
#include "dispatch/fmSprawdz.h"
#include "dispatch/fmWizEksportJB.h"

void ZarejestrujWysylke()
{
    // The signing's PIN, asked through the dialog service.
    ui::DialogService::setPinWindow(&wysylka::TfrmPodpisPIN::Zapytaj);
    // The wait window of a signature check.
    wysylka::TfrmSprawdz::Zarejestruj();
    // "Wyślij na dyskietce/pocztą internet." of the main window.
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("fmWizEksportJB.EksportDanych"),
                                   [](const ArgumentyOtwarcia &) { fmWizEksportJB::EksportDanych(KontekstSesjiProgramu()); });
    // "Wykaz aktualnych sprawozdań".
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("dmDrukWys.DrukWykazuAktualnych"),
                                   [](const ArgumentyOtwarcia &) { dmDrukWys::DrukWykazuAktualnych(KontekstSesjiProgramu()); });
    // "Kontrola pliku Zip" and the export for other vendors' programs.
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("KontrZipJB.KontrolaPlikuZip"), [](const ArgumentyOtwarcia &) { wysylka::KontrolaPlikuZip(KontekstSesjiProgramu()); });
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("fmExpObce.PokazEksportObcy"), [](const ArgumentyOtwarcia &) { wysylka::PokazEksportObcy(KontekstSesjiProgramu()); });
    // "Edycja podpisu sprawozdania" (the current report) and "Podpisy wielu sprawozdań".
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("fmPodpis.OknoEPodpis"), [](const ArgumentyOtwarcia &a) {
        if (a.idSpraw > 0)
            wysylka::fmPodpis::OknoEPodpis(KontekstSesjiProgramu(), a.idSpraw, a.typ);
    });
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("fmPodpisWieluSpr.PodpisywanieWieluSprawozdan"),
                                   [](const ArgumentyOtwarcia &) { wysylka::fmPodpisWieluSpr::PodpisywanieWieluSprawozdan(KontekstSesjiProgramu()); });
}
