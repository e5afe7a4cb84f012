#pragma once
// The input form of the State Treasury report (Rb-ZN, type "ZN"),
// "Sprawozdanie o stanie zobowiązań oraz należności Skarbu Państwa": tab A
// with the liabilities by debt title ("ZNZ"), tab B with the receivables
// ("ZNN"), both in the 17 columns of the receivables report. Down on the
// last row of either grid says "To już ostatnie pole tej tabeli
// sprawozdania."; the report's remark is the remark of part A's first row.
// Printing: "jb_frSprZN2.frf" and the e-signed "jb_frSprZN2_epodpis.frf".
#include "reports/framework/formularz/pozycje/FormularzPozycji.h"
#include "reports/debt/state-treasury/dmSprawJB_ZN2.h"

class TFrmInpZN2JB : public TFrmInpPozycjiJB {
    Q_OBJECT
public:
    TFrmInpZN2JB(SesjaSprawozdania &sesja, TdtmSprawJB_ZN2 &modul, QWidget *wlasciciel = nullptr);

    static std::array<ZakladkaPozycji, 2> Zakladki();
    // The templates: 0 the plain printout, 1 e-signed.
    static QString NazwaSzablonu(int wariant);

    void BtnViewClick() override;
    void EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa) override;

    QToolButton *EPodpisDrukButton = nullptr;

protected:
    db::DataSource *WierszUwag() override;
    void PoUwagach() override;
};

namespace InpZN2JB {
// The opener of the main window's Rb-ZN button and of the import wizard
// (`zBufora` with the buffer's identifier).
void OtworzSprawozdanie(bool zBufora = false, int bufId = 0);
} // namespace InpZN2JB
