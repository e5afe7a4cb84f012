#pragma once
// The form of a report whose positions are tree-ordered grids, one per page
// of the statutory form, whose parents are the sums of their children (and,
// where the family says so, whose total column is the row's total),
// recomputed after every posted row; two rounded representations for viewing
// only, each parent its exact sum rounded; "Sumuj JB", the sums of a unit
// group's members; printing from the template of the period (plain or
// e-signed) and the xlsx export with a section per page. The version band,
// status, approval, correction and the other bottom buttons are the frame's
// (TFrmInpJB). What is the report's own the form is given as a policy
// (PolitykaStronDrzewa).
//
// Sum rows are never typed into: the keys that move between rows pass over
// them, a character typed on one is refused in words, and rows can be neither
// inserted nor deleted.
#include "reports/framework/drzewo/PolitykaStron.h"
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "reports/framework/drzewo/WidokZaokraglony.h"
#include "reports/framework/formularz/InpJB.h"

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

class TFrmStronDrzewa : public TFrmInpJB {
    Q_OBJECT
public:
    ~TFrmStronDrzewa() override;

    PolitykaStronDrzewa &Polityka() const { return *m_polityka; }

    // ---- the hooks of the frame ------------------------------------------------------------------
    void ZatwierdzEdycje(bool zUwag) override;
    QString SumyDoZapisu() override;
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

protected:
    // `klasa` names the form in the contexts of reported failures ("TfrmUNZ").
    TFrmStronDrzewa(SesjaSprawozdania &sesja, const QString &klasa, QWidget *wlasciciel);
    // The form of the report open in `modul` with the pages of `polityka`:
    // builds the window and shows the module's rows.
    void przygotuj(TdtmSprawJB &modul, std::unique_ptr<PolitykaStronDrzewa> polityka);
    QString kontekst(const char *metoda) const;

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
    // The printout's data (the pages, the header, the remarks) could not be
    // read: told as "Błąd dostępu do danych dla drukowania.", and the
    // printout stops.
    void bladDanychWydruku();

    QString m_klasa;
    QPointer<TdtmSprawJB> m_modul;
    std::unique_ptr<PolitykaStronDrzewa> m_polityka;
    std::vector<std::unique_ptr<Strona>> m_strony;
    bool m_grupa = false;          // the session's unit is a unit group
    bool m_wlasnaZmiana = false;   // the form itself is changing the rows
    bool m_saUwagi = false;        // some row has a remark (set for a printout)
    bool m_bladDanychWydruku = false;   // the printout's data could not be read: nothing is printed
    QString m_ostrzezenieSum;      // the broken links told already
    db::Bookmark m_wiersze;        // a row of the module's rows as the form last saw them
};
