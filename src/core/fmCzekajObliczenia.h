#pragma once
// The calculation wait window: a small stay-on-top window that tells the user
// to wait for long checks and recalculations. Requests stack: each one shows
// its message, and closing the latest shows the message of the one below it;
// the window hides when the last request closes.
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

class TfrmCzekajObliczenia : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCzekajObliczenia(QWidget *owner = nullptr);

    static QString domyslnyTekst() { return QStringLiteral("Proszę czekać na zakończenie obliczeń."); }

    QLabel *lbl() const { return m_lbl; }
    // Open requests and their messages (the message of request n at place n; place 0 unused).
    int licznik = 0;
    QStringList komunikaty;

    // Shows the message, or the default text when it is empty.
    void pokazTekst(const QString &tekst);

protected:
    // Closing by the user drops every open request.
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_lbl = nullptr;
};

namespace fmCzekajObliczenia {

// Opens a wait request with its message and shows the window; false on failure.
bool CzekajPokaz(const QString &komunikat);
// Closes the latest request; false when none is open.
bool CzekajUkryj();
// One wait request for the scope that makes it: opened with its message,
// closed when the scope ends, however it ends.
class Czekanie {
public:
    explicit Czekanie(const QString &komunikat);
    ~Czekanie();
    Czekanie(const Czekanie &) = delete;
    Czekanie &operator=(const Czekanie &) = delete;

private:
    bool m_otwarte;
};

// Repaints the window (and processes pending events when asked).
void CzekajOdswiez(bool przetwarzajZdarzenia);
// Frees the window.
void CzekajZwolnij();

// The window while it exists, else nullptr.
TfrmCzekajObliczenia *frmCzekajObliczenia();

} // namespace fmCzekajObliczenia
