#pragma once
// The input form of the profit and loss account (comparative variant): the
// positions in a grid with the amounts of the previous and the current year,
// the computed lines skipped by the cursor and shown bold and grey, the
// subtotals recomputed after every posted row; the remarks page; the views in
// whole złoty and thousands (for viewing only); last year's amounts carried
// over; a unit group's report filled from its members; printing (plain, with
// the report date, e-signed) and the xlsx export. The version band, status,
// approval, correction and the other bottom buttons are the frame's.
#include "reports/statements/FormularzZestawienia.h"
#include "reports/statements/profit-loss-fund/dmSprawJB_ZS.h"

#include <QPointer>

class QPushButton;
class QTabWidget;
namespace db {
class DataGrid;
} // namespace db
namespace bilanse {
class SiatkaBilansu;
} // namespace bilanse

class TFrmInpZSJB : public TFrmInpZestawienia {
    Q_OBJECT
public:
    // The ZS session is open; its module is the current report module;
    // `nowe`: the version was begun by this opening.
    TFrmInpZSJB(SesjaSprawozdania &sesja, bool nowe = false, QWidget *wlasciciel = nullptr);
    ~TFrmInpZSJB() override;

    TdtmSprawJB_ZS *Modul() const { return m_modul; }

    // ---- the hooks of the frame ------------------------------------------------------------------
    void ZatwierdzEdycje(bool zUwag) override;
    // The subtotals computed anew from the rows (none while the version may not be changed).
    QString SumyDoZapisu() override;
    void PrzygotujWydruk() override;
    void PoPokazaniu() override;
    void UruchomWydruk() override;
    void BtnKorClick() override;
    void EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa) override;

    // ---- the form's own actions -------------------------------------------------------------------
    void RoundComboChange(int indeks);
    void btnGrupSumClick();

    // ---- controls --------------------------------------------------------------------------------
    QTabWidget *Strony = nullptr;
    db::DataGrid *GridZS = nullptr;
    QPushButton *btnGrupSum = nullptr;
    bilanse::SiatkaBilansu *Siatka = nullptr;

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;
    bool ZapiszBiezacyWiersz() override;
    void UstawEdycje() override;

private:
    void zbuduj();
    db::DataSet *daneSiatki() const;

    QPointer<TdtmSprawJB_ZS> m_modul;
};

namespace InpZSJB {
// The main window's opener and the import wizard's (`zBufora` with the
// buffer's identifier): opens the session, aligns an open version with the
// positions in force (telling the user of changes), offers a new report the
// carry-over or, for a unit group, the members' sums, shows the form modally
// and always closes the session.
void OtworzSprawozdanie(bool zBufora = false, int bufId = 0);
} // namespace InpZSJB
