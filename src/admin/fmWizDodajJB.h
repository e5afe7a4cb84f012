#pragma once
// The wizard "Informacje o jednostce": adds a budget unit, corrects a
// version's data, transforms a unit into a new version or records its
// liquidation. Page 1 holds the basic data and is checked before page 2 (the
// address and the people); "&Zakończ" writes the version, pushes corrected
// REGON, name or type into the existing periods (correction only) and keeps
// the consolidation options, all in one transaction.
//
// A new unit's row is written at once with EDYCJA empty, so that other
// workstations' proposals skip its identifier; cancelling deletes it. A
// transformation's new version is written when the wizard finishes; it
// starts after the start of the version it is copied from, which then ends
// the day before. No version may share a day with another of its unit.
#include "admin/dmZarzadzJB.h"

#include <QDialog>
#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TWizardNotebook;

namespace fmWizDodajJB {

enum Tryb { Dodanie = 0, Zmiana = 1, Przeksztalcenie = 2, Likwidacja = 3 };

// Runs the wizard modally on the version `biezaca` (modes 1..3). True when
// it finished with "&Zakończ"; false when it was cancelled or could not be
// prepared. `klucz`, when given, receives the written version's key.
bool EdytujJednostke(int tryb, const KluczWersjiJB &biezaca = {}, KluczWersjiJB *klucz = nullptr);

} // namespace fmWizDodajJB

class TfrmWizDodajJB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWizDodajJB(QWidget *parent = nullptr);
    ~TfrmWizDodajJB() override;

    // Prepares the mode on the version; false (nothing written) when it cannot run.
    bool PrzygotujTryb(int tryb, const KluczWersjiJB &biezaca);
    // The checks of page 1; each failure is shown and answers false.
    bool SprawdzDane();
    // Writes everything; false (shown, nothing written) on failure.
    bool Zakoncz();
    // Cancels: a new unit's row is deleted.
    void Anuluj();

    int Tryb() const { return m_tryb; }
    KluczWersjiJB Klucz() const { return m_klucz; }
    KonsolidacjaJB Konsolidacja() const { return m_kons; }

    TWizardNotebook *wzrdDodajJB = nullptr;
    QLabel *lblNaglowek = nullptr;
    QLabel *lblInfo = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnCancel = nullptr;

    // Page 1.
    QLineEdit *edID_JB = nullptr;
    QLineEdit *edID_JST = nullptr;
    QLineEdit *edWK = nullptr;
    QLineEdit *edPK = nullptr;
    QLineEdit *edGK = nullptr;
    QLineEdit *edGT = nullptr;
    QLineEdit *edPT = nullptr;
    QLineEdit *edREGON = nullptr;
    QLineEdit *edREGON_2 = nullptr;
    QLineEdit *edID_OBCY = nullptr;
    QComboBox *cbRODZ_JEDN = nullptr;
    QLineEdit *edURZAD = nullptr;
    QCheckBox *chkEdycja = nullptr;
    QCheckBox *chkBilansowe = nullptr;
    QDateEdit *deDPOCZ = nullptr;
    QDateEdit *deDKON = nullptr;
    QLineEdit *edPROCENTUDZIALU = nullptr;
    QLineEdit *edNAZWA_S = nullptr;
    // Page 2.
    QLineEdit *edMIEJSC = nullptr;
    QLineEdit *edKODPOCZ = nullptr;
    QLineEdit *edULICA = nullptr;
    QLineEdit *edPOCZTA = nullptr;
    QLineEdit *edKONTAKT = nullptr;
    QLineEdit *edTELEFON = nullptr;
    QLineEdit *edTELFAX = nullptr;
    QLineEdit *edFAKS = nullptr;
    QLineEdit *edEMAIL = nullptr;
    QLineEdit *edPRZEWZARZ = nullptr;
    QLineEdit *edSKARNIK = nullptr;

protected:
    void reject() override;

private:
    void zbuduj();
    void pokazWartosci();
    QVariantMap zbierzWartosci() const;
    void blad(const QString &tekst) const;
    TdtmZarzadzJB &modul() const;

    int m_tryb = 0;
    KluczWersjiJB m_klucz;          // the version's row as it stands in the database
    KluczWersjiJB m_zrodlo;         // a transformation's source version
    QVariantMap m_wartosci;         // the version as prepared
    QString m_staryRegon, m_staryRegon2, m_staraNazwa, m_staryTyp;
    KonsolidacjaJB m_kons;
    bool m_zapisana = false;        // the new unit's row is in the database
};
