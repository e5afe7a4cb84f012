#pragma once
// The logic of the input forms' shared frame (RamkaFormularza), without
// widgets, for every base (TFrmInpJB and the classification grids,
// TfrmInpKlasyfikacji): the rights and switches settled when the form is
// shown, the buttons' state of the current version, the saving discipline
// (save on close unless "Zamknij bez zapisywania zmian" cleared the flag),
// the modified mark, the version chooser, and the actions of the bottom
// buttons: correction, verification, approval, reopening, deleting a version
// and printing. It works on the current report module of the open report
// session (uRTUtilsJB) and talks to the user through the dialog service
// only; what depends on the form it asks of the form's hooks (HakiInpJB).
//
// Two ways of saving: by default everything is written whenever it is saved
// (the header first, then the rows); with ZapisZmienionych (the
// classification grids) the rows are written only when the form is
// modified (Zmieniony), before the header, with the header's LastModify
// stamped, and a modified approved version just loses its mark.
//
// Failures: the session routines show their own message and raise the
// silent cancellation (EAbort); the actions let it through to the form's
// event loop, which swallows it.
#include "reports/framework/MenuZamykania.h"
#include "reports/framework/formularz/StanPrzyciskowInpJB.h"
#include "platform/db/DataSet.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class HakiInpJB;
class TdtmSprawJB;
namespace db {
class MemTable;
} // namespace db

class SterownikInpJB {
public:
    explicit SterownikInpJB(HakiInpJB &haki);
    SterownikInpJB(const SterownikInpJB &) = delete;
    SterownikInpJB &operator=(const SterownikInpJB &) = delete;

    // Set by the family's form while it is being created.
    QString TypSprawozdania;
    QPointer<TdtmSprawJB> ModulSprawozdania;
    // Set by the opener before the form is shown: a look at the import buffer.
    bool ZBufora = false;
    // Save everything when the form closes; set on every activation,
    // cleared while a version is being deleted and by "Zamknij bez
    // zapisywania zmian".
    bool ZapisujPrzyZamknieciu = true;
    // "Weryfikacja" shows the verification's result window afterwards (a
    // form whose verification only fills the error list clears it).
    bool PokazujWynikWeryfikacji = true;
    // A form that reports a failed save before printing in its own words
    // sets it; it is called while the failure is being handled and nothing
    // is printed (unset: the failure passes on).
    std::function<void()> BladZapisuPrzedWydrukiem;
    // A form whose failed save of the rows is reported and passed over (the
    // rows stay marked as changed, the next save tries again) sets it; it is
    // given the module's words for the failure (unset, or while approving: the save stops there).
    std::function<void(const QString &opis)> ZglosBladZapisu;
    // The wait window's text while the changed rows are written (empty: none shown).
    QString TekstCzekaniaNaZapis;
    // Settled by Pokaz (the tests may set them).
    UprawnieniaInpJB Uprawnienia;
    // Clears the form's status line (set by the form; unset: nothing).
    std::function<void()> WyczyscStatus;

    // ---- what a base settles differently --------------------------------------------------------
    // The unit's editing as the opener settled it (the right to modify, not
    // from the buffer, the unit editable in the period; the unit's own
    // editing for corrections). Unset: asked of the session when shown.
    struct PrawaJednostki {
        bool Edytowalny = false;
        bool JednostkaEdytowalna = false;
    };
    std::optional<PrawaJednostki> PrawaZOtwarcia;
    // Saving only what was changed (see above).
    bool ZapisZmienionych = false;
    // The state follows the versions' cursor by itself (PodlaczModul); off:
    // the form refreshes it (OdswiezStan) from its own handler.
    bool SledzWersje = true;

    // The module's header versions (nullptr without a module).
    db::MemTable *Naglowek() const;

    // ---- showing ------------------------------------------------------------------------------
    // The report types whose units may always be corrected (the statements:
    // OpisTypuSprawozdania::edytowalnyWZamknietejJednostce).
    static bool TypSprawozdaniaFinansowego(const QString &typ);
    // The rights and switches of the form for the module's session:
    // "Zamykanie sprawozdań", "Usuwanie sprawozdań" and "Modyfikacja" of
    // group "Uprawnienia", the unit's editing in the period, the reopen
    // switch of the configuration (section "Zaawansowane", "OtwieranieZak").
    UprawnieniaInpJB UstalUprawnienia() const;
    // Showing the form: the module hooked (PodlaczModul), the rights
    // settled, the state shown and the form's PoPokazaniu run.
    void Pokaz();
    // Every change of the current header row refreshes the state; and off.
    void PodlaczModul();
    void OdlaczModul();

    // ---- the state ------------------------------------------------------------------------------
    WersjaInpJB BiezacaWersja() const;
    // The status line cleared, the buttons' state computed and handed to
    // the form's PokazStanWeryfikacji; the state as applied.
    void OdswiezStan();
    const StanPrzyciskowInpJB &Stan() const { return m_stan; }
    bool WersjaOtwartaIEdytowalna() const;
    // The module holds a version, and it is not approved.
    bool WersjaOtwarta() const;

    // ---- the modified mark --------------------------------------------------------------------------
    bool Zmieniony() const { return m_zmieniony; }
    // Sets or clears it and tells the form (PokazZmiane).
    void UstawZmieniony(bool zmieniony);
    // Sets or clears it without telling the form.
    void OznaczZmiane(bool zmieniony) { m_zmieniony = zmieniony; }

    // ---- saving -----------------------------------------------------------------------------------
    // The header (and, when editable, the remarks and the empty-report mark)
    // written; an approved version is left as it is.
    void ZapiszZmiany();
    // The form's edits posted; when editable the rows saved (`zatwierdzenie`:
    // the save before approval, with the control sum). A refused save shows
    // the module's words (or "Nie udało się zapisać sprawozdania.") and raises EAbort.
    void ZapiszDaneSprawozdania(bool zatwierdzenie);
    // Both, in the order of the saving discipline.
    void ZapiszWszystko();
    // A save of the rows (or an export of them) is under way: a total past
    // its range found on the way is its refusal to tell (SumyDoZapisu), not
    // the form's.
    bool Zapisywanie() const { return m_zapisywanie; }
    // Before the form's rows are exported as they stand: the totals computed
    // anew; one its cell cannot hold is told and raises EAbort (nothing exported).
    void SprawdzSumyEksportu();
    // Posts the header record being edited, its before-post checks held back.
    void ZatwierdzDane();
    // The form activated: closing saves again (not once the only version is
    // deleted and the form is on its way out).
    void Aktywacja()
    {
        if (!m_bezWersji)
            ZapisujPrzyZamknieciu = true;
    }
    // The form closes: everything saved when the flag says so, the module
    // unhooked. A failed save keeps the form open (raising), but for one
    // refused because another workstation saved the version since its rows
    // were loaded, which can never succeed: then the user is asked whether
    // to close without the rows typed here, and on "Tak" the stored version
    // is loaded and the rows it lacks are shown (ZapisanaGdzieIndziej).
    void Zamykanie();
    // "Zamknij bez zapisywania zmian": asks first when the form may hold
    // what was typed and not saved; true to close.
    bool ZamknacBezZapisu();
    // "↻" of the form: what was typed saved, then the version read anew as
    // stored. A save refused as above asks whether to load the stored
    // version, showing the rows typed here that it lacks.
    void Odswiez();
    // The close menu of the "Zamknij" button, handed this form and its flag.
    MenuZamykania &Menu(QObject *formularz);

    // ---- the version chooser ----------------------------------------------------------------------
    // Opening: everything saved, the current version remembered.
    void OtworzWybor();
    // "Tak": the version under the cursor loaded.
    void WybierzWersje();
    // Loads the current version (the form's load hooks around it).
    void WczytajWersje();
    // "Anuluj": back to the version remembered.
    void AnulujWybor();
    // Closing the chooser: PoPokazaniu for an editable open version; false otherwise.
    bool ZamknijWybor();

    // ---- the buttons ------------------------------------------------------------------------------
    void Korekta();        // "Korekta"
    void Weryfikuj();      // "Weryfikacja" / "Błędy"
    void Zatwierdz();      // "Zatwierdź"
    void Otworz();         // "Otwórz"
    // "Usuń": true when the version was deleted (the form may be closed then).
    bool UsunSprawozdanie();
    // The print action: saved, the form's controls held, its printout
    // prepared and shown; the controls back and the signatories closed in any case.
    void DrukPodgladAkcja();

private:
    TdtmSprawJB &modul() const;   // raises without one
    void zapiszNaglowek(db::DataSet &ds);
    void zapiszZmienione(bool zatwierdzenie);
    [[noreturn]] void bladZapisu(const QString &tekst);
    // The save before the form's rows are left: the failure's words, not
    // shown (a refusal already told raises EAbort).
    std::optional<QString> zapiszPrzedWyjsciem();
    // A save failed with `opis`: told (raising EAbort) unless another
    // workstation saved the version since; then `pytanie` is asked after the
    // refusal, and "Tak" loads the stored version and shows the rows typed
    // here that it lacks. False for "Nie".
    bool porzucOdrzucone(const QString &opis, const QString &pytanie);
    // The form's own report of a failed save of the rows is used (not while
    // approving, nor for a refusal the way out asks about).
    bool zglaszaBlad(bool zatwierdzenie);
    // The version shown read anew from the database: its headers and rows.
    void wczytajZapisana();
    // The form's totals computed for the save: a refusal refuses the save.
    void sprawdzSumy();

    HakiInpJB &m_haki;
    StanPrzyciskowInpJB m_stan;
    MenuZamykania m_menu;
    std::optional<db::Bookmark> m_zakladkaWersji;
    bool m_bezWersji = false;   // the only version was deleted: nothing may be saved
    bool m_zmieniony = false;
    bool m_bladZapisuWyjatkiem = false;   // the save before printing raises its failure (BladZapisuPrzedWydrukiem)
    bool m_wyjscie = false;   // the save before the rows are left (zapiszPrzedWyjsciem) raises its failure
    bool m_zapisywanie = false;
    QMetaObject::Connection m_polaczenie;
};
