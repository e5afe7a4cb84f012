#pragma once
// The main window: who is logged in, the reporting year and period, the JST,
// the unit list with its search and filters, one tab per family of reports
// with their launchers and the current reports of the chosen unit, the
// administration tab, and the bottom panel. The launchers come from the
// table of PrzyciskiGlowne; their enabling is PrzyciskiGlowne::Uprawnienia
// over the session's data; the lists are TListaJednostek.
#include "shell/ListaJednostek.h"
#include "shell/PrzyciskiGlowne.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class PrzeliczanieBledow;
struct LicznikiPrzeliczenia;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace db {
class DataGrid;
class FieldBinder;
} // namespace db

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // ---- the program's start (TStartProgramu makes the window) -------------------------------
    // At the start's step for the window: version labels, the tab
    // "Sprawozdania", every launcher disabled.
    void PrzygotujPoStarcie();
    // The user confirmed at the start's login dialog goes to the user field
    // and the login toggle is pressed.
    void ZalogujPrzyStarcie(const QString &uzytkownik);
    // After the login: the unit list on its first budget unit.
    void PoZalogowaniu();

    // ---- year, period and the unit list ----------------------------------------------------
    // After a click on the year chooser (lcRok) or the period chooser (lcOkres).
    void lcRokClick(QObject *nadawca);
    // What the choosers do when the user picks their item `indeks`.
    void WybierzRok(int indeks);
    void WybierzOkres(int indeks);
    void pgMainChange();
    void TabSheet1Exit();
    void GridJBDblClick();
    // The three search edits.
    void edLocJBChange();
    void edLocRegChange();
    void edLocJBidChange();
    // "Zastosuj" of the band "Filtry".
    void Button1Click();
    void ZapamietajJednostke();
    void PrzywrocJednostke();

    // ---- launchers ---------------------------------------------------------------------------
    // The launcher's click: its opener with its wrappers, or the window's own action.
    void UruchomPrzycisk(const QString &kontrolka);
    // The current report by its type code, through its launcher when enabled.
    void BtnOpenSprawClick();
    QPushButton *przycisk(const QString &kontrolka) const;
    // The launcher's opener is available (the window's own actions always are).
    bool Dostepny(const QString &kontrolka) const;

    // ---- rights ----------------------------------------------------------------------------------
    void WylaczPrzyciski();
    void UstawUprawnienia();
    // The update handlers of the signature actions (run when the window is idle).
    void AktualizujAkcje();
    void Label1Click();
    void grpLDblClick();

    // ---- other actions -----------------------------------------------------------------------------
    // A second start of the program: restore a minimised window, else bring it to the front.
    void PrzywrocOkno();
    // The signature check's answer is ready: the wait window of the check,
    // when there is one, reads it; otherwise nothing happens.
    void OdbierzWynikWeryfikacji();
    void btnZaznaczAllClick();
    void btnOdznaczAllClick();
    // Type codes of the ticked recount boxes, in the recount order.
    QStringList TypyDoPrzeliczenia() const;
    // "Przelicz błędy": the unit's current reports of the ticked types are
    // verified again; the summary of what was found is shown at the end (also
    // when a verification fails, whose failure then reaches the caller).
    void btnPrzeliczBledyClick();
    // One type of the running recount, adding to its counters.
    void PrzeliczBledyTypu(const QString &typ);
    bool IsInterbase() const;

    // ---- login ---------------------------------------------------------------------------------------
    void SetUserClick();
    void ActiveUserChange();
    void ChangePassBtnClick();
    bool Zaloguj(const QString &login);
    bool ZalogujUzytkownika(const QString &login);

    // ---- controls ------------------------------------------------------------------------------------
    QLabel *Label1 = nullptr;
    QLineEdit *ActiveUser = nullptr;
    QToolButton *SetUser = nullptr;
    QComboBox *lcRok = nullptr;
    QComboBox *lcOkres = nullptr;
    QComboBox *lcNazwajedn = nullptr;
    QLineEdit *edWojewodztwo = nullptr;
    QLineEdit *edPowiat = nullptr;
    QLineEdit *edGmina = nullptr;
    QLineEdit *edTypGminy = nullptr;
    QLabel *LblVer = nullptr;
    QLabel *LblVerB = nullptr;
    QTabWidget *pgMain = nullptr;
    db::DataGrid *GridJB = nullptr;
    QLineEdit *edLocJB = nullptr;
    QLineEdit *edLocReg = nullptr;
    QLineEdit *edLocJBid = nullptr;
    QToolButton *btnFiltry = nullptr;
    QFrame *panelFiltry = nullptr;
    QCheckBox *chkNazwa = nullptr;
    QLineEdit *edNazwa = nullptr;
    QCheckBox *chkNazwaS = nullptr;
    QLineEdit *edNazwaS = nullptr;
    QList<QRadioButton *> rgSortowanie;
    QPushButton *Button1 = nullptr;
    QList<db::DataGrid *> siatkiSprawozdan;
    QList<QPlainTextEdit *> memoUwag;
    QLabel *Label10 = nullptr;
    QGroupBox *grpL = nullptr;
    QHash<QString, QCheckBox *> polaPrzeliczania;

    TListaJednostek *lista() const { return m_lista; }

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;
    bool event(QEvent *zdarzenie) override;
    void closeEvent(QCloseEvent *zdarzenie) override;

private:
    void zbudujNaglowek(QWidget *rodzic);
    void zbudujWykazJednostek(QWidget *strona);
    QWidget *zbudujPrzyciski(PrzyciskiGlowne::Zakladka z, QWidget *rodzic);
    QWidget *zbudujSiatkeSprawozdan(QWidget *rodzic);
    void zbudujNarzedzia(QWidget *strona);
    void zbudujZarzadzanie(QWidget *strona);
    void zbudujDol(QWidget *rodzic);
    QPushButton *utworzPrzycisk(const PrzyciskiGlowne::Przycisk &p, QWidget *rodzic);

    void wywolaj(const PrzyciskiGlowne::Przycisk &p, ArgumentyOtwarcia a, unsigned opakowania);
    void ustawWlaczenie(const QString &kontrolka, bool wlaczony);
    void odswiezDostepnosc();
    void szukaj(QLineEdit *pole, const char *nazwaPola);
    void odswiezNaglowek();
    void odswiezWyborOkresu(bool ponownieLata);
    void odswiezListeNazw();
    void odswiezUwagi();
    // The JST's address data, when shown, read anew (what was typed stored first).
    void odswiezDaneAdresowe();
    void ustawEtykietyWersji();
    TListaJednostek::Strona stronaAktywna() const;
    void zarejestrujWbudowane();

    QPointer<TListaJednostek> m_lista;
    QHash<QString, QPushButton *> m_przyciski;
    db::FieldBinder *m_adres = nullptr;
    int m_poprzedniaStrona = -1;
    int m_kliknieciaOperatora = 0;
    int m_kliknieciaGrupy = 0;
    bool m_wypelnianie = false;
    // The recount under way (btnPrzeliczBledyClick).
    PrzeliczanieBledow *m_przeliczanie = nullptr;
    LicznikiPrzeliczenia *m_liczniki = nullptr;
};
