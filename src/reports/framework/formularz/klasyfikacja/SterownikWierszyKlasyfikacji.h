#pragma once
// What the classification-grid report forms (the revenue report Rb-27S, the
// expenditure report Rb-28S, the non-expiring expenditure report) do beyond
// the input forms' frame, without widgets. The frame's controller
// (SterownikInpJB: rights, the buttons' state, saving and the modified mark,
// the versions, correction, verification, approval, reopening, deletion,
// the print action) serves these forms too, saving only what was changed
// (ZapisZmienionych); this controller answers its hooks (HakiInpJB) for
// them and holds what only the grid has: the row handlers' events (and the
// amount checks that follow them), the error marks on the rows, the partial
// reports summed into the whole report, the negative-report state, the grid
// state (rows read-only, editing, the sum switch), the caption with its " *",
// the manual/automatic sums, and the printouts and exports every such form
// offers in its own layout: print variants from other templates, the
// e-signed printout, CSV, xlsx of the report or of every unit of the period,
// the clipboard (implemented in PoleceniaWierszyKlasyfikacji.cpp). A form
// gives its template names, its symbol and its grid's columns; nothing here
// knows a family's tables.
//
// It works on the report module and the input state of its report session
// and talks to the user only through the dialog service. What depends on
// the family's grid and tables it asks of the form
// (HakiFormularzaKlasyfikacji). A form is a plain window holding both
// controllers; it binds its controls to their routines and applies
// StanFormularzaKlasyfikacji to them in ZastosujStan.
//
// Failures: the session routines show their message and raise the silent
// cancellation (EAbort); the routines here let it through to the form,
// which swallows it (a failed save leaves the form open, modified).
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/formularz/HakiInpJB.h"
#include "reports/framework/formularz/StanPrzyciskowInpJB.h"
#include "reports/framework/formularz/SterownikInpJB.h"
#include "reports/framework/formularz/klasyfikacja/SumyKlasyfikacji.h"
#include "platform/db/DataSet.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class MemTable;
} // namespace db
class SesjaSprawozdania;
class TdtmDrukJB;
class TdtmInpJB;
class TEksportXlsx;
class TRaportJB;
struct MetrykaSprawozdania;
struct UkladSiatki;

// What the form shows after the states are applied.
struct StanFormularzaKlasyfikacji {
    // The command bar: "Usuń", "Korekta", "Zatwierdź", the navigator, the
    // verification caption, the correction label, "Otwórz".
    StanPrzyciskowInpJB Przyciski;
    // The rows (and the manual sum edits) may not be changed.
    bool WierszeTylkoDoOdczytu = true;
    // An open version of an editable report: the report date writable, the
    // grid editing cells, both sum buttons enabled.
    bool Edycja = false;
    // The manual/automatic sum switch.
    bool PrzelaczSumAktywny = false;
    // The header's AutoSum is not "T": the manual sums are shown and kept.
    bool SumowanieReczne = false;
    // The window caption (with the partial report's name and " *").
    QString Tytul;

    bool operator==(const StanFormularzaKlasyfikacji &) const = default;
};

// The command bar of the classification-grid forms: the input forms' rules,
// and "Otwórz" is not offered at all while partial reports are switched on.
StanPrzyciskowInpJB StanPolecenKlasyfikacji(const UprawnieniaInpJB &u, const WersjaInpJB &w, bool czastkowe);

// The warning after a load that suffixed doubled classification rows.
void OstrzezeniePodwojonych();

// The xlsx sheet of a classification form's report: the metadata block, a
// header row of the titles of the grid's visible columns (but "U"), then one
// row per report row with a cell for each of those columns in the same order:
// text fields (the codes) as texts, amounts as money cells.
struct ArkuszXlsxKlasyfikacji {
    QString prefiks;              // the work folder: prefix + year (+ unit for one report): "D", "W", "NWS"
    int kolumny = 18;             // the sheet's declared last column
    QList<int> szerokosci;        // column widths
    QString szablon;              // the workbook template (the program's when empty)
    std::function<UkladSiatki()> siatka;   // the grid's columns over the report rows

    void Zapisz(TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &m) const;
};

class HakiFormularzaKlasyfikacji {
public:
    virtual ~HakiFormularzaKlasyfikacji() = default;
    // Posts the current sum row (without checks) and the current row (with
    // the row check); a refused row raises EAbort.
    virtual void ZatwierdzWiersze() = 0;
    // Recomputes every sum row of the report (nothing where the form has none).
    virtual void PrzeliczWszystkieSumy() = 0;
    // The rows the report's sums are kept of (its sum rows, and the sums
    // by dział and of the report its printouts give), each set with the
    // fields a sum is kept by and its amounts. Body: none (no sums held to a range).
    virtual QVector<ZbiorSum> ZbioryDoSum() { return {}; }
    // Sums the unit's partial reports into the rows (the whole report).
    virtual void SumujCzastkowe() = 0;
    // Rebuilds the sums and saves the rows that came without them (ZRODLODAN "X").
    virtual void PrzeliczIZapisz() = 0;
    // Whether the last load suffixed doubled classification rows.
    virtual bool PodwojoneWiersze() = 0;
    // The controls follow the state (and the form's own column rules).
    virtual void ZastosujStan(const StanFormularzaKlasyfikacji &stan) = 0;
    // The caption changed (modified mark).
    virtual void PokazTytul(const QString &tytul) = 0;
    // The error marks were switched off or on: the switch, its hint, the rows repainted.
    virtual void PokazZnaczniki(bool wlaczone) = 0;
    // The standard printout (the approval's print question answered yes).
    virtual void Drukuj() = 0;
    // Closes the form (after the only version was deleted).
    virtual void ZamknijFormularz() = 0;
};

class SterownikWierszyKlasyfikacji : public HakiInpJB {
public:
    // `ramka` the form's frame controller (made after this one, with this
    // one as its hooks; only kept here until PodlaczRamke). `sesja` the
    // report session the form works in; its input state and print module
    // are the ones used (nullptr, or a part it did not make: those of the
    // program, for a form made on a module alone).
    SterownikWierszyKlasyfikacji(HakiFormularzaKlasyfikacji &haki, SterownikInpJB &ramka, SesjaSprawozdania *sesja,
                                 TdtmSprawJB *modul, const QString &typ);
    // The frame controller bound to the module and the type, saving only
    // what was changed, the unit's editing the opener's (not editable until
    // it settles it), its state refreshed by the form (ZmianaWersji).
    void PodlaczRamke();
    SterownikWierszyKlasyfikacji(const SterownikWierszyKlasyfikacji &) = delete;
    SterownikWierszyKlasyfikacji &operator=(const SterownikWierszyKlasyfikacji &) = delete;

    SterownikInpJB &Ramka() { return m_ramka; }
    const QString &Typ() const { return m_typ; }
    TdtmSprawJB *Modul() const { return m_modul; }
    // The module's header versions (nullptr without a module).
    db::MemTable *Naglowek() const;

    // ---- set by the opener before the form is shown ------------------------------------------------------
    // (the unit's editing: the frame's PrawaZOtwarcia; from the buffer: its ZBufora)
    int Czastka = 0;                    // the partial report shown (0: the whole report)
    bool ZCzastkami = true;
    // The form asks whether an empty report of a type that must be sent even
    // empty is to stay empty (a budget part's forms never ask).
    bool PytaniaONegatywnym = true;             // the family keeps partial reports (the non-expiring one does not)
    bool Grupa = false;                 // the unit is a unit group
    // The rows' paragraphs checked by their KOD before the closing save (a
    // family whose KOD is only a free code of the row switches it off).
    bool KontrolaKompletnosci = true;

    // The opener's editing (rights, not from the buffer, the unit editable
    // in the period), and that of a look at the import buffer.
    bool Edytowalny() const;
    bool ZBufora() const { return m_ramka.ZBufora; }

    // ---- the form's state ------------------------------------------------------------------------------------
    // The row handlers act only while the events are on; the amount
    // fields' numeric checks follow them.
    bool Zdarzenia() const { return m_zdarzenia; }
    void UstawZdarzenia(bool wlaczone);
    bool Pokazany() const { return m_pokazany; }
    bool Znaczniki() const { return m_znaczniki; }
    // 0 data entered; 1 an empty report of the type must still be sent and
    // none is entered yet; 2 the user chose to leave the report empty.
    int StanNegatywny = 0;
    // Whether the form asks about an empty report of its type that must be
    // sent even empty (PytaniaONegatywnym and the period's setting of the
    // type): read once for a showing of the form, by its cell checks and its
    // negative-report state alike.
    bool NegatywnyDoPrzekazania();
    // Partial reports are on in the session (settled when shown).
    bool CzastkoweWlaczone = false;
    // The caption without the modified mark: the report symbol, the unit's
    // name, the partial report's name.
    QString TytulBazowy() const;
    QString Tytul() const;

    // ---- creating and showing --------------------------------------------------------------------------------
    // Creation: the caption and the modified mark the session start left.
    void Utworz();
    // The cursor moved in the versions grid (once the form is shown).
    void ZmianaWersji();

    // ---- the state -------------------------------------------------------------------------------------------
    // The module holds a version of the report.
    bool JestWersja() const;
    bool WersjaOtwarta() const { return m_ramka.WersjaOtwarta(); }
    // The form shows the whole report of a unit that keeps partial reports
    // in the period (partial reports on, CZAST 0, an assignment in SPRCZAST_JB).
    bool CaloscZCzastkami() const;
    const StanFormularzaKlasyfikacji &Stan() const { return m_stan; }

    // ---- the buttons of the grid -----------------------------------------------------------------------------
    void PrzelaczZnaczniki(bool wlacz);

    // ---- sums ------------------------------------------------------------------------------------------------
    // The sum switch: manual (true) or automatic; the way back to automatic
    // asks first. False when the user kept the manual sums.
    bool UstawSumowanieReczne(bool reczne);
    bool SumowanieReczne() const;
    // The recompute button of the automatic panel.
    void PrzeliczSumy();

    // ---- printing --------------------------------------------------------------------------------------------
    // The printing frame: the addressee asked, then the frame's print action
    // with `pokaz` preparing and showing the printout (saved, the displays
    // held and the events off meanwhile; everything back and the
    // signatories closed afterwards).
    void Drukuj(const std::function<void()> &pokaz);

    // ---- printouts and exports ---------------------------------------------------------------------
    // The file of a template object valid for the report: its version on
    // the last day of the report's period (of the session's without a report).
    QString PlikSzablonu(const QString &obiekt) const;
    // A printout from another template: `obiekt` (its version) loaded, shown
    // through the printing frame, and `glowny` loaded back whatever happened.
    // False when the template could not be loaded (the loader told why).
    bool DrukujSzablonem(TRaportJB &raport, const QString &obiekt, const QString &glowny,
                         const std::function<void()> &pokaz);
    // The e-signed printout: the report's electronic signatures opened before
    // and closed afterwards, also when the printout fails.
    bool DrukujEPodpis(TRaportJB &raport, const QString &obiekt, const QString &glowny, const std::function<void()> &pokaz);
    // CSV: the printing frame around the print module's CSV export (`przygotuj`
    // fills the data sets), the file name from `symbol` and the report's period.
    bool EksportujCSV(TRaportJB &raport, const QString &szablon, const QString &szablonCsv, const QString &symbol,
                      const std::function<void()> &przygotuj);
    // The clipboard: saved when modified, the header written, then `kopiuj`.
    void DoSchowka(const std::function<void()> &kopiuj);
    // The report as an xlsx workbook (one sheet named after the session's
    // unit); the written file (the writer asks for its name).
    QString EksportXlsx(const ArkuszXlsxKlasyfikacji &arkusz);
    // One sheet per unit of the session period with a report of the type.
    // What was typed is saved first (a refused save stops the export); the
    // form's report and version are loaded back afterwards, read-only as they were.
    QString EksportXlsxWszystkie(const ArkuszXlsxKlasyfikacji &arkusz);

    // The partial-report checks count on the dictionary database (tests).
    int NiezatwierdzoneCzastkowe() const;

    // ---- the frame controller's hooks -------------------------------------------------------------
    void ZatwierdzEdycje(bool zUwag) override;      // the form's rows posted
    // Every sum of the rows held to its range first: one past it is the
    // refusal, and no sum row is recomputed; else every sum row recomputed.
    QString SumyDoZapisu() override;
    void PrzedZapisem() override {}                 // (the sums were recomputed by SumyDoZapisu)
    void PrzygotujWydruk() override {}
    void WstrzymajKontrolki() override;             // the header's and the module's displays
    void WznowKontrolki() override;
    void PoPokazaniu() override {}
    void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) override;   // the grid's state too
    void BtnViewClick() override;                   // the standard printout
    void UruchomWydruk() override;                  // the printout Drukuj was given
    void ZamknijFormularz() override;
    void BezZdarzen(const std::function<void()> &akcja) override;
    void PrzedPokazaniem() override;                // partial reports summed, the negative-report state
    void Pokazano() override;                       // events on; rows without their sums summed and saved
    void PokazZmiane(bool zmieniony) override;      // the caption; setting it switches the marks off
    void SprawdzPrzedZapisem() override;            // the rows' classification complete
    void PrzedWczytaniem() override;                // the marks off
    void PoWczytaniu() override;                    // doubled rows told; the form modified
    void PoKorekcie() override;                     // the correction loaded, partial reports summed into it
    void PoUsunieciu() override;                    // the version left is not modified
    bool MoznaZatwierdzic() override;               // every partial report approved first
    void Zatwierdzanie(const std::function<void()> &akcja) override;
    void PokazBledy() override;                     // the error list again while the marks are on

private:
    TdtmSprawJB &modul() const;
    TdtmInpJB *wprowadzanie() const;
    TdtmDrukJB *modulDruku() const;
    void zapiszRekordNaglowka();
    void sumujCzastkowe();

    HakiFormularzaKlasyfikacji &m_haki;
    SterownikInpJB &m_ramka;
    SesjaSprawozdania *m_sesja;
    QPointer<TdtmSprawJB> m_modul;
    QString m_typ;
    std::optional<bool> m_negatywnyDoPrzekazania;   // read for the showing under way
    bool m_zdarzenia = false;
    bool m_pokazany = false;
    bool m_znaczniki = false;
    StanFormularzaKlasyfikacji m_stan;
    std::function<void()> m_pokaz;   // the printout being shown by Drukuj
};

// The events off for a scope (back to what they were afterwards).
class WylaczoneZdarzenia {
public:
    explicit WylaczoneZdarzenia(SterownikWierszyKlasyfikacji &s) : m_s(s), m_byly(s.Zdarzenia()) { s.UstawZdarzenia(false); }
    ~WylaczoneZdarzenia() { m_s.UstawZdarzenia(m_byly); }
    WylaczoneZdarzenia(const WylaczoneZdarzenia &) = delete;
    WylaczoneZdarzenia &operator=(const WylaczoneZdarzenia &) = delete;

private:
    SterownikWierszyKlasyfikacji &m_s;
    bool m_byly;
};
