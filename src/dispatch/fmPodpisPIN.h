#pragma once
// The PIN dialog of signing ("Podaj PIN"): the profiles of "podpis.ini", the
// PIN typed hidden, the tick "Podpis z upoważnienia " and the chosen
// profile's signer and role. The PIN lives in the dialog and in the choice
// it gives, never anywhere else. It is the dialog service's PIN window
// (`Zapytaj`, set at the program's start).
#include "dispatch/PodpisSprawozdania.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wysylka {

class TfrmPodpisPIN : public QDialog {
    Q_OBJECT
public:
    TfrmPodpisPIN(QList<podpis::ProfilPodpisu> profile, QWidget *parent = nullptr);

    // The choice: the chosen profile with its signer and role, the PIN (empty
    // unless the dialog was closed with OK) and the tick. Without profiles
    // the profile, name and role are empty.
    WyborPodpisu wybor() const;

    // The dialog service's PIN question, asked in this window over the
    // program's window; nothing when cancelled.
    static std::optional<ui::PinAnswer> Zapytaj(const ui::PinRequest &pytanie);

    QComboBox *cbProfil = nullptr;
    QLineEdit *edPin = nullptr;
    QCheckBox *chkUpowaznienie = nullptr;
    QLabel *lblNazwa = nullptr;
    QLabel *lblRola = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnAnuluj = nullptr;

private:
    void pokazProfil();

    QList<podpis::ProfilPodpisu> m_profile;
};

} // namespace wysylka
