#pragma once
// The wizard "Grupa jednostek": adds a unit group, changes a group's data or
// only its members. Page 1 holds the group's data; arriving at page 2 (the
// members of the session period) completes the group row (EDYCJA "T");
// "&Zakończ" writes the members, and after a change of data the group's name
// into the unit lists of its periods. A new group's row is written as soon as
// its identifier is proposed and deleted again when the wizard is cancelled.
#include <QDialog>
#include <QVariantMap>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TWizardNotebook;
class TdtmZarzGrpJB;
class TdtmZarzadzJB;

namespace fmWizAddGrpJB {

enum Tryb { Dodanie = 0, Zmiana = 1, Czlonkowie = 2 };

// Runs the wizard modally on the group version (ID_JST, ID_JB, HISTORIA) in
// modes 1 and 2. True when it finished with "&Zakończ".
bool EdytujGrupe(int tryb, const QVariantMap &grupa = {});

} // namespace fmWizAddGrpJB

class TfrmWizAddGrpJB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWizAddGrpJB(QWidget *parent = nullptr);
    ~TfrmWizAddGrpJB() override;

    bool PrzygotujTryb(int tryb, const QVariantMap &grupa);
    // Leaving the identifier: a valid new identifier moves the group row at
    // once; otherwise the message and the former identifier (false).
    bool ZmienIdentyfikator();
    bool SprawdzDane();
    void OdswiezListy();
    void DodajJednostke();
    void UsunJednostke();
    void DodajZPoprzedniego();
    bool Zakoncz();
    void Anuluj();

    int IdGrupy() const { return m_klucz.value(QStringLiteral("ID_JB")).toInt(); }

    TWizardNotebook *wzrdGrupa = nullptr;
    QLabel *lblNaglowek = nullptr;
    QLabel *lblInfo = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnCancel = nullptr;
    // Page 1.
    QLineEdit *edID_JB = nullptr;
    QLineEdit *edURZAD = nullptr;
    QLineEdit *edREGON = nullptr;
    QLineEdit *edREGON_2 = nullptr;
    QCheckBox *chkRobocza = nullptr;
    QLineEdit *edPROCENTUDZIALU = nullptr;
    QDateEdit *deDPOCZ = nullptr;
    QDateEdit *deDKON = nullptr;
    QPlainTextEdit *edUWAGI = nullptr;
    // Page 2.
    QTableWidget *grdDostepne = nullptr;
    QTableWidget *grdWybrane = nullptr;
    QPushButton *btnDodaj = nullptr;
    QPushButton *btnUsun = nullptr;
    QPushButton *btnPoprzedni = nullptr;

protected:
    void reject() override;

private:
    void zbuduj();
    void pokazWartosci();
    void zapiszGrupe(const QVariantMap &zmiany);
    TdtmZarzGrpJB &grupy() const;
    TdtmZarzadzJB &jednostki() const;

    int m_tryb = 0;
    QVariantMap m_klucz;          // ID_JST, ID_JB, HISTORIA of the group row
    QVariantMap m_wartosci;
    QString m_zapamietanyId;
    bool m_sprawdzanyId = false;   // the identifier's check is on the screen
    bool m_nowaZapisana = false;
    QList<int> m_dostepne, m_wybrane;   // identifiers of the list rows
};
