#pragma once
// What the input form's controller (SterownikInpJB) asks of the form around
// the shared actions. The base form (TFrmInpJB) implements every hook; a
// family's form overrides those its report needs and calls the base where
// the base does something.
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
};
