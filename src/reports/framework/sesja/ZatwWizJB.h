#pragma once
// The approval wizard of a report: what the approval does (page 0), the
// result of the verification with the counts of errors, warnings and
// critical errors (page 1: critical errors block the approval, errors and
// warnings ask for the user's password again, an empty report is approved as
// a negative one), and the report date with the optional signatories (page
// 2). It works on the current report module's header record; the date goes
// into the header when the wizard ends with OK.
#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TWizardNotebook;
namespace db {
class DataSource;
class FieldBinder;
} // namespace db

class TfrmZatwWizJB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZatwWizJB(QWidget *parent = nullptr);
    ~TfrmZatwWizJB() override;

    TWizardNotebook *wzrdZatw;
    QLabel *lblHeader, *lblInfo;
    QPushButton *SpeedButton1, *btnBack, *btnNext, *btnCancel;
    // page 0
    QLabel *lblStartInfo;
    // page 1
    QLineEdit *eCountB, *eCountO, *eCountI;
    QLabel *lblCountB, *lblCountO, *lblCountI;
    QLabel *lblErrInfo, *lblPass;
    QLineEdit *ePass;
    QPushButton *btnPokazBledy;
    // page 2
    QDateEdit *DatSpraw;
    QWidget *PanelPodpisow;
    QLabel *SkarbnikLabel, *PrzewZarzLabel;
    QLineEdit *SkarbnikDbEdit, *PrzewZarzDbEdit;
    db::DataSource *MemSprawozdPodpisyDataSource;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void wzrdZatwButtonNextClick(bool FinalState);
    void wzrdZatwButtonBackClick();
    void ePassChange();
    void DatSprawExit();
    void btnPokazBledyClick();
    void btnCancelClick();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void pokazLiczniki();
    db::FieldBinder *m_podpisy;
};

namespace ZatwWizJB {
// Shows the wizard, which its caller made and owns, modally; true unless it
// was cancelled (the report date then is in the header record). While it is
// shown the error list may stop it (InpBledyJB::UstawPrzerwanieZatwierdzania)
// and the current report session knows it is open
// (SesjaSprawozdania::ZatwierdzanieOtwarte); a wizard asked for while another
// is shown is not shown (false).
bool Uruchom(TfrmZatwWizJB &kreator);
// An approval wizard is shown on the current report session's report.
bool Otwarte();
} // namespace ZatwWizJB
