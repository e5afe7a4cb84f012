#pragma once
// The wait window of a signature check ("Sprawdzanie ceryfikatu"). The
// verification runs in the program; its answer (the certificate holder, the
// validity dates, what failed) is handed to the main window as the event
// `kZdarzenieWeryfikacji`, and the main window lets the window read it
// (`OdczytajWynikWeryfikacji`, found by its object name "frmSprawdz"). At
// most one exists; it is shown without modality and forgotten when closed.
#include "platform/sign/Podpisywanie.h"

#include <QDialog>
#include <QEvent>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace wysylka {

// The event that tells the main window a verification's answer is ready.
inline constexpr int kZdarzenieWeryfikacji = QEvent::User + 0x46E;

class TfrmSprawdz : public QDialog {
    Q_OBJECT
public:
    // Creates the window once (over the active modal window), stores n (0:
    // the card check, else the key of the signature), shows "Poczekaj na
    // weryfikację podpisu" and clears the result.
    static TfrmSprawdz *PokazOczekiwanie(int n);
    // The window while it exists.
    static TfrmSprawdz *Okno();
    static void Zamknij();
    // Stores the answer for n and tells the main window (without one, the
    // window reads it itself once the events are processed).
    static void Odpowiedz(int n, const podpis::WynikWeryfikacji &wynik);
    // Waits, processing events, until the window is closed; gives the result.
    static QString CzekajNaZamkniecie();
    // The result kept: the certificate holder of a card check that passed.
    static QString Wynik();

    // Reads the answer: the label shows it, the button becomes "OK"; for the
    // card check the holder is kept and the user told, unless the
    // certificate is not valid today (it is through its valid-until day).
    Q_INVOKABLE QString OdczytajWynikWeryfikacji();

    int numer() const { return m_n; }
    QLabel *lblOpis = nullptr;
    QPushButton *btnPrzycisk = nullptr;

    // Makes this window the module's wait window (oknoSprawdzania).
    static void Zarejestruj();

    // The day the validity is judged on (tests fix it).
    static std::function<QDate()> dzisiaj;

private:
    explicit TfrmSprawdz(QWidget *parent);
    // The label's text, the window sized to show it whole.
    void pokazTekst(const QString &tekst);
    int m_n = 0;
};

} // namespace wysylka
