#pragma once
// The window "Zarządzanie grupami": the unit groups with their members in
// the session period, and the actions on them (add, change data, change
// members, delete with the combined reports, print the list). Closing it with
// "&Zamknij" after a change brings the unit lists of every period from 2003
// on up to date.
#include <QDialog>
#include <QList>
#include <QVariantMap>

class QPushButton;
class QTableWidget;
class TdtmZarzGrpJB;

namespace fmZarzGrpJB {

// Shows the window modally; false when the module could not be opened or
// the window was not closed with "&Zamknij".
bool ZarzadzanieGrupami();

} // namespace fmZarzGrpJB

class TfrmZarzGrpJB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZarzGrpJB(QWidget *parent = nullptr);
    ~TfrmZarzGrpJB() override;

    // Re-reads the groups and stands on the group `id` (the first when absent).
    void OdswiezListe(int id = 0);
    // The current group row; empty when there is none.
    QVariantMap Biezaca() const;

    void DodajClick();
    void ZmienClick();
    void CzlonkowieClick();
    void UsunClick();
    // "Wykaz grup": the printout of the groups with their members.
    void WykazClick();
    void ZamknijClick();

    bool Zmiany = false;

    QTableWidget *grdGrupy = nullptr;
    QTableWidget *grdJednostki = nullptr;
    QPushButton *btnDodaj = nullptr;
    QPushButton *btnZmien = nullptr;
    QPushButton *btnCzlonkowie = nullptr;
    QPushButton *btnUsun = nullptr;
    QPushButton *btnWykaz = nullptr;
    QPushButton *btnZamknij = nullptr;

private:
    void pokazCzlonkow();
    TdtmZarzGrpJB &modul() const;

    QList<QVariantMap> m_grupy;
};
