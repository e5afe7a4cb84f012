/*
 * Prepares the printout of the verification findings and shows it in the preview. The preview
 * function opens the progress window, creates the report and passes it to the preparation step,
 * which picks the template for the session period, loads it and attaches the print data of the
 * current filter. The report's variable handler holds the data object by reference, so that object
 * must outlive the report.
 */
#include "reports/framework/bilans/WeryfikacjaBilansowWydruk.h"

#include "core/ui/PleaseWait2.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/bilans/WeryfikacjaBilansowZestawDM.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/sesja/uRTUtilsJB.h"

namespace WeryfikacjaBilansowZestawDM {

namespace {
const QString kKontekst = QStringLiteral("TdmWeryfikacjaBilansowZestaw.PodgladWydruku");
const QString kBlad = QStringLiteral("Błąd procedury podglądu wydruku weryfikacji błędów sprawozdań bilansowych.");
} // namespace

bool ZmiennaWydruku(const TdmWeryfikacjaBilansowZestaw &dane, const QString &nazwa, QVariant &wartosc)
{
    const QString &typ = dane.Filtr();
    if (nazwa == QLatin1String("gv_NAZWA_SPRAWOZDANIA")) {
        QString n;
        uRTUtilsJB::NazwaSprawozdania(typ, n, false);
        wartosc = n;
    } else if (nazwa == QLatin1String("gv_NAZWA_OKRESU")) {
        wartosc = uRTUtilsJB::OkresSlownie(dane.Okres().OKRES, dane.Okres().ROK);
    } else if (nazwa == QLatin1String("gv_PLEASEWAIT_OFF")) {
        // Asked for its side effect: the progress window closes at the moment the variable is
        // evaluated, and the empty text prints nothing. Postep releases the window again when the
        // preview function ends.
        PleaseWait2::PleaseWait2Zwolnij(false);
        wartosc = QString();
    } else if (nazwa == QLatin1String("gv_FILTR_TYPSPR")) {
        wartosc = typ;
    } else if (nazwa == QLatin1String("gv_FILTR_NAZWA")) {
        const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ);
        wartosc = opis ? opis->zestawienieWeryfikacji.tytulListy : QString();
    } else {
        // `wartosc` is left untouched here, so the caller can offer the same name to another
        // handler.
        return false;
    }
    return true;
}

bool PrzygotujWydruk(TRaportJB &raport, TdmWeryfikacjaBilansowZestaw &dane)
{
    const QString plik = SzablonyWydrukow::PlikSzablonu(QStringLiteral("jb_BilansWeryfikacja.frf"), dane.Okres().ROK,
                                                        dane.Okres().OKRES);
    // Both a missing file name and a name without a path end here, before loading, so the user is
    // told about the dictionary of print files.
    if (plik.isEmpty() || SzablonyWydrukow::Sciezka(plik).isEmpty()) {
        ZDutils::ObsluzBladLog(QStringLiteral("(ten log nie pochodzi z bloku try-except)"),
                               QStringLiteral("Słownik plików wydruków jest niekompletny, konieczna jest aktualizacja bazy do "
                                              "nowszej wersji."),
                               kKontekst, false);
        return false;
    }
    if (!raport.WczytajWydruk(plik))
        return false;
    raport.Silnik.ustawZbior(QStringLiteral("fdsJBBledy"), dane.DaneWydruku());
    // The summary's own names come first; the general handler is asked just for names
    // ZmiennaWydruku refuses.
    raport.Silnik.ustawObslugeZmiennych([&dane](const QString &n, QVariant &w) {
        return ZmiennaWydruku(dane, n, w) || uRTUtilsJB::PodajZmiennaWydruku(n, w);
    });
    return true;
}

bool WeryfikacjaBilansowPodgladWydruku(TdmWeryfikacjaBilansowZestaw &dane)
{
    struct Postep {
        Postep()
        {
            PleaseWait2::PleaseWait2Utworz();
            PleaseWait2::PleaseWait2SchowajCzyPrzerwac();
            PleaseWait2::PleaseWait2SchowajPaski();
            PleaseWait2::PleaseWait2Komentarz(QStringLiteral("Przygotowanie wydruku..."));
            PleaseWait2::PleaseWait2Wyswietl();
        }
        // The destructor closes the window on each way out: failed preparation, finished preview
        // or exception.
        ~Postep() { PleaseWait2::PleaseWait2Zwolnij(false); }
    };
    try {
        // Declared before the report, so it is destroyed after it. The inner handler runs while
        // both still exist; the outer one catches what their construction throws.
        Postep postep;
        TRaportJB raport;
        try {
            if (!PrzygotujWydruk(raport, dane))
                return false;
            return ZDutils::PokazRaport(raport);
        } catch (...) {
            ZDutils::ObsluzBladKomunikat(kKontekst, kBlad);
            return false;
        }
    } catch (...) {
        ZDutils::ObsluzBladKomunikat(QStringLiteral("WeryfikacjaBilansowPodgladWydruku"), kBlad);
        return false;
    }
}

} // namespace WeryfikacjaBilansowZestawDM
