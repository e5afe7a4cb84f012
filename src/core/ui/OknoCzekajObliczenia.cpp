/*
 * Keeps one shared wait window and a stack of the messages asked for. pokazOkno creates the window
 * when needed and pushes a message, ukryjOkno pops one and shows the one below, odswiezOkno
 * repaints and zwolnijOkno destroys the window; ZarejestrujOkno hands the four over as callbacks.
 * Events are processed along the way, so other code may run, and may destroy the window, in the
 * middle of a call.
 */
#include "core/ui/OknoCzekajObliczenia.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Turns null by itself when the window is destroyed by any route, which the checks below count on.
QPointer<TfrmCzekajObliczenia> g_oknoObliczen;
} // namespace

TfrmCzekajObliczenia::TfrmCzekajObliczenia(QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCzekajObliczenia"));
    // A window that tells about work never keeps the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Obliczenia..."));
    setCursor(Qt::WaitCursor);
    m_lbl = new QLabel(domyslnyTekst(), this);
    m_lbl->setObjectName(QStringLiteral("lbl"));
    m_lbl->setAlignment(Qt::AlignCenter);
    m_lbl->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lbl);
    resize(320, 90);
    // The size must be set first: 320 by 90 has its centre at (159, 44), so with a screen centre
    // of (959, 519) the window goes to (800, 475).
    if (const QScreen *ekran = QGuiApplication::primaryScreen())
        move(ekran->availableGeometry().center() - rect().center());
    licznik = 0;
}

void TfrmCzekajObliczenia::pokazTekst(const QString &tekst)
{
    m_lbl->setText(tekst.isEmpty() ? domyslnyTekst() : tekst);
}

void TfrmCzekajObliczenia::closeEvent(QCloseEvent *event)
{
    // A ukryjOkno call that comes next finds 0 and returns false.
    licznik = 0;
    QWidget::closeEvent(event);
}

namespace fmCzekajObliczenia {

TfrmCzekajObliczenia *frmCzekajObliczenia() { return g_oknoObliczen.data(); }

namespace {

bool pokazOkno(const QString &komunikat)
{
    // A process without a QApplication (the administrator's command) has no
    // windows: nothing is opened, nothing to close.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    try {
        if (!g_oknoObliczen)
            g_oknoObliczen = new TfrmCzekajObliczenia();
        TfrmCzekajObliczenia *okno = g_oknoObliczen.data();
        okno->pokazTekst(komunikat);
        if (okno->isVisible())
            okno->raise();
        else
            okno->show();
        ui::processEvents();
        // okno would dangle if the window was destroyed while events ran.
        if (!g_oknoObliczen)
            return false;
        okno->licznik += 1;
        // Place 0 stays empty: after requests A and B licznik is 2 and the list is "", A, B.
        while (okno->komunikaty.size() < okno->licznik + 1)
            okno->komunikaty.append(QString());
        okno->komunikaty[okno->licznik] = komunikat;
        return true;
    } catch (...) {
        return false;
    }
}

bool ukryjOkno()
{
    try {
        if (!g_oknoObliczen) {
            ui::processEvents();
            return true;
        }
        TfrmCzekajObliczenia *okno = g_oknoObliczen.data();
        if (okno->licznik == 0)
            return false;
        okno->licznik -= 1;
        if (okno->licznik == 0) {
            okno->hide();
        } else {
            // With A and B open, closing B leaves licznik at 1, cuts the list to "", A and shows A
            // again.
            okno->komunikaty = okno->komunikaty.mid(0, okno->licznik + 1);
            okno->pokazTekst(okno->komunikaty.value(okno->licznik));
            okno->raise();
        }
        ui::processEvents();
        return true;
    } catch (...) {
        return false;
    }
}

void odswiezOkno(bool przetwarzajZdarzenia)
{
    try {
        if (!g_oknoObliczen)
            return;
        // Paints at once, so the window stays readable even when no events are processed.
        g_oknoObliczen->repaint();
        if (przetwarzajZdarzenia)
            ui::processEvents();
    } catch (...) {
        // The wait window only shows the work; a failure of its own must not stop the work.
    }
}

void zwolnijOkno()
{
    try {
        delete g_oknoObliczen.data();
        g_oknoObliczen.clear();
    } catch (...) {
        // The wait window only shows the work; a failure of its own must not stop the work.
    }
}

} // namespace

void ZarejestrujOkno()
{
    UstawOkno(Okno{pokazOkno, ukryjOkno, odswiezOkno, zwolnijOkno});
}

} // namespace fmCzekajObliczenia
