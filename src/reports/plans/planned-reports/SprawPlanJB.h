#pragma once
// The planned-report list form "Wykaz sprawozdań": one tab per report family,
// the plan positions of the chosen unit and period per tab, and the buttons
// that add, mark for deletion, confirm and cancel a position, create the
// Rb-34 summary position and generate a group's positions. Closing creates
// the report headers of the positions that have none.
//
// The form edits the views of TdtmSprawPlanJB one operation at a time: Add or
// Delete stays down while its operation is pending; tab changes and closing
// are refused meanwhile. Questions go through the dialog service.
#include "reports/framework/KontekstSesji.h"

#include <QDialog>
#include <QPointer>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QGroupBox;
class TdtmSprawPlanJB;
class TNawigator;

namespace db {
class DataGrid;
class DataSet;
class Query;
} // namespace db

class TfrmSprawPlanJB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSprawPlanJB(TdtmSprawPlanJB &modul, QWidget *parent = nullptr);
    ~TfrmSprawPlanJB() override;

    // The index 0..9 of the active tab and its type code ("RB30".."ZN"),
    // decided by the tab's name; another name gives 0 and no type.
    int PodajNrZakladki() const;
    QString PodajTypSprawozdania() const;
    // "Generuj zbiorcze" applies: the chosen unit is a group pseudo-unit and
    // the tab is Rb 30, Rb 31, Rb 33, Rb 34, Rb 50 or Rb-ZN.
    bool CzyGenerowacZbiorcze() const;
    // The position being added exists already in the list (per tab key).
    bool CzyPozycjaIstnieje();

    // The tab's caption by its index.
    static QString NazwaZakladki(int nr);

    QTabWidget *pcTypy = nullptr;
    QList<QWidget *> zakladki;
    db::DataGrid *grdSprawPlan = nullptr;
    db::DataGrid *grdSprawPlan50 = nullptr;
    db::DataGrid *grdSprawPlanBP = nullptr;
    QLineEdit *eVal1Rb = nullptr;
    QComboBox *lcSymbol = nullptr;
    QComboBox *lcDzial = nullptr;
    QComboBox *lcRozdzial = nullptr;
    QComboBox *LkupComboCzescB = nullptr;
    QComboBox *LkupComboGrJedn = nullptr;
    QComboBox *lcJednostka = nullptr;
    TNawigator *nawJednostki = nullptr;
    QGroupBox *rgRB30Sum = nullptr;
    QRadioButton *rbZbiorcze = nullptr;
    QRadioButton *rbSkladnik = nullptr;
    QLabel *lblSymbol = nullptr, *lblDzial = nullptr, *lblRozdzial = nullptr, *lblCzesc = nullptr, *lblGrupa = nullptr;
    // Shown on the debt-by-title tabs while the unit-group dictionary is empty.
    QLabel *lblBrakGrup = nullptr;
    static const QString TekstBrakGrup;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnAccept = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnZamknij = nullptr;
    QPushButton *btnSumaryczne = nullptr;
    QPushButton *btnZbiorczeGen = nullptr;

    void btnAddClick();
    void btnDeleteClick();
    void btnAcceptClick();
    void btnCancelClick();
    void btnSumaryczneClick();
    void btnZbiorczeGenClick();
    void rgRB30SumClick(bool zbiorcze);
    // Shows or hides "Generuj zbiorcze" for the chosen unit.
    void OdswiezZbiorcze();

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void zbuduj();
    void pokazZakladki();
    void zmianaZakladki(int indeks);
    bool trwaOperacja() const;
    // Refuses while an operation is pending (with the message); registers
    // the reports of the period's positions in any case.
    bool mozeZamknac();
    db::Query &widok() const;
    db::DataGrid *siatka() const;
    void przegladanie(bool poDodaniu);
    // Add on or off for the tab shown, its hint saying why it is off.
    void ustawDodawanie();
    QString m_podpowiedzDodawania;
    bool potwierdz();                 // true when the operation ended
    bool potwierdzRb3x(db::Query &w, const QString &typ, int nr);
    bool potwierdzWartosc(db::Query &w, int nr, bool grupy);
    void usunNowy(db::Query &w, int podtyp);
    void wypelnijDzialy();
    void wypelnijRozdzialy(const QString &dzial);
    void wypelnijJednostki();
    void wybierzJednostke(int indeks);
    void zapiszWybor(QComboBox *c, const QString &pole);
    static QString tekstPola(const db::DataSet &ds, const char *pole);

    TdtmSprawPlanJB &m_modul;
    int m_poprzedniaZakladka = -1;
    bool m_zmianaZakladki = false;
    bool m_wypelnianie = false;
    int m_wierszyPrzed = 0;
    QMetaObject::Connection m_listaJednostek[2];
};

namespace SprawPlanJB {
// Opens the list modally over the unit and period of the session `k` (group
// pseudo-units offered only with its unit-groups switch on); true unless the
// form ended with cancel.
bool PokazWykazSprawozdan(const KontekstSesji &k);
} // namespace SprawPlanJB
