#pragma once
// The input form of the liabilities report "Z" (Rb-Z) of periods ending on
// or after 2008-01-01, and its opener. Every amount has its own edit cell
// ("Ed_" + field) on the tabs A (liabilities by debt title, 11 x 16, with
// column and row sums), B (guarantees and sureties, with column sums), C
// (credits and loans: C1 and, from 2013-10-01, C2), D (the contracts for the
// following years as a grid, or from 2013-10-01 two sums), E (interest, from
// 2010) and F (the list of reporting units of an annual report from
// 2013-10-01). The frame gives the versions, the bottom buttons, saving and
// printing; the logic of sums, lists and checks is SterownikZ21's.
#include "reports/debt/liabilities/FormularzZN.h"
#include "reports/debt/liabilities/PanelKredytowZ.h"
#include "reports/debt/liabilities/SterownikZ21.h"
#include "reports/framework/ZakresSum.h"

class QLabel;
class QPushButton;
class QToolButton;
class TdtmSprawJB_ZN;
namespace db {
class DataGrid;
} // namespace db

class TFrmInpZ21JB : public TFrmKomorkiZN {
    Q_OBJECT
public:
    // The session of "Z" is open on `modul`.
    TFrmInpZ21JB(SesjaSprawozdania &sesja, TdtmSprawJB_ZN &modul, QWidget *wlasciciel = nullptr);
    ~TFrmInpZ21JB() override;

    SterownikZ21 &Logika() { return m_logika; }

    // ---- the pages and their parts ---------------------------------------------------------------
    QWidget *TabA = nullptr, *TabB = nullptr, *TabC = nullptr, *TabD = nullptr, *TabE = nullptr, *TabF = nullptr;
    QList<QWidget *> OpisyWierszyA;          // the row captions of tab A (RxSwitch1)
    QWidget *PanelC1 = nullptr, *PanelC2 = nullptr, *PanelUmowy = nullptr, *PanelDSumy = nullptr;
    QLabel *LblC1 = nullptr, *LblC2 = nullptr;
    QList<QWidget *> WierszUnijnyC1;         // the caption and cells of the C1 row for EU expenditure
    QLabel *XKPB1 = nullptr, *XKPB1D = nullptr;
    db::DataGrid *GridZB = nullptr, *ExRxDBGrid1 = nullptr;
    QToolButton *RxSwitch1 = nullptr;       // row captions of tab A shown
    QToolButton *RxSwAutoSum = nullptr;     // checked: automatic sums
    QToolButton *ButtonSum = nullptr;
    QPushButton *Button1 = nullptr, *btnPrzepiszListeZ = nullptr;

    // ---- the report's operations ------------------------------------------------------------------
    void EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa) override;
    // "Wylicz sumy" / "Sprawdź sumy" of the shown tab.
    void ButtonSumClick();
    // The sums switch as the user turns it.
    void RxSwAutoSumClick(bool automatyczne);
    // The tab of a cell group shown and the sums of tabs A and B painted.
    int AktywnaZakladkaSum() const;

    // ---- the frame's hooks ------------------------------------------------------------------------
    void ZatwierdzEdycje(bool zUwag) override;
    void PrzedZapisem() override;
    QString SumyDoZapisu() override;
    void PrzygotujWydruk() override;
    void PoPokazaniu() override;
    void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) override;

protected:
    QString SzablonWydruku(int wariant) const override;
    bool LiczGrupe() override;
    QList<db::MemTable *> TabeleFormularza() const override;
    void PrzedPierwszymPokazaniem() override;
    void PoPierwszymPokazaniu() override;
    void done(int wynik) override;
    void KomorkaWyjscie(QLineEdit *komorka, int grupa) override;
    void KrawedzGrupy(int grupa, int wynik) override;
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    void zbudujZakladkaA();
    void zbudujZakladkaB();
    void zbudujZakladkaC();
    void zbudujZakladkaD();
    void zbudujZakladkaE();
    void zbudujZakladkaF();
    void zbudujPasek();
    void ukladOkresu();
    void zmianaStrony(int indeks);
    void pomalujSumy(int zakladka, const QSet<QString> &bledne);
    // A total past its cell's range, told once while it stays so (after the
    // key or the click in hand is done).
    void powiedzOdmoweSum(int zakladka);

    SterownikZ21 m_logika;
    ZakresSum::Powiadomienia m_sumyPozaZakresem[2];   // tabs A and B
    PanelKredytowZ m_panelC1;
};

namespace InpZ21JB {

// Opens the liabilities report of the session's unit and period in the form
// (from the import buffer `idBufora` for a read-only look) and ends the
// session whatever happens.
void OtworzSprawozdanie(bool zBufora, int idBufora);

} // namespace InpZ21JB
