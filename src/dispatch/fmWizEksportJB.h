#pragma once
// The wizard "Eksport danych": sends the approved reports of the session
// period to the superior unit. The user chooses the kind (a repeat, all, one
// unit, the unsent ones), the channel (a folder, e-mail, the FTP program) and
// the report group, sees the reports that will go and dispatches them; the
// basic reports are also copied into the ministry system's folders.
#include "dispatch/PocztaSmtp.h"
#include "dispatch/WysylkaEksportu.h"

#include <QDialog>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TWizardNotebook;

namespace fmWizEksportJB {
// Runs the wizard modally for the session; false when it was cancelled.
bool EksportDanych(const KontekstSesji &kontekst);
} // namespace fmWizEksportJB

class TfrmWizEksportJB : public QDialog {
    Q_OBJECT
public:
    struct Srodowisko {
        QStringList katalogiProgramu;   // refused as targets
        QString folderArchiwum;
        bool ftp = false;               // the FTP export switch
        bool czastkowe = false;         // the partial-reports switch
        QString nadawca;                // MAILADR
        QString katalogBestii;
    };
    TfrmWizEksportJB(std::unique_ptr<wysylka::WysylkaEksportu> wysylka, Srodowisko srodowisko, QWidget *parent = nullptr);
    ~TfrmWizEksportJB() override;

    // The state the pages fill (the names of the form's fields).
    wysylka::RodzajWysylki RodzajEksportu = wysylka::RodzajWysylki::Calosc;
    int GrupaSprawozdan = 0;
    wysylka::Kanal SposobWysylki = wysylka::Kanal::Folder;
    QString KatalogDocelowy;
    QString NazwaPliku;
    QString Adresat;
    QString KatalogBestii;
    QString RodzajCzastkowych;

    bool SprawdzKatalog();
    bool SprawdzAdresata();
    QString Podsumowanie() const;
    void PokazSprawozdaniaDoWysylki();
    bool Wyslij();
    void UstawSposobWysylki();
    wysylka::OpcjeWysylki Opcje() const;
    // The default recipient of page 4 (set by the opener).
    std::function<QString()> domyslnyOdbiorca;

    TWizardNotebook *wzrdEksport = nullptr;
    QLabel *lblNaglowek = nullptr;
    QLabel *lblInfo = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnPomoc = nullptr;
    // Page 0.
    QButtonGroup *rgRodzajEksportu = nullptr;
    QButtonGroup *rgSposobWysylki = nullptr;
    QButtonGroup *rgGrupa = nullptr;
    QRadioButton *rbFtp = nullptr;
    QWidget *gbRodzajEksportu = nullptr;
    QCheckBox *chkBestia = nullptr;
    // Pages 1 and 2.
    QTableWidget *grdWysylki = nullptr;
    QTableWidget *grdSprawozdaniaWysylki = nullptr;
    QTableWidget *grdJB = nullptr;
    QTableWidget *grdSprawozdaniaJB = nullptr;
    // Page 3.
    QLineEdit *edKatalog = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QLabel *lblKatalog = nullptr;
    // Page 4.
    QLineEdit *edOd = nullptr;
    QLineEdit *edDo = nullptr;
    QLineEdit *edTematStaly = nullptr;
    QLineEdit *edTemat = nullptr;
    QLineEdit *edZalacznik = nullptr;
    QPlainTextEdit *mmTresc = nullptr;
    // Page 5.
    QTableWidget *grdSprawozdania = nullptr;
    QLabel *lblBrak = nullptr;
    // Page 6.
    QPlainTextEdit *mmPodsumowanie = nullptr;

private:
    void zbuduj();
    void przedDalej(int &strona);
    void przedWstecz(int &strona);
    void wejscie(int strona);
    void czytajOpcje();
    void wypelnijListe(QTableWidget *t, const QList<wysylka::WierszSprawozdania> &w, bool pelna);
    void pokazKatalog();

    std::unique_ptr<wysylka::WysylkaEksportu> m_wysylka;
    Srodowisko m_s;
    QList<wysylka::WysylkaSesji> m_wysylki;
    QList<wysylka::JednostkaPaczki> m_jednostki;
    bool m_regonPoprawny = true;
};
