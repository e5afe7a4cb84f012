#pragma once
// The simple wait window: "Proszę czekać...", an info line and one progress
// bar. At most one exists; the routines create, update and destroy it, and
// each does nothing when it is absent, so that long work can report progress
// without knowing whether the window is shown. Errors are ignored.
#include <QString>
#include <QWidget>

class QLabel;
class PasekKrokowy;

class TPleaseWaitFrm : public QWidget {
    Q_OBJECT
public:
    explicit TPleaseWaitFrm(QWidget *owner = nullptr);

    PasekKrokowy *pbWait() const { return m_pbWait; }
    QLabel *lblInfo() const { return m_lblInfo; }

    // The cursor to put back when the window goes.
    Qt::CursorShape zapamietanyKursor = Qt::ArrowCursor;

private:
    QLabel *m_lblInfo = nullptr;
    PasekKrokowy *m_pbWait = nullptr;
};

namespace PleaseWait {

// Show: hourglass; the window is created when absent (the bar set to the
// given range, step and position, on top of all windows when asked) and
// pending events are processed. Hide: the noted cursor back, the window
// destroyed, the signal sounded when asked.
void PleaseWaitPokaz(bool pokaz, int maksimum = 100, int minimum = 0, int krok = 1, int pozycja = 0,
                     bool sygnal = false, bool naWierzchu = false);
// Steps the bar by its step.
void PleaseWaitKrok(bool przetwarzajZdarzenia);
void PleaseWaitUstawMax(int maksimum, bool przetwarzajZdarzenia);
// Info line: one blank and the text.
void PleaseWaitInfo(const QString &tekst, bool przetwarzajZdarzenia);
// Position 0, repaint, process pending events.
void PleaseWaitZeruj();

// The window while it exists, else nullptr.
TPleaseWaitFrm *PleaseWaitFrm();

// The wait window of one scope: the scope that shows it (or whose stages show
// it) hides it when it ends, however it ends (return, exception). A window
// already shown when the scope began belongs to the scope that showed it and
// is left open.
class Zakres {
public:
    // Shows nothing; the window a stage of the scope shows goes with the scope.
    Zakres();
    // Shows the window as PleaseWaitPokaz(true, ...) does.
    explicit Zakres(int maksimum, int minimum = 0, int krok = 1, int pozycja = 0, bool naWierzchu = false);
    ~Zakres();
    Zakres(const Zakres &) = delete;
    Zakres &operator=(const Zakres &) = delete;

private:
    bool m_bylo;
};

} // namespace PleaseWait
