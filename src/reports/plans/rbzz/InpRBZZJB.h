#pragma once
// The input form of the Rb-27ZZ report of a budget part (type "RBZZ"): the
// budget part's form of Rb-50 (TfrmInpCzesciBudzetowej) over its own main rows
// (TabeleRBZZ: revenue classification rows with eight amounts, one sum row
// with its control number per rozdział, automatic or manual sums) and, from
// the periods ending on 2006-06-01, the supplementary parts A and B on their
// own tabs (TdtmInpRBZZJB, which lives exactly as long as the form).
//
// Every load of a version copies the stored rows in as they are (no row is
// checked or dropped); every save writes the main part and both
// supplementary parts. A unit group's open report may be summed from the
// members' current reports of the plan row's budget part (LiczZbiorcze);
// a failure leaves the rows as they were.
//
// The supplementary grids work as the main one at the keyboard: Enter takes
// the cell and moves right (from the last column to the dział of the next
// row), "." and "," in an amount are the decimal separator, entering an
// amount posts the row, F5 drops down the dictionary list of a dział or
// rozdział cell (leaving such a cell drops it down for a code the dictionary
// lacks), Shift+Delete empties a cell, "U" edits the row's remark, and leaving
// the grid with a wrongly classified row offers to drop it. The navigator
// works on the rows of the tab shown.
//
// Printouts: plain and e-signed from the period's template over the stored
// rows (WydrukRBZZ); xlsx of this report (every part as the form holds it)
// or of every unit's report of the same budget part (saved first).
#include "reports/plans/rb50/FormularzCzesciBudzetowej.h"
#include "reports/plans/rbzz/TabeleRBZZ.h"
#include "reports/plans/rbzz/dmInpRBZZJB.h"

#include <QPointer>

class QCheckBox;
class QFrame;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class ListaKlasyfikacji;
class QStackedWidget;
class QTabBar;
class TdtmSprawJB_RB;

class TfrmInpRBZZJB : public TfrmInpCzesciBudzetowej {
    Q_OBJECT
public:
    explicit TfrmInpRBZZJB(SesjaSprawozdania &sesja, QWidget *wlasciciel = nullptr);
    ~TfrmInpRBZZJB() override;

    TabeleRBZZ &Tabele() const { return *m_tabele; }
    TdtmInpRBZZJB &DaneUzupelniajace() const { return *m_du; }

    // ---- the hooks of the controller ------------------------------------------------------------
    void PrzeliczWszystkieSumy() override;
    void PrzeliczIZapisz() override {}
    void Drukuj() override { DrukujSprawozdanie(false); }
    void ZatwierdzWiersze() override;

    // ---- operations ------------------------------------------------------------------------------
    // The form's main rows and both supplementary parts from the report module.
    void WczytajDoFormularza() override;
    // Main rows and parts into MemRBZZ and MemRBZZdu.
    void ZapiszZFormularza();
    // The group's totals of the members' current reports of the plan row's
    // budget part replace every row (main, A, B); false on failure (the rows
    // stay as they were, the reason told).
    bool LiczZbiorcze(bool zapisz);
    // The page: 0 main rows, 1 part A, 2 part B.
    void UstawZakladke(int strona);
    int Zakladka() const { return m_strona; }
    void DrukujSprawozdanie(bool ePodpis);
    void EPodpisClick() override { DrukujSprawozdanie(true); }
    // The rows of the tab shown (the main rows, or part A's or B's).
    db::MemTable *WierszeZakladki() const;
    // The period has the supplementary parts.
    bool ZDanymiUzupelniajacymi() const;

    // ---- the supplementary parts' grids (0 part A, 1 part B) ------------------------------------------
    // The dictionary list of the current cell's dział or rozdział: `wymus`
    // (F5) opens it whatever the cell holds; leaving the cell (`kolumna` the
    // column left) opens it only for a code the dictionary lacks (the first
    // code put in its place, the cursor back in that cell).
    void WybierzDU(int czesc, bool wymus, int kolumna = -1);
    // Shift+Delete: the current cell emptied (an amount too: no 0 put in).
    void WyczyscKomorkeDU(int czesc);
    // The remark of the part's current row ("U").
    void UwagiDU(int czesc);

    // ---- controls --------------------------------------------------------------------------------
    QTabBar *pc = nullptr;
    QStackedWidget *StronyDU = nullptr;
    db::DataGrid *GridPDA = nullptr, *GridPDB = nullptr;
    // Column 7's header as the period has it.
    QString NaglowekKolumny7;
    QLabel *LblKolumna7 = nullptr;
    // Per part: the dictionary list, the "U" button, the remark.
    ListaKlasyfikacji *dblcDUA = nullptr, *dblcDUB = nullptr;
    QToolButton *btnIsUDUA = nullptr, *btnIsUDUB = nullptr;
    QPlainTextEdit *dbmUwagiA = nullptr, *dbmUwagiB = nullptr;

protected:
    QWidget *zbudujNadSiatka() override;
    void zbudujPodSiatka(QVBoxLayout *uklad) override;
    void zbudujMenuDruku() override;
    void poWczytaniuWersji() override;
    void zastosujStanWlasny(const StanFormularzaKlasyfikacji &stan) override;
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;
    void wejscieDoKolumny(const QString &pole) override;

    QStringList kluczRozdzialu(const QString &DZIAL, const QString &ROZDZIAL) const override { return {DZIAL, ROZDZIAL}; }
    bool czwartaWymagana() const override { return CzwartaCyfra(); }
    bool podzialkaPoprawna() override;
    bool panelSumRecznychWidoczny() const override { return m_strona == 0 && !automatyczne(); }
    void zapiszArkusz(TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &metryka) override;
    void wczytajZModulu() override;
    std::vector<db::MemTable *> tabeleEksportu() const override;
    void ustawZbioryWydruku(db::Database &baza, db::MemTable &naglowek, int IDSPRAW) override;

private:
    TfrmInpRBZZJB(SesjaSprawozdania &sesja, TabeleRBZZ *tabele, QWidget *wlasciciel);
    CzescDU czescDU(int czesc) const { return czesc == 0 ? m_du->A() : m_du->B(); }
    db::DataGrid *siatkaDU(int czesc) const { return czesc == 0 ? GridPDA : GridPDB; }
    ListaKlasyfikacji *listaDU(int czesc) const { return czesc == 0 ? dblcDUA : dblcDUB; }
    QString poleDU(int czesc, int kolumna) const;
    bool edycjaDU() const;
    void wybranoDU(int czesc);
    void porzuconoDU(int czesc);
    void kolorUwagDU(int czesc);
    // Entering an amount of a part's row posts it; refused, the cursor goes back to column `kolumna`.
    void wejscieDoKwotyDU(int czesc, int kolumna);
    // A key typed into a part's grid or its cell editor: Enter moves on (to the
    // next column, from the last one to the first of the next row), "." and ","
    // in an amount become the decimal separator; true when taken.
    bool klawiszDU(int czesc, QObject *obiekt, QKeyEvent *k);
    // The keyboard left a part's grid: a row with a wrong classification may be dropped.
    void wyjscieZSiatkiDU(int czesc);
    void podlaczCzesc(const CzescDU &c, db::DataGrid *siatka);
    void podlaczNawigator();
    void odlaczCzesci();

    QPointer<TabeleRBZZ> m_tabele;
    std::unique_ptr<TdtmInpRBZZJB> m_du;
    int m_strona = 0;
    QString m_dzialDU;
    // The cell's code before its dictionary list opened, and its column.
    QString m_poprzedniDU;
    int m_kolumnaDU = 0;
    // Per part: the code of the classification cell when it was entered.
    QString m_wejscieDU[2];
    bool m_listaDU = false;   // a dictionary list of a part is being opened or closed
    bool m_wyjscieDUCzeka = false;
    // The version whose unordered supplementary rows were last told (the
    // rows are loaded again when the form is shown: one word is enough).
    int m_nieuporzadkowaneZgloszone = 0;
    QMetaObject::Connection m_fokusDU;
};

namespace InpRBZZJB {
void OtworzSprawozdanie(bool zBufora, int podtyp, int idBufora);
} // namespace InpRBZZJB
