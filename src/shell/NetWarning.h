#pragma once
// The warning "!! BŁĄD USTAWIEŃ W DOSTĘPIE PRZEZ SIEĆ KOMPUTEROWĄ !!", shown at
// start when this workstation's data folder differs from the one the
// database records; the start acts on the choice.
#include <QDialog>

class QLabel;

class TfrmNetWarning : public QDialog {
    Q_OBJECT
public:
    // The dialog's results besides Rejected (closed otherwise).
    enum Wynik { UstawJakWBazie = 10, ZakonczProgram = 11, UstawWBazieJakWKomputerze = 12 };

    TfrmNetWarning(const QString &folderBazy, const QString &folderKomputera, QWidget *parent = nullptr);

    QLabel *lblDBInDB = nullptr;
    QLabel *lblDBInComp = nullptr;
};

namespace NetWarning {

// The user's choice in the warning.
enum class WyborPolozeniaBazy {
    ZakonczProgram,             // "Zakończ program"
    UstawJakWBazie,             // "Ustaw jak w bazie danych"
    UstawWBazieJakWKomputerze,  // "Ustaw w bazie jak w komputerze"
    Zamknieto,                  // the dialog was closed otherwise: nothing changes
};

// Shows the warning modally and answers with the user's choice.
WyborPolozeniaBazy PokazOstrzezenie(const QString &folderBazy, const QString &folderKomputera);

} // namespace NetWarning
