#pragma once
// The new reporting period wizard "Otwarcie nowego okresu sprawozdawczego":
// it proposes the period after the last one opened in this program, lets the
// user change the year and the period (a quarter or a month), checks that the
// period is not open yet (and, in a combined installation, that the sibling
// program opened it first), has the session module open it
// (TdtmMainJB::OtworzOkres), makes it the session period and, on request,
// shows the planned-report list of the new period.
#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TWizardNotebook;

namespace NowyOkres {

// One item of the period list: its text, the period as the period tables
// keep it (OKRES, OKRES2), the session's period code and OkresOkres2.
struct PozycjaOkresu {
    QString tekst;
    QString okres;
    int okres2 = 0;
    QString kodSesji;
    QString okresOkres2;
};
// The 16 items: "I kwartał".."IV kwartał", then "01 Styczeń".."12 Grudzień".
const QList<PozycjaOkresu> &PozycjeOkresow();
// The item of a period (OKRES "1".."4", OKRES2 0, -200, -100, -50); -1 for none.
int IndeksPozycji(const QString &okres, int okres2);

// The proposal after the last period opened here (the last row of the period
// list in key order): the month after a month, the quarter after its third
// month, the first month of the next quarter after a quarter, January of the
// next year after the fourth quarter; 2003 and January for an empty list.
struct Propozycja {
    int rok = 2003;
    int pozycja = 4;
};
Propozycja ProponujOkres(bool pustaLista, int rok, const QString &okres, int okres2);

// Runs the wizard modally. `pierwszyOkres`: the first period of a new
// database (the option of copying financial plans is not offered). True when
// the period was opened and made the session period; false when the user
// cancelled, a final check refused the period, or opening it failed (the
// failure has been reported and the session period is unchanged).
bool OtworzNowyOkres(bool pierwszyOkres);

} // namespace NowyOkres

class TfrmNowyOkres : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNowyOkres(QWidget *parent = nullptr);
    ~TfrmNowyOkres() override;

    // Fills the list of opened periods, proposes the next period and sets the
    // options (the plans option hidden in first mode).
    void Przygotuj(bool pierwszyOkres);

    // The chosen period: two-digit year, OKRES, OKRES2, and whether its rows
    // exist already, opened by the sibling program (set by the final check).
    QString Rok() const;
    QString Okres() const;
    int Okres2() const;
    bool WierszeIstnieja() const { return m_wierszeIstnieja; }

    // Handlers.
    void cOkresClick();
    void wzrdNowyOkresButtonBeforeNextClick(TWizardNotebook &sender, bool FinalState, int &NewPageIndex);
    void wzrdNowyOkresButtonNextClick(TWizardNotebook &sender, bool FinalState);
    void btnCancelClick();
    void SpeedButton1Click();

    TWizardNotebook *wzrdNowyOkres = nullptr;
    QLabel *lblNaglowek = nullptr;
    QLabel *lblInfo = nullptr;
    QTableWidget *grdOkresy = nullptr;
    QSpinBox *eRok = nullptr;
    QComboBox *cOkres = nullptr;
    QCheckBox *ChkPrzepiszWykazRb3x = nullptr;
    QCheckBox *chkPlanRb = nullptr;
    QCheckBox *ChkPrzepiszPlan = nullptr;
    QLabel *lblRok = nullptr;
    QLabel *lblOkres = nullptr;
    QLabel *lblPrzepiszWykaz = nullptr;
    QLabel *lblPlanRb3x = nullptr;
    QLabel *lblPrzepiszPlan = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *SpeedButton1 = nullptr;   // help

private:
    void wypelnijListe();
    bool m_wierszeIstnieja = false;
    bool m_pierwszyOkres = false;
};
