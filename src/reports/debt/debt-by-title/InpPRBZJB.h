#pragma once
// The input form of the liabilities-by-title report "PRBZ" ("Zobowiązania
// (BP)") and its opener. Four pages: the liabilities by debt titles (96
// cells on MemPRBZE, 8 rows by 12 columns) and the guarantees and sureties
// (42 cells on MEmPRBZF, 7 rows by 6 columns), both with the tab order down
// the columns and keys past a page's edge turning the page; then the issued
// securities (GridPW on MemPRBZP) and the foreign credits (GridKZ on
// MEmPRBZK) as editable lists with their checks, the instrument chooser and
// the currency menu (the logic is ListyPRBZ's). Nothing is summed here.
#include "reports/debt/debt-by-title/FormularzPRB.h"
#include "reports/debt/debt-by-title/ListyPRBZ.h"
#include "reports/framework/formularz/komorki/KontrolkiKomorek.h"

class QMenu;
namespace db {
class DataGrid;
} // namespace db

class TfrmInpPRBZJB : public TFrmInpPRBJB {
    Q_OBJECT
public:
    TfrmInpPRBZJB(SesjaSprawozdania &sesja, TdtmSprawJB_PRB &modul, QWidget *wlasciciel = nullptr);
    ~TfrmInpPRBZJB() override;

    ListyPRBZ &Listy() { return m_listy; }

    QWidget *TabE = nullptr, *TabF = nullptr, *TabPW = nullptr, *TabKZ = nullptr;
    db::DataGrid *GridPW = nullptr, *GridKZ = nullptr;
    WyborKodu *RXLookPI = nullptr;     // the instrument chooser
    QMenu *PopupWaluty = nullptr;      // the currency menu of both lists
    QToolButton *NavDelete = nullptr;  // the navigator's delete, on the list pages

    // An item of the currency menu chosen (its text).
    void PLN1Click(const QString &pozycja);
    // The instrument chooser closed on item `indeks` (-1: nothing chosen).
    void RXLookPICloseUp(int indeks);
    // The navigator's delete: the current row of the page's list, after the question.
    void NavDeleteClick();
    // The list of a page (nullptr for the cell pages).
    db::DataGrid *SiatkaStrony() const;

    void EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa) override;

    // ---- the frame's hooks ------------------------------------------------------------------------
    void ZatwierdzEdycje(bool zUwag) override;
    void PoPokazaniu() override;
    void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) override;

protected:
    QList<db::MemTable *> TabeleFormularza() const override;
    int JednowierszoweTabele() const override { return 2; }
    void showEvent(QShowEvent *zdarzenie) override;
    void done(int wynik) override;
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    db::DataGrid *zbudujListe(QWidget *strona, db::DataSource *zrodlo, const char *nazwa, const QStringList &pola);
    void zmianaStrony(int indeks);
    db::DataGrid *siatka(ListaPRBZ lista) const { return lista == ListaPRBZ::Papiery ? GridPW : GridKZ; }
    QWidget *strona(ListaPRBZ lista) const { return lista == ListaPRBZ::Papiery ? TabPW : TabKZ; }
    // The column of a list (index into its PolaPRB columns) the grid stands on; -1 when none.
    int kolumnaListy(ListaPRBZ lista, int kolumnaModelu) const;
    void ustawKolumne(ListaPRBZ lista, int kolumna);
    bool klawiszListy(ListaPRBZ lista, QObject *obiekt, QKeyEvent *k);
    void pokazWyborInstrumentu();

    ListyPRBZ m_listy;
    bool m_pokazany = false;
};

namespace InpPRBZJB {

// Opens the liabilities-by-title report of the session's unit and period for
// the plan row `podtyp` (0: the user chooses it), or from the import buffer
// `idBufora` for a read-only look, and ends the session whatever happens.
void OtworzSprawozdanie(bool zBufora, int podtyp, int idBufora);

} // namespace InpPRBZJB
