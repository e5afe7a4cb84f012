#pragma once
// The logic of the liabilities form of periods from 2008, without widgets:
// the handlers it puts on the data module's tables while it is shown
// (numbering of the lists, the contracts' date checks, zeros for empty
// amounts, numbering of units added by hand), the automatic or manual sums
// of tabs A and B, the rows the report must have before it is saved, the
// units list emptied outside the annual report, and the recount of a
// group's report. The form binds it to its controls; the tests drive it
// headless.
#include "reports/debt/liabilities/SterownikZ.h"
#include "reports/debt/liabilities/UkladFormularzaZ.h"

#include <QSet>

class SterownikZ21 : public SterownikZ {
public:
    explicit SterownikZ21(TdtmSprawJB_ZN &modul);
    ~SterownikZ21() override;

    // The tabs and sections of the session period (settled at creation).
    const UkladOkresuZ &Okres() const { return m_okres; }

    // The shared handlers, the numbering of units added by hand and the
    // reload rule of the units list; Odlacz takes them all off again.
    void Podlacz() override;
    void Odlacz() override;

    // ---- sums ------------------------------------------------------------------------------------
    bool AutoSumy() const { return m_autoSumy; }
    // Tab 1 (A) or 2 (B): computed when asked and writable, else checked.
    // The sum fields that disagree with their parts (check mode). A total
    // past the range of its cell writes none of the tab's totals: OdmowaSum
    // of the tab tells why (empty when they were written or only checked).
    QSet<QString> PrzeliczSumy(int zakladka, bool licz);
    const QString &OdmowaSum(int zakladka) const { return m_odmowySum[zakladka == 2 ? 1 : 0]; }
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

    // ---- rows ------------------------------------------------------------------------------------
    // Outside the annual report of a writable version the units list is emptied.
    void OproznijListeJednostek();
    // The group's sums in place of the report (the header may still be
    // edited; no save). False with the module's reason.
    bool SumujGrupe();

private:
    UkladOkresuZ m_okres;
    bool m_autoSumy = true;
    QString m_odmowySum[2];
};
