#pragma once
// The input form of the receivables-by-title report "PRBN" ("Należności
// (BP)") and its opener: one grid of 96 edit cells ("Ed_" + field) on the
// single row of MemPRBN, 8 rows (N .. N41) by 12 columns, the tab order down
// the columns. Nothing is summed here: every cell, totals included, is
// keyed in and the verification rules check the relations the captions
// state.
#include "reports/debt/debt-by-title/FormularzPRB.h"

class TfrmInpPRBNJB : public TFrmInpPRBJB {
    Q_OBJECT
public:
    TfrmInpPRBNJB(SesjaSprawozdania &sesja, TdtmSprawJB_PRB &modul, QWidget *wlasciciel = nullptr);

    QWidget *TabN = nullptr;

    void EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa) override;

    void PoPokazaniu() override;

protected:
    QList<db::MemTable *> TabeleFormularza() const override;
    void KrawedzGrupy(int grupa, int wynik) override;
};

namespace InpPRBNJB {

// Opens the receivables-by-title report of the session's unit and period for
// the plan row `podtyp` (0: the user chooses it), or from the import buffer
// `idBufora` for a read-only look, and ends the session whatever happens.
void OtworzSprawozdanie(bool zBufora, int podtyp, int idBufora);

} // namespace InpPRBNJB
