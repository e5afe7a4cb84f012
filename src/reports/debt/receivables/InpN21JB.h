#pragma once
// The input form of the receivables report of periods ending on or after
// 2008-01-01 (Rb-N, type "N"), "Sprawozdanie o stanie należności wg
// tytułów": tab A with the "NA" positions by kind of debtor (columns 1 to
// 17), tab B with the guarantees part (columns 1 to 8). The remark of a row
// is edited on the tab shown. Printing: "jb_frSprN21.frf" (its version for
// the period), the simplified header "jb_frSprN21A.frf", the e-signed
// "jb_frSprN21_epodpis.frf".
#include "reports/framework/formularz/pozycje/FormularzPozycji.h"
#include "reports/debt/receivables/dmSprawJB_N21.h"

class TFrmInpN21JB : public TFrmInpPozycjiJB {
    Q_OBJECT
public:
    TFrmInpN21JB(SesjaSprawozdania &sesja, TdtmSprawJB_N21 &modul, QWidget *wlasciciel = nullptr);

    static std::array<ZakladkaPozycji, 2> Zakladki();
    // The templates: 0 the plain printout, 1 the simplified header, 2 e-signed.
    static QString NazwaSzablonu(int wariant);

    void BtnViewClick() override;
    void EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa) override;

    QAction *PreviewRpt = nullptr, *UproszczonyNaglowek = nullptr;
    QToolButton *BtnViewEPodpis = nullptr;
};

namespace InpN21JB {
// The opener of the main window's receivables button (periods from 2008)
// and of the import wizard (`zBufora` with the buffer's identifier).
void OtworzSprawozdanie(bool zBufora = false, int bufId = 0);
} // namespace InpN21JB
