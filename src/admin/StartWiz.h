#pragma once
// The first-run wizard "Pierwsze uruchomienie programu.": a new database does
// not know which local-government unit (JST) receives the reports of its
// budget units. The user picks the JST's kind and then the JST from the
// dictionary S_JSTWYK; the wizard writes the installation's PARAMS row and the
// JST's JSTDOP row (both in one transaction) and, on request, opens the system
// parameters for the address and e-mail data; a start asks for those again
// while they were never stored. The JST chosen here cannot be changed later
// in the program.
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TWizardNotebook;

namespace StartWiz {

// Kinds of JST, in the order of the radio group.
enum RodzajJst { Gmina = 0, Powiat = 1, MiastoNaPrawachPowiatu = 2, WojewodztwoSamorzadowe = 3, ZwiazekJst = 4 };

// One row of S_JSTWYK as the wizard shows and writes it (TYPGMINY: the
// commune type's name).
struct WierszJst {
    int ID_JST = 0;
    QString REGON, WK, PK, GK, GT, PT, NAZWA, ZWK, TYPJST, TYPGMINY;
};

// The values of the installation row (the start script's statement 0), in
// the statement's column order, for the kind and the rows chosen on its pages.
QList<QPair<QString, QVariant>> ParametryInstalacji(int rodzaj, const WierszJst &wojewodztwo, const WierszJst &powiat,
                                                    const WierszJst &gmina, const WierszJst &zwiazek);
// The pages a kind passes (0 kind, 1 voivodeship, 2 county or city, 3 commune,
// 4 union, 5 summary).
QList<int> SciezkaStron(int rodzaj);

// Runs the wizard modally; then, when it was finished with "Chcę wprowadzić
// dodatkowe dane o użytkowniku" ticked, the system parameters. True unless
// cancelled.
bool PierwszeUruchomienie();

} // namespace StartWiz

class TfrmStartWiz : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStartWiz(QWidget *parent = nullptr);
    ~TfrmStartWiz() override;

    int Rodzaj() const;
    // The row chosen on a page's list (an empty row when none).
    StartWiz::WierszJst Wybrany(int strona) const;

    void wzrdStartButtonBeforeNextClick(TWizardNotebook &sender, bool FinalState, int &NewPageIndex);
    void wzrdStartButtonBeforeBackClick(TWizardNotebook &sender, int &NewPageIndex);
    void wzrdStartButtonNextClick(TWizardNotebook &sender, bool FinalState);
    void btnCancelClick();

    TWizardNotebook *wzrdStart = nullptr;
    QLabel *lblNaglowek = nullptr;
    QLabel *lblInfo = nullptr;
    QButtonGroup *rgTypJst = nullptr;
    // The lists of pages 1 to 4.
    QTableWidget *grdWojewodztwa = nullptr;
    QTableWidget *grdPowiaty = nullptr;
    QTableWidget *grdGminy = nullptr;
    QTableWidget *grdZwiazki = nullptr;
    QLabel *lblWybraneWojewodztwo = nullptr;
    QLabel *lblWojewodztwoPowiatu = nullptr;
    QLabel *lblWojewodztwoGminy = nullptr;
    QLabel *lblPowiatGminy = nullptr;
    QLabel *lblWybranyZwiazek = nullptr;
    QLabel *lblPodsumowanie = nullptr;
    QCheckBox *chkDodatkoweDane = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnCancel = nullptr;

    // The parameter of the county list: "P" counties, "M" cities with county
    // rights; empty before the list was first opened.
    QString ParametrGM() const { return m_parametrGM; }
    int LiczbaOtwarcPowiatow() const { return m_otwarciaPowiatow; }

private:
    void otworzWojewodztwa();
    void otworzPowiaty();
    void otworzGminy();
    void otworzZwiazki();
    void pokazWybrane();
    void pokazPodsumowanie();
    bool zapisz();
    QTableWidget *lista(int strona) const;
    const QList<StartWiz::WierszJst> &wiersze(int strona) const;

    QList<StartWiz::WierszJst> m_woj, m_pow, m_gminy, m_zw;
    QString m_parametrGM;
    QString m_wkPowiatow;
    QString m_powiatGmin;   // WK|PK of the county whose communes are listed
    int m_otwarciaPowiatow = 0;
};
