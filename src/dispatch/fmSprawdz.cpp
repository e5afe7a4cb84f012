/*
 * Shows the wait for a signature check and then its outcome, with a request number tying the
 * window to its answer. Opening or reusing the window sets that number and drops the last answer;
 * a delivered answer is first stored, then read on a later turn of the event loop. Reading it
 * writes the label and, for number 0, also decides whether a holder is kept. Window pointer,
 * answer and kept holder are file-level state, so the result can still be read after the window
 * has deleted itself.
 */
#include "dispatch/fmSprawdz.h"

#include "dispatch/PodpisSprawozdania.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace wysylka {

std::function<QDate()> TfrmSprawdz::dzisiaj = [] { return QDate::currentDate(); };

namespace {
// Becomes null by itself when the window is deleted, so a plain test of g_okno tells whether one
// exists.
QPointer<TfrmSprawdz> g_okno;
QString g_wynik;
struct OdpowiedzWeryfikacji {
    int n = -1;
    podpis::WynikWeryfikacji wynik;
};
std::optional<OdpowiedzWeryfikacji> g_odpowiedz;

QString dataTekst(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}
} // namespace

TfrmSprawdz::TfrmSprawdz(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSprawdz"));
    setWindowTitle(QStringLiteral("Sprawdzanie ceryfikatu"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *l = new QVBoxLayout(this);
    lblOpis = new QLabel(this);
    lblOpis->setWordWrap(true);
    lblOpis->setMinimumWidth(360);
    l->addWidget(lblOpis);
    auto *dol = new QHBoxLayout;
    btnPrzycisk = new QPushButton(QStringLiteral("Anuluj"), this);
    btnPrzycisk->setDefault(true);
    dol->addStretch();
    dol->addWidget(btnPrzycisk);
    dol->addStretch();
    l->addLayout(dol);
    connect(btnPrzycisk, &QPushButton::clicked, this, &QWidget::close);
    // Closed by its button, Esc or the frame: forgotten.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
}

void TfrmSprawdz::pokazTekst(const QString &tekst)
{
    lblOpis->setText(tekst);
    // The answer has several lines, some wrapped: the window takes the
    // height its text needs at its width, so that no line is cut.
    layout()->activate();
    adjustSize();
}

TfrmSprawdz *TfrmSprawdz::PokazOczekiwanie(int n)
{
    if (!g_okno) {
        // A window outside the active modal dialog would get no input, so that dialog is preferred
        // as the parent.
        QWidget *rodzic = QApplication::activeModalWidget();
        if (!rodzic)
            rodzic = ui::mainWindow();
        g_okno = new TfrmSprawdz(rodzic);
    }
    // A reused window takes the new number too: after 7 and then 9, an answer for 7 no longer
    // matches and its text is not shown.
    g_okno->m_n = n;
    g_okno->pokazTekst(QStringLiteral("Poczekaj na weryfikację podpisu"));
    g_okno->btnPrzycisk->setText(QStringLiteral("Anuluj"));
    g_wynik.clear();
    g_odpowiedz.reset();
    g_okno->show();
    g_okno->raise();
    return g_okno;
}

TfrmSprawdz *TfrmSprawdz::Okno()
{
    return g_okno;
}

void TfrmSprawdz::Zamknij()
{
    if (g_okno)
        g_okno->close();
}

QString TfrmSprawdz::Wynik()
{
    return g_wynik;
}

void TfrmSprawdz::Odpowiedz(int n, const podpis::WynikWeryfikacji &wynik)
{
    g_odpowiedz = OdpowiedzWeryfikacji{n, wynik};
    if (QWidget *glowne = ui::mainWindow()) {
        // The event carries only its type; the answer waits in g_odpowiedz, which is why it is
        // stored first. The event queue takes ownership of the event.
        QCoreApplication::postEvent(glowne, new QEvent(QEvent::Type(kZdarzenieWeryfikacji)));
        return;
    }
    if (g_okno)
        QMetaObject::invokeMethod(g_okno, "OdczytajWynikWeryfikacji", Qt::QueuedConnection);
}

QString TfrmSprawdz::CzekajNaZamkniecie()
{
    if (g_okno) {
        QEventLoop petla;
        // Waits for destruction, not just closing. Without a window there is nothing to wait for
        // and the kept result is returned at once.
        connect(g_okno, &QObject::destroyed, &petla, &QEventLoop::quit);
        petla.exec();
    }
    return g_wynik;
}

void TfrmSprawdz::Zarejestruj()
{
    oknoSprawdzania() = {[](int n) { PokazOczekiwanie(n); }, &TfrmSprawdz::Odpowiedz, &TfrmSprawdz::Zamknij,
                         &TfrmSprawdz::CzekajNaZamkniecie};
}

QString TfrmSprawdz::OdczytajWynikWeryfikacji()
{
    // Cleared before any early return, so that a missing, foreign or failed answer leaves no
    // holder from before.
    g_wynik.clear();
    btnPrzycisk->setText(QStringLiteral("OK"));
    if (!g_odpowiedz || g_odpowiedz->n != m_n)
        return {};
    // A copy, because a new PokazOczekiwanie resets g_odpowiedz and the dialogs below may let one
    // run.
    const podpis::WynikWeryfikacji w = g_odpowiedz->wynik;
    QStringList linie;
    linie << w.wlasciciel;
    if (!w.sprawozdanie.isEmpty())
        linie << QStringLiteral("Podpisany element: %1").arg(w.sprawozdanie);
    if (w.waznyOd.isValid() || w.waznyDo.isValid())
        linie << QStringLiteral("Certyfikat ważny od %1 do %2").arg(dataTekst(w.waznyOd), dataTekst(w.waznyDo));
    if (w.poprawny()) {
        linie << QStringLiteral("Podpis jest poprawny.");
        // What the signature does not cover, though it checks out.
        if (!w.opis.isEmpty())
            linie << w.opis;
    } else if (!w.opis.isEmpty())
        linie << w.opis;
    else
        linie << QStringLiteral("Podpis nie jest poprawny.");
    // The libraries' own words, after what they mean.
    if (!w.szczegoly.isEmpty())
        linie << QStringLiteral("(%1)").arg(w.szczegoly);
    // Trimming removes the empty first line that an answer without a holder would leave.
    pokazTekst(linie.join(QLatin1Char('\n')).trimmed());
    // For a signature's key the holder is returned even if the signature failed, and g_wynik stays
    // empty; the return value alone does not mean a pass.
    if (m_n != 0)
        return w.wlasciciel;

    // The card check: a signature that checks out with a trusted certificate
    // valid today, through its last day.
    if (!w.podpisPoprawny || !w.lancuchZaufany || w.wlasciciel.isEmpty()) {
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    w.opis.isEmpty() ? QStringLiteral("Podpis nie jest poprawny.") : w.opis);
        return {};
    }
    // Kept first and withdrawn below if the day is out of range. Both comparisons are strict, so a
    // certificate whose last day is today passes and one that ended yesterday does not.
    g_wynik = w.wlasciciel;
    ui::dialogs().messageDialog(ui::DialogKind::Confirmation, QStringLiteral("Użytkownik ") + w.wlasciciel, ui::Button::Ok);
    const QDate dzis = dzisiaj();
    if (w.waznyDo.isValid() && dzis > w.waznyDo) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Certyfikat już nieważny"));
        g_wynik.clear();
    } else if (w.waznyOd.isValid() && dzis < w.waznyOd) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Certyfikat jeszcze nieważny"));
        g_wynik.clear();
    }
    return g_wynik;
}

} // namespace wysylka
