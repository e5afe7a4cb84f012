#pragma once
// The Rb-32 report form: the financial plan of a special means on three tabs,
// for periods ending before 2006 (its callers check the period). It has no
// worksheet export.
#include "reports/plans/rb3x/FormularzRb3x.h"

class TfrmInpRB32JB : public TfrmInpRb3x {
    Q_OBJECT
public:
    explicit TfrmInpRB32JB(SesjaSprawozdania &sesja, QWidget *wlasciciel = nullptr);
    void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) override;
};

namespace InpRB32JB {
void OtworzSprawozdanie(bool zBufora, int PODTYP, int BufId);
} // namespace InpRB32JB
