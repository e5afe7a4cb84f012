#pragma once
// The balance-sheet window "Bilans jednostkowy": a budget unit keys in its
// unit balance sheet ("BILJ"); a unit group's combined balance sheet
// ("BILL") is shown, rebuilt from its members and corrected. The report rows
// (MemBILJ or MemBILL of TdtmSprawJB_Bil) are copied into two grid tables,
// assets and liabilities, ordered by the unit's position tree, and copied
// back before every save.
//
// Pages: "Aktywa", "Pasywa", "Uwagi" (the remark block) and, for a combined
// sheet, "Jednostkowe" (the members and the state of their reports). The
// precision ("w groszach", "w złotych", "w tysiącach złotych") is chosen in
// a combo box; at złote or thousands the grids show a rounded, read-only
// copy summed from the rounded amounts. "Oblicz sumy" sums the tree, the
// carry-over takes last year's closing balance as this year's opening one,
// "Przelicz" rebuilds a combined sheet from its members.
//
// In a grid a full stop or comma becomes the decimal separator, letters are
// dropped, Enter saves the row and goes one column right (from the closing
// amount to the next row's first column). A liabilities row of the net-loss
// positions keeps its amounts negative; an amount whose sign its position
// does not allow is refused with a warning.
#include "reports/framework/formularz/InpJB.h"
#include "reports/statements/balance-sheet/dmSprawJB_Bil.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
namespace db {
class DataGrid;
class DataSource;
class FieldBinder;
class MemTable;
} // namespace db

class TFrmInpBilJJB : public TFrmInpJB {
    Q_OBJECT
public:
    // The session of a "BILJ" or "BILL" report is open on the family's module.
    explicit TFrmInpBilJJB(SesjaSprawozdania &sesja, QWidget *wlasciciel = nullptr);
    ~TFrmInpBilJJB() override;

    // For "BILL" the group, the header's unit (0 for "BILJ").
    int IdGrupy = 0;
    // Set by the opener: the report was begun by this opening (the carry-over is offered).
    bool NoweSprawozdanie = false;

    // ---- the rows ------------------------------------------------------------------------------
    // After every load of a version: the rows in step with the positions (an
    // open report), then the grids filled. False when rows without a
    // position hold amounts (the user is told).
    bool WczytajBilans();
    bool WypelnijSiatki();
    // The grids back into the report rows; false (told) without a precision.
    bool SprawdzIPrzepisz();
    bool PrzepiszZSiatek();

    // ---- precision, sums, carry-over --------------------------------------------------------------
    void cbxFlagChange(int indeks);
    int Dokladnosc() const { return m_dokladnosc; }
    void btnSumyClick();
    bool ImportPoprzedniegoRoku();
    void btnPrzeliczClick();

    // ---- printing --------------------------------------------------------------------------------
    // Rounded-print mode: 0 the amounts as stored, 1 whole złoty, 2 thousands.
    int TrybWydruku = 0;
    // The template of a print (its mode, with the report date, signed).
    static QString SzablonWydruku(int tryb, bool zData, bool podpis);
    // Saves, loads the template, asks for the addressee, shows the preview.
    void Drukuj(int tryb, bool zData, bool podpis = false);
    void BtnViewClick() override;
    void PrzygotujWydruk() override;

    // ---- xlsx ----------------------------------------------------------------------------------------
    // The sheet of the report in memory (another unit's during the exports
    // of all units): the metadata, the precision, both grids without the
    // "U" column, the remark block.
    void EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa) override;
    QString Eksportdoxlsx1Click();
    QString Eksportwszystkichsprawozda1Click();
    QToolButton *btnXlsx = nullptr, *btnEPodpis = nullptr;

    // ---- the frame's hooks --------------------------------------------------------------------------
    void ZatwierdzEdycje(bool zUwag) override;
    void PrzedZapisem() override;
    void SprawdzPrzedZapisem() override;
    void WstrzymajKontrolki() override;
    void WznowKontrolki() override;
    void PoPokazaniu() override;
    void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) override;
    void PoWczytaniu() override;
    void PoKorekcie() override;
    void PoUsunieciu() override;
    db::DataSource *ZrodloUwag() override;
    // "ZbioryBibl": the remark page shows the line of the library collections.
    bool ZmiennaWydruku(const QString &nazwa, QVariant &wartosc) override;

    // ---- controls ------------------------------------------------------------------------------
    QTabWidget *pgZakladki = nullptr;
    db::DataGrid *GridAktywa = nullptr, *GridPasywa = nullptr;
    QComboBox *cbxFlag = nullptr;
    QLabel *LblUdzial = nullptr;
    // "Pokaż wg udziałów": the share columns shown (only for a share that
    // is not 100 of an open report).
    QCheckBox *CheckBoxUP = nullptr;
    void UstawKolumnyUdzialow();
    QPushButton *btnSumy = nullptr, *btnPrzelicz = nullptr;
    QToolButton *btnImpPopRok = nullptr;
    QTableWidget *GridJB = nullptr;
    // The member's balance sheet under the member list's cursor (read-only).
    QTabWidget *pgJednostkowe = nullptr;
    db::DataGrid *GridAktywaJB = nullptr, *GridPasywaJB = nullptr;
    db::MemTable *TblAktywaJB = nullptr, *TblPasywaJB = nullptr;
    // "Udział jednostki:" the member's own share, and its switch "Pokaż wg
    // udziałów jednostki" (the member's share columns).
    QLabel *LblUdzialJednostki = nullptr;
    QCheckBox *CheckBoxUPJednostki = nullptr;
    void PokazBilansJednostki();
    // The remark page of the period's form: from the periods ending in
    // October 2012 seven lines; from 2006 five (the library collections from
    // 2007 only with the workstation's switch); before 2006 two texts.
    QList<QLineEdit *> UwagiA, UwagiF;
    QList<QLabel *> EtykietyUwag;
    QLabel *EtykietaM1 = nullptr;
    void UstawStroneUwag();
    QPlainTextEdit *UwagiM1 = nullptr;

    db::MemTable *mtbAktywa = nullptr, *mtbPasywa = nullptr;
    db::MemTable *MemAktywaCalc = nullptr, *MemPasywaCalc = nullptr;

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    db::MemTable *nowaStrona(const QString &nazwa, const QString &napis);
    db::DataGrid *nowaSiatka(db::MemTable *tabela, db::DataSource *&zrodlo);
    void pokazWidok();
    void przedZapisemWiersza(db::DataSet &tabela, bool pasywa);
    void pokazCzlonkow();
    // The record navigator pointed at the table of the page shown.
    void nawigatorZaStrona();
    // The member's share shown and its columns as the switch says.
    void UstawUdzialJednostki();
    QVariant m_udzialJednostki;
    QList<int> m_jednostkiCzlonkow;
    // The display formats of the amounts for the precision applied.
    void UstawFormaty();
    QVector<QVariant> m_sprawozdaniaCzlonkow;   // IDSPRAW per member list row
    bool edytowalny() const;
    // The session of the module, with its databases.
    KontekstSesji kontekstModulu() const;
    bool klawiszSiatki(db::DataGrid *siatka, QObject *obiekt, class QKeyEvent *k);

    TdtmSprawJB_Bil *m_modul;
    QString m_typ;
    db::MemTable *m_wiersze;
    db::DataSource *m_zrAktywa = nullptr, *m_zrPasywa = nullptr, *m_zrAktywaCalc = nullptr, *m_zrPasywaCalc = nullptr;
    db::FieldBinder *m_uwagi = nullptr;
    int m_dokladnosc = 0;
    QVariant m_udzial;
    bool m_zbioryBibl = false;
    bool m_wSiatce = false;
    bool m_wypelnianie = false;
};

namespace InpBilJJB {
// The count of visible positions of the session's JST and year is 0.
bool BrakPozycjiBilansu(db::Database &baza, const KontekstSesji &kontekst);
// The opener of "BILJ" and "BILL".
void OtworzSprawozdanie(bool zBufora, const QString &typ, int idBufora);
} // namespace InpBilJJB

// The family "Bil" in the program: its module pair and its opener.
void ZarejestrujRodzineBil(const KontekstSesji *kontekst = nullptr);
