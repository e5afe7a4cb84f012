#pragma once
// The input form of the annual structural expenditure report Rb-WS: the
// positions of the report as a tree-ordered grid ("L.p.", the position's name,
// "Kwota wydatków") whose parents are the sums of their children, recomputed
// after every posted amount; two rounded representations for viewing only;
// the number of unit reports the report covers; the sums of a unit group's
// members; printing from the template of the period (plain or e-signed) and
// the xlsx export. The version band, status, approval, correction and the
// other bottom buttons are the frame's (TFrmInpJB).
//
// Sum rows are never typed into: the keys that move between rows pass over
// them, characters typed on them are dropped, and rows can be neither
// inserted nor deleted.
#include "reports/framework/ZakresSum.h"
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "reports/framework/drzewo/WidokZaokraglony.h"
#include "reports/framework/formularz/InpJB.h"
#include "reports/revenue/structural-expenditure/dmSprawJB_WS.h"

#include <QPointer>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace db {
class DataGrid;
class DataSource;
} // namespace db

class TfrmInpWS : public TFrmInpJB {
    Q_OBJECT
public:
    // The Rb-WS session is open; its module is the current report module.
    explicit TfrmInpWS(SesjaSprawozdania &sesja, QWidget *wlasciciel = nullptr);
    ~TfrmInpWS() override;

    TdtmSprawJB_WS *Modul() const { return m_modul; }

    // ---- the hooks of the frame ------------------------------------------------------------------
    void ZatwierdzEdycje(bool zUwag) override;
    void PrzedZapisem() override;
    QString SumyDoZapisu() override;
    void PrzygotujWydruk() override;
    void WstrzymajKontrolki() override;
    void WznowKontrolki() override;
    void PoPokazaniu() override;
    void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) override;
    void BtnViewClick() override;
    void UruchomWydruk() override;
    void EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa) override;

    // ---- the form's own actions -------------------------------------------------------------------
    // The sum lists of the period: from the rows for a period ending on or
    // after 2008-01-01, the fixed parents of the older form otherwise. A
    // circle of PARENT links is told once.
    void PrzygotujSumy();
    // Every parent of the shown rows recomputed.
    void WstawSumyAuto();
    // The representation chosen in the drop-down (0 grosze, 1 złoty, 2 thousands).
    void RoundComboChange(int indeks);
    // "Sumy z JB grupy": asks, fills the rows from the members' reports and
    // recomputes the parents. Nothing unless approval is possible.
    void BtnGrupSumClick();
    // Printing with the plain (0) or the e-signed (1) template of the period.
    void Drukuj(int wariant);
    // Some row has a remark.
    bool CzySaUwagi() const;
    // The grid's data set: the exact rows, or their rounded copy in a rounded view.
    db::DataSet *DaneSiatki() const;
    // The template of the printout (before its version for the period).
    static QString NazwaSzablonu(int wariant);

    drzewo::SumyDrzewa Sumy;

    // ---- controls --------------------------------------------------------------------------------
    db::DataGrid *GridWS = nullptr;
    QComboBox *RoundCombo = nullptr;
    QLineEdit *edNazwa = nullptr, *edWartosc = nullptr;
    QPushButton *BtnGrupSum = nullptr;
    QPushButton *btnSumujRecznie = nullptr, *btnWstawSumyAuto = nullptr;   // hidden: the sums are automatic
    QToolButton *EPodpisDrukButton = nullptr;
    QToolButton *btnXlsx = nullptr;

private:
    void zbuduj();
    void ustawKolumny();
    void pokazParametr();
    void ustawEdycje();
    // Runs an action of the form; the silent cancellation ends it quietly.
    void akcja(const char *kontekst, const std::function<void()> &f);

    QPointer<TdtmSprawJB_WS> m_modul;
    std::unique_ptr<drzewo::WidokZaokraglony> m_widok;
    db::DataSource *m_zrodloParametru = nullptr;
    bool m_grupa = false;          // the session's unit is a unit group
    bool m_wlasnaZmiana = false;   // the form itself is changing the rows
    bool m_saUwagi = false;        // some row has a remark (set for a printout)
    QString m_ostrzezenieSum;      // the broken links told already
    QString m_odmowaSum;           // why the last recomputation wrote no parent (empty: they were written)
    ZakresSum::Powiadomienia m_sumyPozaZakresem;
};

namespace InpWS {
// The opener of the main window's Rb-WS button and of the import wizard
// (`zBufora` with the buffer's identifier): opens the session, asks a unit
// group's new report whether to fill it from the members, shows the form
// modally and always closes the session.
void OtworzSprawozdanie(bool zBufora = false, int bufId = 0);
} // namespace InpWS
