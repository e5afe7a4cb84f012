#pragma once
// The input form of the statement of changes in the unit's fund: all rows on
// "Całość"; on request the extra pages of the increases, the decreases and
// the result, where the unit also lists, names, orders and removes its own
// other increases and decreases; the subtotals recomputed by "Przelicz" (the
// position tree from 2008-10, the fixed steps of the older form before); the
// views in whole złoty and thousands (for viewing only); the carry-over of
// last year; a unit group's report filled from its members; printing and the
// xlsx export. The version band, status and bottom buttons are the frame's.
#include "reports/statements/FormularzZestawienia.h"
#include "reports/statements/profit-loss-fund/dmSprawJB_FJ.h"

#include <QPointer>

class QCheckBox;
class QPushButton;
class QTabWidget;
class QToolButton;
namespace db {
class DataGrid;
} // namespace db

class TFrmInpFJJB : public TFrmInpZestawienia {
    Q_OBJECT
public:
    TFrmInpFJJB(SesjaSprawozdania &sesja, QWidget *wlasciciel = nullptr);
    ~TFrmInpFJJB() override;

    TdtmSprawJB_FJ *Modul() const { return m_modul; }

    // ---- the hooks of the frame ------------------------------------------------------------------
    void ZatwierdzEdycje(bool zUwag) override;
    void PrzygotujWydruk() override;
    void PoPokazaniu() override;
    void UruchomWydruk() override;
    void EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa) override;

    // ---- the form's own actions -------------------------------------------------------------------
    void MultiTabCBClick();
    void FJPageControlChange();
    void ButtonPartSumClick();
    void RoundComboChange(int indeks);
    void BtnGrupSumClick();
    // Moves the current row of a list of the unit's own rows one place up or down.
    void Przesun(db::DataGrid *siatka, bool wGore);
    // The row of position `pozycja` is shown bold (by POGRUB from 2008-10, else top-level).
    bool Pogrubiona(const db::DataSet &dane, int wiersz) const;

    // ---- controls --------------------------------------------------------------------------------
    QTabWidget *FJPageControl = nullptr;
    QWidget *TabCalosc = nullptr, *TabZwiekszenia = nullptr, *TabZmniejszenia = nullptr, *TabWyniki = nullptr,
            *TabZaokraglenia = nullptr, *TabUwagi = nullptr;
    db::DataGrid *GridFJ = nullptr, *GridFJZ = nullptr, *GridFJZI = nullptr, *GridFJS = nullptr, *GridFJSI = nullptr,
                 *GridFJW = nullptr, *GridFJR = nullptr;
    QToolButton *BtnUpFJZI = nullptr, *BtnDnFJZI = nullptr, *BtnUpFJSI = nullptr, *BtnDnFJSI = nullptr;
    QToolButton *BtnUsunFJZI = nullptr, *BtnUsunFJSI = nullptr;
    QCheckBox *MultiTabCB = nullptr;
    QPushButton *ButtonPartSum = nullptr;
    QPushButton *BtnGrupSum = nullptr;

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;
    bool ZapiszBiezacyWiersz() override;
    void UstawEdycje() override;
    std::unique_ptr<TBZnaBO> PrzeniesienieBO() override;

private:
    void zbuduj();
    QWidget *stronaCzesci(const QString &etykieta, db::DataGrid *&gorna, db::MemTable *gornaDane, db::DataGrid *&dolna,
                          db::MemTable *dolnaDane, QToolButton *&wGore, QToolButton *&wDol, QToolButton *&usun);
    db::DataGrid *siatka(db::MemTable *dane, QWidget *rodzic, const char *nazwa);
    bool zapiszWiersz(db::DataGrid *g);
    bool klawisz(db::DataGrid *g, QKeyEvent *k);
    bool edytowalne() const;
    QList<db::DataGrid *> siatki() const;

    QPointer<TdtmSprawJB_FJ> m_modul;
    bool m_od2008 = true;
};

namespace InpFJJB {
// The main window's opener and the import wizard's: as the profit and loss
// account's; a unit group's new report is filled from its members before
// the form shows, a unit's new report is offered last year's amounts.
void OtworzSprawozdanie(bool zBufora = false, int bufId = 0);
} // namespace InpFJJB
