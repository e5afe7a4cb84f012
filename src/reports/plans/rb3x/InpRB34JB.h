#pragma once
// The Rb-34 report form: the execution of a unit's financial plan kept per
// section and chapter, on three tabs. A partial report (a symbol in VAL1)
// has one section and chapter, fixed by its plan row; the summary report
// (VAL1 "0") has rows of any and may be loaded from the partial ones. From
// 2012 on the partial reports are locked unless the setting allows them.
// The control numbers count the section and chapter of every row (the
// ministry system) or once per run of rows with the same pair (the
// regulation); the report's parameter SUMY_ROZP keeps the choice.
#include "reports/plans/rb3x/FormularzRb3x.h"

class QToolButton;

class TfrmInpRB34JB : public TfrmInpRb3x {
    Q_OBJECT
public:
    explicit TfrmInpRB34JB(SesjaSprawozdania &sesja, QWidget *wlasciciel = nullptr);

    bool Sumaryczne = false;          // VAL1 "0"
    bool WgRozporzadzenia = false;    // the counting mode (SUMY_ROZP "1")
    QToolButton *btnSumaryczne = nullptr;

    // The sums button: by the regulation -> off -> by the ministry system -> by the regulation.
    void btnSumyClick(bool wlaczone) override;
    // The summary report loaded from the unit's partial reports (after the question).
    void btnSumaryczneClick();
    void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) override;
    void PrzygotujWydruk() override;
    QString OpisPozycji(const QString &kod, const QString &par) const override;
    void EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa) override;
    // The caption of the sums button for the state.
    static QString TytulSum(bool autoSum, bool wgRozporzadzenia);
    // The template pages not printed: the fourth and fifth of a template of more than four pages.
    static QList<int> UkryteStronyRb34(int stron);

protected:
    void poWypelnieniu() override;

private:
    void ustawTryb(bool wgRozporzadzenia);
    void zapiszTryb(const QString &wartosc);
};

namespace InpRB34JB {
void OtworzSprawozdanie(bool zBufora, int PODTYP, int BufId);
// The label of a row of tab C in the program's current period; `tekst` is
// left as it is for any other pair.
void PodajOpisPozycji(const QString &KOD, const QString &PAR, QString &tekst);
QString OpisPozycji(const OkresRb3x &okres, const QString &KOD, const QString &PAR);
// The partial report is locked: a partial plan row (VAL1 not "0", empty
// included) while the lock `blokada` is in force.
bool Zablokowane(const QString &VAL1, bool blokada);
} // namespace InpRB34JB
