#pragma once
// The login dialog "Użytkownik i hasło ": it asks for the user's identifier
// (login) only; the password is asked afterwards by the login itself.
#include <QDialog>

class QLineEdit;

class TfrmUserPass : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUserPass(QWidget *parent = nullptr);

    QLineEdit *eUser = nullptr;   // at most 30 characters
};

namespace UserPass {

// Shows the login dialog (created when it does not exist): true unless it was
// cancelled. The dialog stays for the caller, who reads the identifier
// (Formularz()->eUser) and then frees it. A failure: "Niepowodzenie przy
// otwarciu formularza z pytaniem o użytkownika i hasło!" and false.
bool PytajUzytkownika();
// The dialog shown last (nullptr when freed).
TfrmUserPass *Formularz();
// Frees the dialog; false (after "Niepowodzenie przy zwalnianiu zasobów
// formularza z pytaniem o użytkownika i hasło!") when that fails.
bool ZwolnijFormularz();

} // namespace UserPass
