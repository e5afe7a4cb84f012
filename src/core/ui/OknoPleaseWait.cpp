#include "core/ui/OknoPleaseWait.h"

#include "core/ui/PasekKrokowy.h"
#include "core/ui/PleaseWait2.h"
#include "core/ZDutils/Komunikat.h"
#include "core/fmCzekajObliczenia.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenCursor.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QPointer<TPleaseWaitFrm> g_okno;
} // namespace

TPleaseWaitFrm::TPleaseWaitFrm(QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("PleaseWaitFrm"));
    // A window that tells about work never keeps the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral(" "));
    setFixedSize(364, 76);

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::ToolTipBase);

    auto *naglowek = new QLabel(QStringLiteral("Proszę czekać..."), panel);
    QFont font = naglowek->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.5);
    naglowek->setFont(font);
    naglowek->setForegroundRole(QPalette::ToolTipText);

    m_lblInfo = new QLabel(panel);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setForegroundRole(QPalette::ToolTipText);

    m_pbWait = new PasekKrokowy(panel);
    m_pbWait->setObjectName(QStringLiteral("pbWait"));
    m_pbWait->setFixedHeight(14);

    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 4, 8, 6);
    panelLayout->setSpacing(2);
    panelLayout->addWidget(naglowek);
    panelLayout->addWidget(m_lblInfo);
    panelLayout->addWidget(m_pbWait);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

namespace PleaseWait {

TPleaseWaitFrm *PleaseWaitFrm() { return g_okno.data(); }

namespace {

void pokazOkno(bool pokaz, int maksimum, int minimum, int krok, int pozycja, bool sygnal, bool naWierzchu)
{
    try {
        if (pokaz) {
            // No window in a process without a QApplication (the administrator's command).
            if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
                return;
            const Qt::CursorShape kursor = ui::ScreenCursor::shape();
            ui::ScreenCursor::setShape(Qt::WaitCursor);
            if (!g_okno) {
                auto *okno = new TPleaseWaitFrm();
                okno->setAttribute(Qt::WA_DeleteOnClose, false);
                PasekKrokowy *pasek = okno->pbWait();
                pasek->ustawMaksimum(maksimum);
                pasek->ustawMinimum(minimum);
                pasek->ustawKrok(krok);
                pasek->ustawPozycje(pozycja);
                okno->zapamietanyKursor = kursor;
                okno->setWindowFlag(Qt::WindowStaysOnTopHint, naWierzchu);
                g_okno = okno;
                if (const QScreen *ekran = QGuiApplication::primaryScreen())
                    okno->move(ekran->availableGeometry().center() - okno->rect().center());
                okno->show();
            }
            ui::processEvents();
        } else if (g_okno) {
            TPleaseWaitFrm *okno = g_okno.data();
            g_okno.clear();
            ui::ScreenCursor::setShape(okno->zapamietanyKursor);
            delete okno;
            if (sygnal)
                ZDutils::Sygnal();
            fmCzekajObliczenia::CzekajOdswiez(false);
        }
    } catch (...) {
        // The wait window only shows the work; a failure of its own must not stop the work.
    }
}

void krokOkna(bool przetwarzajZdarzenia)
{
    try {
        if (!g_okno)
            return;
        g_okno->pbWait()->krokuj();
        if (przetwarzajZdarzenia)
            ui::processEvents();
    } catch (...) {
        // The wait window only shows the work; a failure of its own must not stop the work.
    }
}

void ustawMaxOkna(int maksimum, bool przetwarzajZdarzenia)
{
    try {
        if (!g_okno)
            return;
        g_okno->pbWait()->ustawMaksimum(maksimum);
        g_okno->pbWait()->repaint();
        if (przetwarzajZdarzenia)
            ui::processEvents();
    } catch (...) {
        // The wait window only shows the work; a failure of its own must not stop the work.
    }
}

void infoOkna(const QString &tekst, bool przetwarzajZdarzenia)
{
    try {
        if (!g_okno)
            return;
        g_okno->lblInfo()->setText(QLatin1Char(' ') + tekst);
        if (przetwarzajZdarzenia)
            ui::processEvents();
    } catch (...) {
        // The wait window only shows the work; a failure of its own must not stop the work.
    }
}

void zerujOkno()
{
    try {
        if (!g_okno)
            return;
        g_okno->pbWait()->ustawPozycje(0);
        g_okno->pbWait()->repaint();
        ui::processEvents();
    } catch (...) {
        // The wait window only shows the work; a failure of its own must not stop the work.
    }
}

} // namespace

void ZarejestrujOkno()
{
    Okno okno;
    okno.pokaz = pokazOkno;
    okno.krok = krokOkna;
    okno.ustawMax = ustawMaxOkna;
    okno.info = infoOkna;
    okno.zeruj = zerujOkno;
    okno.otwarte = [] { return !g_okno.isNull(); };
    okno.zwolnijOknaPostepu = [] { PleaseWait2::PleaseWait2Zwolnij(false); };
    UstawOkno(std::move(okno));
}

} // namespace PleaseWait
