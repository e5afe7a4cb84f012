#pragma once
// The window of core/PleaseWait.h, the simple wait window: "Proszę czekać...", an info line and one progress
// bar. At most one exists; the routines create, update and destroy it, and
// each does nothing when it is absent, so that long work can report progress
// without knowing whether the window is shown. Errors are ignored.
#include "core/PleaseWait.h"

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

// The window while it exists, else nullptr.
TPleaseWaitFrm *PleaseWaitFrm();

// Fills the routines of core/PleaseWait.h with this window.
void ZarejestrujOkno();

} // namespace PleaseWait
