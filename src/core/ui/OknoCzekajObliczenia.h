#pragma once
// The window of core/fmCzekajObliczenia.h, the calculation wait window: a small stay-on-top window that tells the user
// to wait for long checks and recalculations. Requests stack: each one shows
// its message, and closing the latest shows the message of the one below it;
// the window hides when the last request closes.
#include "core/fmCzekajObliczenia.h"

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

// The window while it exists, else nullptr.
TfrmCzekajObliczenia *frmCzekajObliczenia();

// Fills the routines of core/fmCzekajObliczenia.h with this window.
void ZarejestrujOkno();

} // namespace fmCzekajObliczenia
