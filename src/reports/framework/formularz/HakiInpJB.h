#pragma once
// What the input form's controller (SterownikInpJB) asks of the form around
// the shared actions. The base form (TFrmInpJB) implements every pure hook;
// a family's form overrides those its report needs and calls the base where
// the base does something. The hooks with a body are where the
// classification-grid forms (their grid controller, SterownikWierszyKlasyfikacji)
// do more than the other forms; the body is what the other forms do.
#include <QString>

#include <functional>

struct StanPrzyciskowInpJB;

class HakiInpJB {
public:
    virtual ~HakiInpJB() = default;

    // Posts any pending edit of the form's row tables. `zUwag`: called by
    // the remarks button. Base: nothing.
    virtual void ZatwierdzEdycje(bool zUwag) = 0;
    // Runs just before the report's rows are saved (sums, derived fields).
    // Base: nothing.
    virtual void PrzedZapisem() = 0;
    // The report's totals computed anew from its rows as they stand, on
    // every path that stores them (a save, the close, a verification, an
    // approval, a printout): why a total cannot be held by its cell (the
    // save is then refused, the rows kept in the form), empty when every
    // total was written. Body: empty (a form that computes no totals).
    virtual QString SumyDoZapisu() { return {}; }
    // Fills the printout's data sets and variables before it runs. Base: nothing.
    virtual void PrzygotujWydruk() = 0;
    // No screen updates of the report's tables while printing; and back.
    // Base: the header table.
    virtual void WstrzymajKontrolki() = 0;
    virtual void WznowKontrolki() = 0;
    // An editable open version is shown (after showing the form, after the
    // version chooser closes): typically focus the first field. Base: nothing.
    virtual void PoPokazaniu() = 0;
    // The buttons' state for the current version; a family may change `stan`
    // or its own controls before it calls the base, which applies it.
    virtual void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) = 0;
    // The print button as the family made it (its template and addressee
    // first, then the base's print action). Approval followed by "yes" to
    // the print question runs this one.
    virtual void BtnViewClick() = 0;
    // Shows the prepared printout. Base: the program's preview.
    virtual void UruchomWydruk() = 0;
    // Closes the form (its close handler saves when the flag says so).
    virtual void ZamknijFormularz() = 0;

    // ---- what some forms do around the shared actions (the bodies: nothing more) -----------------
    // Runs `akcja` with the form's row handlers held (loading, saving, printing).
    virtual void BezZdarzen(const std::function<void()> &akcja) { akcja(); }
    // Showing: after the rights are settled, before the state is shown; and
    // after the state is shown, before PoPokazaniu.
    virtual void PrzedPokazaniem() {}
    virtual void Pokazano() {}
    // The modified mark was set or cleared (the caption follows it).
    virtual void PokazZmiane(bool /*zmieniony*/) {}
    // Before the rows are written on the save that closing would make: a
    // refusal raises EAbort (nothing written).
    virtual void SprawdzPrzedZapisem() {}
    // Around a load of the current version by a command (the chooser's
    // "Tak", the version left after a deletion).
    virtual void PrzedWczytaniem() {}
    virtual void PoWczytaniu() {}
    // After a correcting version was made current. Body: the session
    // reloads its rows (uRTUtilsJB::WczytajPonownie).
    virtual void PoKorekcie();
    // After a version was deleted and the one left loaded. Body: the
    // session reloads its rows.
    virtual void PoUsunieciu();
    // "Zatwierdź" may go on (a refusal told by the form). Body: yes.
    virtual bool MoznaZatwierdzic() { return true; }
    // Runs the approval's own steps (the state follows once they are over).
    virtual void Zatwierdzanie(const std::function<void()> &akcja) { akcja(); }
    // After a verification and an approval: the form's error list again
    // where the form keeps it shown.
    virtual void PokazBledy() {}
};
