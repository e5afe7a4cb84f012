#pragma once
// The window "Zarządzanie Jednostkami": the budget units with their versions,
// the current version's details, and the actions on them (add, correct,
// transform, liquidate, delete, sort, "Ustaw jb "). Closing it with
// "&Zamknij" after a change brings the unit lists of every period up to date.
// The list printout is not offered yet: its button stays disabled.
#include "admin/dmZarzadzJB.h"

#include <QDialog>
#include <QList>
#include <QVariantMap>

class QLabel;
class QLineEdit;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace fmZarzadzJB {

// Shows the window modally; false when the module could not be opened or
// the window was not closed with "&Zamknij".
bool ZarzadzanieJednostkami();

} // namespace fmZarzadzJB

class TfrmZarzadzJB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZarzadzJB(QWidget *parent = nullptr);
    ~TfrmZarzadzJB() override;

    // Re-reads the list and stands on the unit `id` (the first row when 0 or absent).
    void OdswiezListe(int id = 0);
    // The version of the current row; ID_JB 0 when the list is empty.
    KluczWersjiJB Biezaca() const;

    // The actions.
    void DodajClick();
    void ZmienClick();
    void PrzeksztalcClick();
    void LikwidacjaClick();
    void UsunClick();
    // "Wykaz jednostek": the printout of the units in the list's order.
    void WykazClick();
    void UstawJbClick();
    void ZamknijClick();

    bool Zmiany = false;
    QList<int> ZmienioneJednostki;

    QTableWidget *grdJednostki = nullptr;
    QLabel *lblNazwa = nullptr;
    QLabel *lblIdent = nullptr;
    QLabel *lblOd = nullptr;
    QLabel *lblDo = nullptr;
    QLabel *lblRegon = nullptr;
    QCheckBox *chkED = nullptr;
    QLineEdit *edID_OBCY = nullptr;
    QRadioButton *rbIdentyfikator = nullptr;
    QRadioButton *rbNazwa = nullptr;
    QPushButton *btnDodaj = nullptr;
    QPushButton *btnZmien = nullptr;
    QPushButton *btnPrzeksztalc = nullptr;
    QPushButton *btnLikwidacja = nullptr;
    QPushButton *btnUsun = nullptr;
    QPushButton *btnWykaz = nullptr;
    QPushButton *btnUstawJb = nullptr;
    QPushButton *btnZamknij = nullptr;

private:
    void pokazBiezaca();
    void zapiszIdObcy();
    void poKreatorze(bool ok, const KluczWersjiJB &klucz, bool dopiszDoZmienionych);
    TdtmZarzadzJB &modul() const;

    QList<QVariantMap> m_wiersze;
    int m_wierszIdObcego = -1;
};
