#pragma once
// The logic of the liabilities form of periods from 2008, without widgets:
// the handlers it puts on the data module's tables while it is shown
// (numbering of the lists, the contracts' date checks, zeros for empty
// amounts, numbering of units added by hand), the automatic or manual sums
// of tabs A and B, the rows the report must have before it is saved, the
// units list emptied outside the annual report, and the recount of a
// group's report. The form binds it to its controls; the tests drive it
// headless.
#include "reports/debt/formularz/KontrolaDat.h"
#include "reports/debt/formularz/NumeracjaListy.h"
#include "reports/debt/liabilities/UkladFormularzaZ.h"

#include <QPointer>
#include <QSet>
#include <functional>

class TdtmSprawJB_ZN;

class SterownikZ21 {
public:
    explicit SterownikZ21(TdtmSprawJB_ZN &modul);
    ~SterownikZ21();
    SterownikZ21(const SterownikZ21 &) = delete;
    SterownikZ21 &operator=(const SterownikZ21 &) = delete;

    TdtmSprawJB_ZN &Modul() const { return *m_modul; }
    // The tabs and sections of the session period (settled at creation).
    const UkladOkresuZ &Okres() const { return m_okres; }

    // The form is shown and its own handlers act (off while it loads or saves).
    bool Pokazany = false;
    bool Zdarzenia = false;
    // The open version may be changed here (the form's editing state).
    bool Zapisywalny = false;

    // ---- what the form does for the handlers ----------------------------------------------------
    // The grid's current row number, for the number of a new contract.
    std::function<int()> WierszUmowy;
    // A contract refused by a date check: the form shows tab D, selects the
    // column and tells the message (KontrolaDat::TytulKomunikatu).
    std::function<void(const NaruszenieDat &)> OdrzuconaUmowa;

    // Puts the handlers on the module's tables (and the reload rule on the
    // module); Odlacz takes them all off again.
    void Podlacz();
    void Odlacz();

    // ---- sums ------------------------------------------------------------------------------------
    bool AutoSumy() const { return m_autoSumy; }
    // Tab 1 (A) or 2 (B): computed when asked and writable, else checked.
    // The sum fields that disagree with their parts (check mode).
    QSet<QString> PrzeliczSumy(int zakladka, bool licz);
    // Leaving a cell of the tab: computed in automatic mode, checked otherwise.
    QSet<QString> PoWyjsciu(int zakladka) { return PrzeliczSumy(zakladka, m_autoSumy); }
    // The switch: automatic mode asks first whether the hand sums may be
    // replaced (false: it stays manual); then both tabs are computed.
    bool UstawAutoSumy(bool automatyczne);
    // The sum fields of both tabs that only the sums write (automatic mode,
    // or a report that may not be changed).
    bool SumyTylkoDoOdczytu() const { return m_autoSumy || !Zapisywalny; }
    // Makes the sum fields read-only or writable as SumyTylkoDoOdczytu says.
    void UstawPolaSum();
    static const UkladSum &Sumy(int zakladka);

    // The session's unit is a unit group (TYP_JB "G" in its row of the period).
    bool JednostkaGrupowa() const;

    // ---- rows ------------------------------------------------------------------------------------
    // MemZ2KP has its one row, every empty amount 0.
    void UzupelnijKP();
    // MemZ2 has its one row, every empty amount 0 (before a save).
    void UzupelnijZ2();
    // Outside the annual report of a writable version the units list is emptied.
    void OproznijListeJednostek();
    // The group's sums in place of the report (the header may still be
    // edited; no save). False with the module's reason.
    bool SumujGrupe();

private:
    void przedZapisemUmowy(db::DataSet &ds);

    QPointer<TdtmSprawJB_ZN> m_modul;
    UkladOkresuZ m_okres;
    bool m_autoSumy = true;
    bool m_podlaczony = false;
    NumeracjaListy m_umowy, m_kredyty, m_papiery, m_zagraniczne;
};
