#pragma once
// The revenue report's input form (Rb-27S, "Sprawozdanie o dochodach
// budżetowych jednostek organizacyjnych"): a grid of classification rows over
// MemD2 of the D/W module, the sums of the current row's rozdział below it
// (computed, and kept by hand in manual mode), the versions band above and
// the command bar. A plain window over SterownikFormularzaKlasyfikacji (its
// state and commands), SterownikSiatki (cell movement) and KontrolaKomorekD2
// (cell and row checks); the column rules are KolumnyD2's.
//
// InpD2JB::OtworzSprawozdanie opens it: it starts the report session, shows
// the form modally and always ends the session.
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/formularz/SterownikSiatki.h"
#include "reports/revenue/SterownikFormularzaKlasyfikacji.h"
#include "reports/revenue/revenue-expenditure/KolumnyD2.h"
#include "reports/revenue/revenue-expenditure/KontrolaKomorekD2.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class ListaKlasyfikacji;
class TdtmSprawJB_DW;
class WidokSiatki;
namespace db {
class DataGrid;
class DataSource;
class FieldBinder;
class MemTable;
} // namespace db

class TfrmInpD2JB : public QDialog, public HakiFormularzaKlasyfikacji {
    Q_OBJECT
public:
    // The D session is open: the D/W module is the current report module.
    explicit TfrmInpD2JB(QWidget *wlasciciel = nullptr);
    ~TfrmInpD2JB() override;

    SterownikFormularzaKlasyfikacji &Sterownik() { return m_sterownik; }
    SterownikSiatki &Komorki() { return *m_komorki; }
    KontrolaKomorekD2 &Kontrola() { return *m_kontrola; }
    TdtmSprawJB_DW *Modul() const { return m_modul; }
    const PrzelacznikiD2 &Przelaczniki() const { return m_przelaczniki; }
    const QVector<KolumnaD2> &Kolumny() const { return m_kolumny; }
    db::MemTable *Wiersze() const;

    // ---- the hooks of the controller ------------------------------------------------------------
    void ZatwierdzWiersze() override;
    void PrzeliczWszystkieSumy() override;
    void SumujCzastkowe() override;
    void PrzeliczIZapisz() override;
    bool PodwojoneWiersze() override;
    void ZastosujStan(const StanFormularzaKlasyfikacji &stan) override;
    void PokazTytul(const QString &tytul) override;
    void PokazZnaczniki(bool wlaczone) override;
    void Drukuj() override;
    void ZamknijFormularz() override;

    // ---- what the controls do (and the error list's jump) ---------------------------------------
    // The cursor to the first column, then to the column of `pole` (the
    // column exit and enter handling run).
    bool UstawKolumne(const QString &pole);
    // F5: the cell check forced; Shift+Delete: the cell emptied.
    void KlawiszF5();
    void WyczyscKomorke();
    // The rows in the order dział, rozdział, paragraf or paragraf, dział, rozdział.
    void Sortuj(bool wgParagrafu);
    // The current row's remark in the remark editor.
    void UwagiWiersza();
    // The sum panels' buttons and switch.
    void PrzeliczSumyClick();
    void KopiujSumyClick();
    void SumujRecznieClick(bool reczne);
    // The standard printout, asked for the addressee first.
    void DrukujClick();
    // The sum row shown for the current row's rozdział; the current row's labels.
    void OdswiezBiezacyWiersz();

    // ---- controls ----------------------------------------------------------------------------------
    QDateEdit *EdDataS = nullptr;
    QToolButton *BandWybS = nullptr;
    QFrame *PanelWybS = nullptr;
    db::DataGrid *GridWybS = nullptr;
    QPushButton *BtnTak = nullptr, *BtnAnuluj = nullptr;
    QLabel *LblKor = nullptr;
    QToolButton *BtnSortDzial = nullptr, *BtnSortPar = nullptr;
    db::DataGrid *GridD = nullptr;
    ListaKlasyfikacji *Lista = nullptr;
    QFrame *PanelAuto = nullptr, *PanelReczny = nullptr;
    QToolButton *BtnPrzelicz = nullptr, *BtnKopiuj = nullptr;
    QCheckBox *CbSumujRecznie = nullptr;
    QLabel *LblBiezacy = nullptr;
    QPlainTextEdit *MemoUwagi = nullptr;
    QToolButton *BtnU = nullptr;
    QFrame *DBNavigator1 = nullptr;
    QPushButton *BtnKor = nullptr, *BtnZakoncz = nullptr, *BtnWeryfikuj = nullptr, *btnUsunSpr = nullptr,
                *btnOtworzSpr = nullptr;
    QToolButton *BtnShowE = nullptr, *ButtonMetka = nullptr, *BtnInfo = nullptr, *BtnPomoc = nullptr;
    QToolButton *tbtnDrukuj = nullptr, *BtnZamknij = nullptr;
    TRaportJB frReport1;

protected:
    void showEvent(QShowEvent *zdarzenie) override;
    void changeEvent(QEvent *zdarzenie) override;
    void done(int wynik) override;
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    void zbuduj();
    void zbudujPanelSum();
    void podlaczZdarzenia();
    void odlaczZdarzenia();
    void ustawKolumny();
    // Runs an action of a control; the silent cancellation ends it quietly,
    // other failures are reported.
    void wykonaj(const char *kontekst, const std::function<void()> &akcja);
    bool otwarty() const;   // rows may be changed here now
    bool kolumnaKlasyfikacji(const QString &pole) const;
    int indeksKolumny(const QString &pole) const;
    // The cursor's column handling.
    bool wyjscieZKolumny(const QString &pole);
    bool przedWejsciem(const QString &pole);
    void wejscieDoKolumny(const QString &pole);
    void sprawdzKomorke(const QString &pole, bool wymus);
    void wybranoZListy();
    void przeliczRozdzial();
    bool zapiszWiersz(bool zKontrola);
    void rozwinWybor(bool rozwin);

    TdtmSprawJB_DW *m_modul = nullptr;
    SterownikFormularzaKlasyfikacji m_sterownik;
    PrzelacznikiD2 m_przelaczniki;
    QVector<KolumnaD2> m_kolumny;
    std::unique_ptr<KontrolaKomorekD2> m_kontrola;
    std::unique_ptr<SterownikSiatki> m_komorki;
    QPointer<WidokSiatki> m_widok;
    db::DataSource *m_srcLoc = nullptr;   // srcMemD2Loc: the current row's remark and labels
    db::FieldBinder *m_sumy = nullptr;
    QMenu *m_menuZamykania = nullptr;
    // The codes of the row the cursor stood on before a row was inserted.
    QString m_dzial, m_rozdzial, m_par;
    // Where the cursor returns and what comes back after a refused move.
    int m_poprzedniaKolumna = 0;
    QString m_poprzedniTekst;
    bool m_zamkniety = false;
    bool m_podlaczone = false;
    QVector<QMetaObject::Connection> m_polaczenia;
};

namespace InpD2JB {
// Opens the unit's revenue report: `czastka` -1 asks for the partial report
// (0 when partial reports are off); from the import buffer the report is
// shown read-only. The session always ends with the form.
void OtworzSprawozdanie(bool zBufora, int idBufora, int czastka);
// The open form (nullptr when none is open).
TfrmInpD2JB *Formularz();
} // namespace InpD2JB
