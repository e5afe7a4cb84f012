#pragma once
// The input form of the receivables report "N" (Rb-N) of periods ending
// before 2008-01-01, and its opener: the one wide row MemN2 as one matrix of
// 8 rows by 12 amount cells ("Ed_" + field). No pages, lists, sums,
// workbook or signed printout; the frame gives the versions, the bottom
// buttons and saving.
#include "reports/debt/liabilities/FormularzZN.h"

class TdtmSprawJB_ZN;

class TFrmInpN2JB : public TFrmKomorkiZN {
    Q_OBJECT
public:
    // The session of "N" is open on `modul`.
    TFrmInpN2JB(SesjaSprawozdania &sesja, TdtmSprawJB_ZN &modul, QWidget *wlasciciel = nullptr);

    QWidget *PanelN = nullptr;

    // ---- the frame's hooks ------------------------------------------------------------------------
    void ZatwierdzEdycje(bool zUwag) override;
    void PrzedZapisem() override;
    void PrzygotujWydruk() override;
    void PoPokazaniu() override;
    void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) override;
    void BtnViewClick() override;

protected:
    bool LiczGrupe() override;
    QList<db::MemTable *> TabeleFormularza() const override;
    void PrzedPierwszymPokazaniem() override;
};

namespace InpN2JB {

// Opens the receivables report of the session's unit and period in the form
// (from the import buffer `idBufora` for a read-only look) and ends the
// session whatever happens.
void OtworzSprawozdanie(bool zBufora, int idBufora);

} // namespace InpN2JB
