#pragma once
// The form of the supplementary annual reports Rb-UN and Rb-UZ: the report's
// positions as tree-ordered grids, one per page of the statutory form (Rb-UN
// one, Rb-UZ six), whose parents are the sums of their children (and, on the
// Rb-UZ pages B and C, whose "ogółem"/"łącznie" column is the row's total),
// recomputed after every posted row; two rounded representations for viewing
// only, each parent its exact sum rounded; "Sumuj JB", the sums of a unit
// group's members; printing from the template of the period (plain or
// e-signed) and the xlsx export with a section per page. The version band,
// status, approval, correction and the other bottom buttons are the frame's
// (TFrmInpJB). What differs between the two reports is the policy the form
// is given (PolitykaUNZ), chosen by the type of the open report.
//
// Sum rows are never typed into: the keys that move between rows pass over
// them, characters typed on them are dropped, and rows can be neither
// inserted nor deleted.
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "reports/framework/drzewo/WidokZaokraglony.h"
#include "reports/framework/formularz/InpJB.h"
#include "reports/revenue/supplementary/PolitykaUNZ.h"
#include "reports/revenue/supplementary/dmSprawJB_UNZ.h"

#include <QPointer>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
namespace db {
class DataGrid;
class DataSource;
} // namespace db

class TfrmUNZ : public TFrmInpJB {
    Q_OBJECT
public:
    // The Rb-UN or Rb-UZ session is open; its module is the current report module.
    explicit TfrmUNZ(QWidget *wlasciciel = nullptr);
    ~TfrmUNZ() override;

    TdtmSprawJB_UNZ *Modul() const { return m_modul; }
    PolitykaUNZ &Polityka() const { return *m_polityka; }

    // ---- the hooks of the frame ------------------------------------------------------------------
    void ZatwierdzEdycje(bool zUwag) override;
    void PrzygotujWydruk() override;
    void WstrzymajKontrolki() override;
    void WznowKontrolki() override;
    void PoPokazaniu() override;
    void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) override;
    void BtnViewClick() override;
    void UruchomWydruk() override;
    void EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa) override;
    // The form's own print variables: JESTSUMA, JESTBOLD (of the current row
    // of the page shown), ZAOKRAGLENIE, ZAOKRAGLENIE_TEKST, CZYSAUWAGI, OKRES,
    // and any other name whose first five characters are a position's code:
    // that position's KWOTA1 ("B05").
    bool ZmiennaWydruku(const QString &nazwa, QVariant &wartosc) override;
    db::DataSource *ZrodloUwag() override;

    // ---- the form's own actions -------------------------------------------------------------------
    int LiczbaStron() const { return int(m_strony.size()); }
    int BiezacaStrona() const;
    void UstawStrone(int strona);
    // A page's grid, its sums and the data set it shows (exact or rounded).
    db::DataGrid *Siatka(int strona) const;
    const drzewo::SumyDrzewa &Sumy(int strona) const;
    db::DataSet *DaneStrony(int strona) const;
    QLabel *TytulStrony(int strona) const;
    // The sum lists of every page from its rows; a circle of PARENT links is told once.
    void PrzygotujSumy();
    // The row totals and the parents of a page recomputed.
    void WstawSumyAuto(int strona);
    // After a row of a page was posted: the page's sums, unless they are held.
    void PoZapisieWiersza(int strona);
    // The representation chosen in the drop-down (0 grosze, 1 złoty, 2 thousands).
    void RoundComboChange(int indeks);
    // "Sumuj JB": asks, fills the rows from the members' reports, recomputes
    // the totals and the parents. Nothing unless approval is possible.
    void SumujJB();
    // Printing with the plain or the e-signed template of the period.
    void Drukuj(bool epodpis);
    // Some row of any page has a remark.
    bool CzySaUwagi() const;

    // ---- controls --------------------------------------------------------------------------------
    QTabWidget *StronyRbU = nullptr;
    QComboBox *RoundCombo = nullptr;
    QPushButton *ButtonSum = nullptr;
    QToolButton *EPodpisDrukButton = nullptr;
    QToolButton *btnXlsx = nullptr;

private:
    struct Strona;
    void zbuduj();
    void ustawKolumny(Strona &s);
    void ustawEdycje();
    // The pages from the module's rows, their sums and rounded copies.
    void poWczytaniu();
    // The pages back into the module's rows.
    void scal();
    // Whether the module's rows were replaced (a version loaded) since the
    // form last split or merged them; a row posted or a cursor moved does not count.
    bool wierszeZastapione() const;
    void zapamietajWiersze();
    db::MemTable &wiersze() const;

    QPointer<TdtmSprawJB_UNZ> m_modul;
    std::unique_ptr<PolitykaUNZ> m_polityka;
    std::vector<std::unique_ptr<Strona>> m_strony;
    bool m_grupa = false;          // the session's unit is a unit group
    bool m_wlasnaZmiana = false;   // the form itself is changing the rows
    bool m_saUwagi = false;        // some row has a remark (set for a printout)
    QString m_ostrzezenieSum;      // the broken links told already
    db::Bookmark m_wiersze;        // a row of the module's rows as the form last saw them
};

// The openers of the main window's buttons and of the import wizard (`zBufora`
// with the buffer's identifier): the session of the type, the form shown
// modally, the session closed in every case.
namespace UN {
void OtworzSprawozdanie(bool zBufora = false, int bufId = 0);
} // namespace UN
namespace UZ {
void OtworzSprawozdanie(bool zBufora = false, int bufId = 0);
} // namespace UZ
