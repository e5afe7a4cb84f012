/*
 * Computes the state of the form's buttons in two steps. WersjaNaglowka reads the current header
 * row into a plain value, and StanPrzyciskow combines that value with the user's rights, touching
 * neither controls nor the dataset. Both rest on WersjaOtwarta, so open and approved mean the same
 * throughout.
 */
#include "reports/framework/formularz/StanPrzyciskowInpJB.h"

#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/db/MemTable.h"

namespace {

const QDate kGranica(1999, 1, 1);

bool wyslana(const WersjaInpJB &w)
{
    // A date of 1998-12-31 counts as not sent, 1999-01-01 as sent.
    return w.DATAWYSLANIA.isValid() && w.DATAWYSLANIA >= kGranica;
}

} // namespace

bool WersjaOtwarta(const WersjaInpJB &w)
{
    return !NaglowkiSprawozdan::Zatwierdzona(w.DATAZAK);
}

WersjaInpJB WersjaNaglowka(const db::MemTable *h, bool pytajOKorekte)
{
    WersjaInpJB w;
    // Without a current row the defaults stand: version 0, no dates, not the last, no correction
    // allowed.
    if (!h || !h->active() || h->isEmpty())
        return w;
    w.WERSJA = h->fieldByName(QStringLiteral("WERSJA")).asInteger();
    w.DATAZAK = h->fieldByName(QStringLiteral("DATAZAK")).asDate();
    w.DATAWYSLANIA = h->fieldByName(QStringLiteral("DATAWYSLANIA")).asDate();
    // With three versions this holds only on row 3.
    w.Ostatnia = h->recNo() == h->recordCount();
    // Asked of the database only when it decides something.
    if (pytajOKorekte && !WersjaOtwarta(w))
        w.MoznaKorygowac = uRTUtilsJB::CzyMoznaKorygowac();
    return w;
}

StanPrzyciskowInpJB StanPrzyciskow(const UprawnieniaInpJB &u, const WersjaInpJB &w)
{
    StanPrzyciskowInpJB s;
    const bool otwarta = WersjaOtwarta(w);
    if (u.ZBufora) {
        // A look at the import buffer changes nothing.
        s.UsunWidoczny = s.KorektaWidoczna = s.ZatwierdzWidoczny = false;
        // The enabled flags of the hidden buttons need no reset, as they start as false.
        s.NawigatorAktywny = false;
    } else {
        s.UsunAktywny = u.MozeUsuwac;
        s.KorektaAktywna = u.Edytowalny && u.JednostkaKorygowalna && w.MoznaKorygowac;
        s.ZatwierdzAktywny = u.MozeZamykac && otwarta && u.Edytowalny;
        s.NawigatorAktywny = u.Edytowalny && otwarta;
    }
    s.NapisWeryfikacji = otwarta && u.Edytowalny ? QStringLiteral("Weryfikacja") : QStringLiteral("Błędy");
    // Version 0 is the original report and gets no label; version 2 gives "Korekta 2".
    s.KorektaOpisWidoczny = w.WERSJA > 0;
    if (s.KorektaOpisWidoczny)
        s.KorektaOpis = QStringLiteral("Korekta ") + QString::number(w.WERSJA);
    // Only the last version, approved and not sent, may be opened again.
    s.OtworzWidoczny = u.OtwieranieZak;
    // A look at the import buffer opens nothing again.
    s.OtworzAktywny = !u.ZBufora && w.Ostatnia && !otwarta && !wyslana(w) && u.MozeZamykac && u.OtwieranieZak;
    return s;
}
