#pragma once
// The printout of the balance-sheet verification summary: the template
// object "jb_BilansWeryfikacja.frf" in its version for the session period,
// over the findings of the shown tab's statements (data set "fdsJBBledy"),
// with the summary's variables.
#include <QString>
#include <QVariant>

class TRaportJB;
class TdmWeryfikacjaBilansowZestaw;

namespace WeryfikacjaBilansowZestawDM {

// The summary's print variables: "gv_NAZWA_SPRAWOZDANIA" (the long name of
// the shown type), "gv_NAZWA_OKRESU" (the session period in words),
// "gv_PLEASEWAIT_OFF" (closes the progress window; empty), "gv_FILTR_TYPSPR"
// and "gv_FILTR_NAZWA" (the shown type and the tab's name). False for any
// other name.
bool ZmiennaWydruku(const TdmWeryfikacjaBilansowZestaw &dane, const QString &nazwa, QVariant &wartosc);

// Loads the template and gives it the print data and the variables. False
// when the template could not be loaded: a template object missing from the
// template files is reported as an incomplete dictionary of print files.
bool PrzygotujWydruk(TRaportJB &raport, TdmWeryfikacjaBilansowZestaw &dane);

// "&Podgląd wydruku": prepared under the progress window and shown in the
// preview; true when the preview was shown. Failures are reported here.
bool WeryfikacjaBilansowPodgladWydruku(TdmWeryfikacjaBilansowZestaw &dane);

} // namespace WeryfikacjaBilansowZestawDM
