#pragma once
// The system parameters window "Dane o użytkowniku i parametry systemu
// (aktualizować po każdej zmianie)": the data of the installation's JST that
// receives the reports (JSTDOP), the e-mail account used for dispatch
// (PARAMS), the switch "IsGrpw" kept in CONF, and the workstation's option
// switches and folders kept in the program's INI file, with the folders in use.
//
// Every value is saved when the window closes, whichever way it is closed;
// there is no cancel. Only the time limit's slider and the CONF switch act
// at once (the switch is posted at its click). "&Zamknij" first checks the
// e-mail account (when "Mam konto internetowe" is ticked: the fields filled,
// then the servers' names and ports well formed) and then whether the basic
// data are complete (asking whether to close anyway). The close box and Esc
// check the servers and ports too, so that a wrong one is never stored.
//
// The mailbox password is kept enciphered (see core/HasloPoczty.h); the
// window shows it only masked. "Zapamiętaj hasło" opens ticked when a
// password is stored, so that closing the window never drops it unasked.
#include <QDialog>
#include <QSet>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTabWidget;

namespace Param {

// Shows the window modally on the tab (0: "Podstawowe dane o użytkowniku").
// Opened on tab 0, the window is editable only for a user with the right
// "Administrator"; `ustawianieInstalacji` (the first-run wizard, before anyone
// can log in) makes it editable without it.
void PokazParametry(int zakladka, bool ustawianieInstalacji = false);

// Whether `nazwa` names a mail server: an IPv4 or IPv6 address, or a host
// name of letters, digits and hyphens in dot-separated labels whose last
// holds a letter ("pilawa.example.pl127.0.0.1" is a mistyped one).
bool PoprawnaNazwaSerwera(const QString &nazwa);
// Whether `port` is a port number (1..65535, digits only).
bool PoprawnyPort(const QString &port);

// The label of a server time limit in milliseconds ("30 sekund" .. "3 minuty").
QString OpisLimituCzasu(int milisekundy);

} // namespace Param

class TFrmParam : public QDialog {
    Q_OBJECT
public:
    explicit TFrmParam(int zakladka, bool ustawianieInstalacji, QWidget *parent = nullptr);
    ~TFrmParam() override;

    // Saves everything (once) before the window closes.
    void done(int wynik) override;

protected:
    void closeEvent(QCloseEvent *zdarzenie) override;
    void keyPressEvent(QKeyEvent *zdarzenie) override;

public:

    // Handlers.
    void BtnCloseClick();
    void SpeedButton1Click();
    void ChkIsPostClick();
    void EmailEditExit();
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;
    void dbeREGONExit();
    void LimitTimeChange();
    void Button1Click();
    void cbW2GrParClick();
    void SpeedButton2Click();
    void dirBestiaEdButtonClick();
    void dirBestiaEdChange();

    // Whether the window may edit (the tabs are enabled).
    bool Edytowalne() const { return m_edytowalne; }
    bool Zapisano() const { return m_zapisano; }

    QTabWidget *PageControl1 = nullptr;
    // "Podstawowe dane o użytkowniku"
    QLabel *lblJst = nullptr;
    QLineEdit *dbeREGON = nullptr;
    QLineEdit *dbeURZAD = nullptr;
    QLineEdit *dbeMIEJSC = nullptr;
    QLineEdit *dbeULICA = nullptr;
    QLineEdit *dbeKODPOCZ = nullptr;
    QLineEdit *dbePOCZTA = nullptr;
    QLineEdit *dbeKONTAKT = nullptr;
    QLineEdit *dbeTELEFON = nullptr;
    QLineEdit *dbeFAKS = nullptr;
    QLineEdit *dbeTELFAX = nullptr;
    QLineEdit *dbeEMAIL = nullptr;
    QPlainTextEdit *dbmUWAGI = nullptr;
    // "Poczta internetowa"
    QCheckBox *ChkIsPost = nullptr;
    QLineEdit *EmailEdit = nullptr;
    QLineEdit *edtUserId = nullptr;
    QLineEdit *edtHaslo = nullptr;
    QCheckBox *chkZapamietajHaslo = nullptr;
    QLineEdit *edtSMTP = nullptr;
    QLineEdit *edtPOP3 = nullptr;
    QLineEdit *edtSMTPPort = nullptr;
    QLineEdit *edtPOP3Port = nullptr;
    QSlider *LimitTime = nullptr;
    QLabel *lblLimitTime = nullptr;
    // "Katalogi i parametry systemu"
    QPushButton *Button1 = nullptr;
    QCheckBox *cbD2Kol = nullptr;
    QCheckBox *cbW2Kol = nullptr;
    QCheckBox *cbW2Kol10 = nullptr;
    QCheckBox *cbW2GrPar = nullptr;
    QCheckBox *cbRB30Sum = nullptr;
    QCheckBox *cbDrukTel = nullptr;
    QLabel *lblTelefon = nullptr;
    QCheckBox *cbxDrukujPodpisy = nullptr;
    QCheckBox *cbBlokCRb31 = nullptr;
    QCheckBox *cbExpO = nullptr;
    QCheckBox *cbZbiorJB = nullptr;
    QCheckBox *cbAdvFJMultiTab = nullptr;
    QCheckBox *cbBilZbioryBib = nullptr;
    QCheckBox *chkFTP = nullptr;
    QLineEdit *edtKatalogFTP = nullptr;
    QLineEdit *dirBestiaEd = nullptr;
    QPushButton *dirBestiaEdButton = nullptr;   // "...": the folder chooser of the field
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *BtnClose = nullptr;
    QPushButton *SpeedButton1 = nullptr;   // help

private:
    void zbuduj();
    void wczytaj();
    void wlaczPoczte();
    bool sprawdzPoczte();
    bool sprawdzSerwery();
    bool serweryDoZapisu();
    bool daneKompletne() const;
    void zapisz();

    int m_zakladka = 0;
    bool m_ustawianieInstalacji = false;
    bool m_edytowalne = true;
    bool m_zapisano = false;
    // The fields whose entering click selects their text, and the one a press just entered.
    QSet<QLineEdit *> m_zaznaczaneKliknieciem;
    QLineEdit *m_wejscieKliknieciem = nullptr;
    bool m_jestWierszJst = false;
    bool m_jestGrpw = false;
    int m_idJst = 0;
    QVariant m_serwTime;
    bool m_rb34sCzast = false;
    QString m_bestiaDir;
};
