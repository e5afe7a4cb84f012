#pragma once
// The report session: the routines the input forms share around one open
// report. The opener makes the session (SesjaSprawozdania), opens it
// (Przygotuj, or PrzygotujZBufora for a read-only look at the import buffer)
// before it shows its form, and ends it after the form is gone. Opening
// takes the session's parts: its input state (TdtmInpJB), the family's report
// module (which becomes the current report module, dtmSprawJB()), the print
// module and the verification module bound to the family's memory tables; it
// loads the report's newest version, or offers to begin the report and to
// copy its plan from an earlier one. PrzygotujSprawozdanie* and
// ZamknijSprawozdanie do the same for a session they hold themselves.
//
// While the session is open the forms save, verify, approve and correct the
// report through the routines below; all of them work on the current report
// module and its header record (MemSprawozd, standing on the current version).
//
// They run on the user-interface thread and talk to the user through the
// dialog service. A refusal shows its own message (if any) and then raises
// the silent cancellation EAbort, which the opener's clean-up swallows.
#include "reports/framework/OkresSlownie.h"

#include <QDate>
#include <QString>

class QWidget;
class SesjaSprawozdania;
namespace db {
class DataSet;
class MemTable;
} // namespace db

namespace uRTUtilsJB {

// ---- the session -----------------------------------------------------------------------------------------
// Opens the session of its type on the main tables. `edytowalne`: the user
// may change the report; `podtyp` the plan row of a plan-kept type (0 or
// less: the user chooses); `czast` the partial report (0 the whole). A
// refusal (EAbort) leaves the session with the parts it took; ending it
// gives them back.
void Przygotuj(SesjaSprawozdania &sesja, bool edytowalne, int podtyp, int czast);
// Opens a read-only session on the import buffer `bufId`; a report the
// buffer does not hold ends it silently.
void PrzygotujZBufora(SesjaSprawozdania &sesja, int bufId, bool edytowalne, int podtyp, int czast);
// The same on a session these routines hold, ended by ZamknijSprawozdanie
// with the type (the newest of the type; empty: the newest); false when
// they hold none.
void PrzygotujSprawozdanie(bool edytowalne, const QString &typ, int podtyp, int czast);
void PrzygotujSprawozdanieZBufora(int bufId, bool edytowalne, const QString &typ, int podtyp, int czast);
bool ZamknijSprawozdanie(const QString &typ);

// The report's main data set in the current report module ("Mem" + type +
// "2" for a one-letter type, "Mem" + type otherwise; N21 in the new-forms
// periods, PRBZE, ZN2, UNZ); nullptr when there is none.
db::DataSet *KomponentSprawozdania(const QString &typ);
// The same when it is a memory table.
db::MemTable *TabelaSprawozdania(const QString &typ);
// Creates the verification module when it does not exist and binds its data
// sources to the family's memory tables of the type.
bool PodlaczDaneWeryfikacji(const QString &typ);
bool UtworzModulWeryfikacji();
// Opens the classification dictionaries of the report date (D, W, NWS and
// the Rb types only).
void OtworzSlownikiKlasyfikacji(const QString &typ);
// Lets the user choose the plan row of a plan-kept type; false when the plan
// is empty (with its message) or the choice was cancelled.
bool WybierzPozycjePlanu(const QString &typ);
// Makes sure a one-record data set has its record, empty amounts set to 0.
void UzupelnijRekord(db::DataSet *ds);
// OkresSlownie, the period in words: reports/framework/OkresSlownie.h.
// The current version may still be edited: open, and its plan row complete.
bool CzyEdycjaMozliwa();
// The current unit's reports may be edited (its version valid in the session
// period); always for the financial statements.
bool JednostkaEdytowalna();
bool JednostkaEdytowalnaWOkresie(bool sprawozdanieFinansowe);

// ---- saving and verifying the open report ----------------------------------------------------------------
// Saves the header of the open report (its emptiness set first). A refused
// save is told and cancelled (EAbort); with `bladJakoWyjatek` it is raised
// instead (EDatabaseError with the module's words) for the caller to tell.
void ZapiszSprawozdanie(bool bladJakoWyjatek = false);
// "Weryfikacja": saves (unless bezZapisu), sets NoData and runs the rule
// set; false for an empty report or when the rule set found errors.
bool WeryfikujSprawozdanie(bool bezZapisu);
// Runs the rule set on the open report with a progress window; the rows of
// a row type are walked as the form holds them. A run that could not be
// made (no rules, a script that fails...) finds nothing: the user is told
// why and the step is cancelled (EAbort), the earlier findings and counts
// kept.
bool UruchomWeryfikacje(const QString &typ);
// Tells the user the result of the last verification.
void PokazWynikWeryfikacji(bool flaga);
// Sets NoData (and AUTOSUM) of an open version from its rows.
void UstawBrakDanych();
// The report (its main data set and the annex tables of its type), a data
// set: no amount that is not 0 to the cent.
bool CzySprawozdaniePuste(const QString &typ);
bool CzyTabelaPusta(db::DataSet *ds);
// Empty floating-point fields of the record being edited become 0.
void ZerujPustePola(db::DataSet *ds);
// Posts a data set that is being edited; without `zachowajBeforePost` its
// before-post handler is held back meanwhile.
void ZapiszRekord(db::DataSet *ds, bool zachowajBeforePost, bool commit);
// Reloads the rows of the current version.
void WczytajPonownie();
// Reloads the versions and stands on the same version again; their number.
int OdswiezNaglowki(const QString &typ, int czast);

// ---- approval and correction -----------------------------------------------------------------------------
// The approval flow of "Zatwierdź": verification, the wizard, the approval.
// A verification that could not be made cancels it (EAbort, see
// UruchomWeryfikacje); asked for while the session's approval wizard is
// shown, it does nothing and answers false.
bool ZakonczSprawozdanie();
// The current version is open and, with `sprawdz`, no other version has a
// later report date (with its message).
bool SprawdzDateZatwierdzenia(bool sprawdz);
// No version other than IDSPRAW has a report date after `data`.
bool DataNiewczesniejszaNizInne(int IDSPRAW, const QDate &data);
// "Korekta": a correcting version of the current one, with its AUTOSUM and signatories.
void GenerujKorekte();
// A correction may be made now: the current version and every other
// version of the report are approved.
bool CzyMoznaKorygowac();
// "Czy chcesz wydrukować sprawozdanie ?"
bool CzyDrukowac();

// ---- small dialogs --------------------------------------------------------------------------------------
// The remarks and correction mark of the current header, over `forma`.
void PokazMetke(QWidget *forma, bool edytowalne);

} // namespace uRTUtilsJB
