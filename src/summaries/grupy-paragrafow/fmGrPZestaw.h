#pragma once
// The window "Zestawienie według opisówek": an income half and an
// expenditure half, each choosing the source, the summing order and the
// options of its summary by paragraph groups, and on the expenditure half the
// paragraph-column summary, optionally for chosen unit groups. The font size
// of the "opis" cells is remembered per layout in the program's settings.
#include "summaries/grupy-paragrafow/dmGrPZestaw.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableWidget;
class QTabWidget;
class QWidget;

// The remembered font sizes: one whole number per layout name, in the
// section "Opisowki" of the user's settings file.
namespace UstawieniaOpisowek {
// 0 when the value is missing or cannot be read.
int Czytaj(const QString &nazwa);
// Failures are ignored.
void Zapisz(const QString &nazwa, int wartosc);
// The settings file (tests); empty: the user's own.
void UstawPlik(const QString &plik);
QString Plik();
} // namespace UstawieniaOpisowek

class TfrmGrPZestaw : public QDialog {
    Q_OBJECT
public:
    // `kontekst`: the session whose period the window shows and whose groups it offers.
    explicit TfrmGrPZestaw(const KontekstSesji &kontekst, QWidget *parent = nullptr);
    ~TfrmGrPZestaw() override;

    // One half's controls.
    struct Polowa {
        QString strona;
        QTabWidget *zakladki = nullptr;
        QPushButton *btnDrukuj = nullptr, *btnProjekt = nullptr;
        QRadioButton *rbWlasne = nullptr;
        QCheckBox *cbRB50G = nullptr, *cbRB50P = nullptr;
        QComboBox *cbFont = nullptr;
        QGroupBox *rgGroup = nullptr;
        QButtonGroup *grupaKolejnosci = nullptr;
        QRadioButton *kolejnosc[4] = {};
        QCheckBox *cbPlanWyk = nullptr, *cbPar = nullptr;
        QGroupBox *rgNazwaPar = nullptr;
        QButtonGroup *grupaNazwy = nullptr;
        QWidget *panelKolejnosci = nullptr;
        QCheckBox *CheckBoxKolejnoscGrup = nullptr, *CheckBoxKolejnoscJB = nullptr;
    };
    Polowa D, W;

    QPushButton *btnZamknij = nullptr;
    QLineEdit *dbeRok = nullptr, *dbeOkres = nullptr;
    QPushButton *btnKolumnParW = nullptr, *btnZarzGrp = nullptr;
    QCheckBox *cbKolParPrawyGrupyJB = nullptr;
    QTableWidget *dbgKolParPrawyGrupyJB = nullptr;
    QLabel *lblWybranoGrupy = nullptr;
    QLineEdit *edKolParPrawyGrupyJB = nullptr;
    QStatusBar *StatusBarGlowny = nullptr;

    // The state of a side's half as the summary reads it.
    StanStronyGrP Stan(const QString &strona) const;
    QString NazwaUstawienia(const QString &strona) const;
    void WczytajCzcionke(const QString &strona);
    void ZapiszCzcionke(const QString &strona);
    void PokazPanelKolejnosci();
    // The unit groups chosen in the grid (the current one when none is selected).
    QList<int> WybraneGrupy() const;
    void DrukujKolumny();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    KontekstSesji m_kontekst;
    QWidget *zbudujPolowe(Polowa &p);
    Polowa &polowa(const QString &strona) { return strona == QLatin1String("W") ? W : D; }
    const Polowa &polowa(const QString &strona) const { return strona == QLatin1String("W") ? W : D; }
    void kolejnoscKliknieta(Polowa &p);
    void paragrafyKlikniete(Polowa &p);
    void zrodloWlasne(Polowa &p);
    void zrodloRb50(Polowa &p, QCheckBox *klikniety, QCheckBox *drugi);
    void odswiezWybraneGrupy();
    QWidget *zbudujKolumny();
};

namespace fmGrPZestaw {
// The main window's "Zestawienia wg opisówek": the two data modules made,
// the window shown modally, the modules freed when it closes; all on the
// session `k`.
void PokazGrPZestaw(const KontekstSesji &k);
} // namespace fmGrPZestaw
