/*
 * Drives one wait window for long work on the GUI thread. The PleaseWait2 functions reach it
 * through a single global pointer and forward to the TPleaseWait2Frm methods. Many of these end in
 * ui::processEvents, which can run the "Anuluj" handler or even destroy the window, so after that
 * call only local values are used. The constructor and UstawStatusBar record what the window
 * changes elsewhere (cursor, owner's controls, status text), and Zakoncz puts it back. The user's
 * answer travels from the button handler through m_przerwij to the result of the next step.
 */
#include "core/ui/PleaseWait2.h"

#include "core/ui/PasekKrokowy.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ui/Kontrolki.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/fmCzekajObliczenia.h"
#include "platform/ui/Application.h"
#include "platform/widgets/AktywneOkno.h"
#include "platform/ui/ScreenCursor.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A QPointer, because the window is usually a child of another one and can be destroyed with it;
// the pointer then turns null and the functions below find no window.
QPointer<TPleaseWait2Frm> g_oknoDwochPaskow;

const QString CRLF_OknaPaskow = QStringLiteral("\r\n");
const QString BladWyswietlania = QStringLiteral("Błąd w trakcie wyświetlania okna z paskiem postępu.");
const QString BladPrzygotowania = QStringLiteral("Błąd w trakcie przygotowania okna z paskiem postępu.");

// The window has a fixed size. Its height switches between these two values as the button panel is
// shown or hidden: 140 with the panel, 96 without it.
constexpr int Szerokosc = 472;
constexpr int WysokoscZPrzerwaniem = 140;
constexpr int WysokoscBezPrzerwania = 96;

// Runs one operation of the window and reports its failure. The report closes
// the window, so nothing of the window may be touched after it.
template <typename F>
void operacjaOkna(const QString &nazwa, F &&f)
{
    // The failure is reported under the method's name, for example "TPleaseWait2Frm.PokazPaski".
    try {
        f();
    } catch (...) {
        ZDutils::ObsluzBladLog(QString(), BladPrzygotowania, QStringLiteral("TPleaseWait2Frm.") + nazwa, true);
    }
}

// Builds a percent text that starts explicitly hidden, so showing the window does not reveal it;
// only PokazProcenty does. The fixed width keeps the bar beside it from changing length as the
// text grows from "0%" to "100%".
QLabel *etykietaProcentu(QWidget *parent, const QString &nazwa)
{
    auto *l = new QLabel(QStringLiteral("0%"), parent);
    l->setObjectName(nazwa);
    l->setFixedWidth(40);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->hide();
    return l;
}

} // namespace

// Builds the window without showing it; Wyswietl does that. The cursor, the owner's control states
// and the status bar text are recorded here, to be handed back by Zakoncz.
TPleaseWait2Frm::TPleaseWait2Frm(QWidget *wlasciciel, QStatusBar *pasekStatusu, QWidget *oknoNadrzedne)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("PleaseWait2Frm"));
    // A window that tells about work never keeps the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral(" "));

    // The window stays above the given window, else above the owner, else
    // above the window the user works in. Being its child, it also goes
    // with it.
    QWidget *formaWlasciciela = wlasciciel ? wlasciciel->window() : nullptr;
    QWidget *nad = oknoNadrzedne ? oknoNadrzedne->window() : formaWlasciciela;
    if (!nad)
        nad = ui::activeWindow();
    m_oknoNadrzedne = nad;
    // The flags are passed again because setParent with the parent alone would clear the window
    // flags and embed this widget in the parent instead of leaving it a window of its own.
    if (nad)
        setParent(nad, windowFlags());

    // Only the interval is set here; UstawTimer starts and stops the timer. A tick while the
    // window is hidden does nothing.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (isVisible()) {
            repaint();
            ui::processEvents();
        }
    });
    // Taken before Wyswietl sets the wait cursor. Ukryj and Zakoncz both return to this shape.
    m_kursor = ui::ScreenCursor::shape();

    auto *naglowek = new QLabel(QStringLiteral("Proszę czekać..."), this);
    QFont font = naglowek->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.5);
    naglowek->setFont(font);

    m_labelKomentarz = new QLabel(this);
    m_labelKomentarz->setObjectName(QStringLiteral("LabelKomentarz"));
    m_labelKomentarz->setWordWrap(true);

    m_panelProgBar = new QFrame(this);
    m_panelProgBar->setObjectName(QStringLiteral("PanelProgBar"));
    auto *paski = new QVBoxLayout(m_panelProgBar);
    paski->setContentsMargins(0, 0, 0, 0);
    paski->setSpacing(1);

    // The second bar and its percent text share a row widget of their own, so SchowajPasek2
    // removes both with one hide().
    m_wierszPaska2 = new QWidget(m_panelProgBar);
    auto *wiersz2 = new QHBoxLayout(m_wierszPaska2);
    wiersz2->setContentsMargins(0, 0, 0, 0);
    m_pasekPostepu2 = new PasekKrokowy(m_wierszPaska2);
    m_pasekPostepu2->setObjectName(QStringLiteral("PasekPostepu2"));
    m_procentPostepu2 = etykietaProcentu(m_wierszPaska2, QStringLiteral("ProcentPostepu2"));
    wiersz2->addWidget(m_pasekPostepu2);
    wiersz2->addWidget(m_procentPostepu2);

    auto *wierszPaska = new QWidget(m_panelProgBar);
    auto *wiersz1 = new QHBoxLayout(wierszPaska);
    wiersz1->setContentsMargins(0, 0, 0, 0);
    m_pasekPostepu = new PasekKrokowy(wierszPaska);
    m_pasekPostepu->setObjectName(QStringLiteral("PasekPostepu"));
    m_procentPostepu = etykietaProcentu(wierszPaska, QStringLiteral("ProcentPostepu"));
    wiersz1->addWidget(m_pasekPostepu);
    wiersz1->addWidget(m_procentPostepu);

    // The second bar lies above the main one, the one that Krok steps.
    paski->addWidget(m_wierszPaska2);
    paski->addWidget(wierszPaska);

    m_panelCzyPrzerwac = new QFrame(this);
    m_panelCzyPrzerwac->setObjectName(QStringLiteral("PanelCzyPrzerwac"));
    auto *przerwanie = new QHBoxLayout(m_panelCzyPrzerwac);
    przerwanie->setContentsMargins(0, 4, 0, 0);
    m_buttonCzyPrzerwac = new QPushButton(QStringLiteral("Anuluj"), m_panelCzyPrzerwac);
    m_buttonCzyPrzerwac->setObjectName(QStringLiteral("ButtonCzyPrzerwac"));
    m_buttonCzyPrzerwac->setCheckable(true);
    connect(m_buttonCzyPrzerwac, &QPushButton::clicked, this, [this] { ButtonCzyPrzerwacClick(); });
    przerwanie->addStretch();
    przerwanie->addWidget(m_buttonCzyPrzerwac);
    przerwanie->addStretch();

    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(10, 6, 10, 6);
    uklad->setSpacing(4);
    uklad->addWidget(naglowek);
    uklad->addWidget(m_labelKomentarz);
    uklad->addWidget(m_panelProgBar);
    uklad->addWidget(m_panelCzyPrzerwac);
    uklad->addStretch();
    setFixedSize(Szerokosc, WysokoscZPrzerwaniem);

    // Dragging the window by its body.
    for (QWidget *w : {static_cast<QWidget *>(naglowek), static_cast<QWidget *>(m_labelKomentarz),
                       static_cast<QWidget *>(m_panelProgBar), static_cast<QWidget *>(m_pasekPostepu),
                       static_cast<QWidget *>(m_pasekPostepu2), static_cast<QWidget *>(m_procentPostepu),
                       static_cast<QWidget *>(m_procentPostepu2), static_cast<QWidget *>(m_panelCzyPrzerwac)})
        w->installEventFilter(this);

    // The states returned here are the only record of how the owner's controls were; they are kept
    // until Zakoncz passes them to EnableWszystkie.
    if (formaWlasciciela)
        m_stanyWlasciciela = ZDutils::DisableWszystkie(formaWlasciciela);
    if (pasekStatusu)
        UstawStatusBar(pasekStatusu);

    // Centres the window on the primary screen. With an available area of 1920 x 1040 from (0, 0)
    // the centre is (959, 519), the centre of the 472 x 140 window is (235, 69), and it moves to
    // (724, 450).
    if (const QScreen *ekran = QGuiApplication::primaryScreen())
        move(ekran->availableGeometry().center() - rect().center());
}

TPleaseWait2Frm::~TPleaseWait2Frm()
{
    // An exception leaving a destructor would end the program, so it is swallowed here.
    try {
        Zakoncz();
    } catch (...) {
        // The wait window only shows the work; a failure of its own must not stop the work.
    }
}

void TPleaseWait2Frm::Zakoncz()
{
    if (m_zakonczone)
        return;
    // Set before the work, so that a second call returns at once, such as the destructor's after
    // PleaseWait2Zwolnij, and a step that throws is not tried again. ButtonCzyPrzerwacClick also
    // reads it to learn that the window was closed meanwhile.
    m_zakonczone = true;
    // The QPointer is null when no bar was attached or when the bar has been destroyed in the
    // meantime.
    if (m_pasekStatusu) {
        if (m_tekstPaskaStatusu.isEmpty())
            m_pasekStatusu->clearMessage();
        else
            m_pasekStatusu->showMessage(m_tekstPaskaStatusu);
    }
    ZDutils::EnableWszystkie(m_stanyWlasciciela);
    m_timer.stop();
    ui::ScreenCursor::setShape(m_kursor);
    if (sygnalPrzyZamknieciu)
        ZDutils::Sygnal();
}

void TPleaseWait2Frm::UstawStatusBar(QStatusBar *pasekStatusu)
{
    // The same bar given again must be ignored: by then it may show the mirrored comment, which
    // would replace the saved original text.
    if (!pasekStatusu || pasekStatusu == m_pasekStatusu)
        return;
    m_pasekStatusu = pasekStatusu;
    m_tekstPaskaStatusu = pasekStatusu->currentMessage();
}

void TPleaseWait2Frm::UstawKomentarz(const QString &tekst)
{
    // The trimmed text is compared, so "abc " after "abc" causes no repaint and no new status
    // message. A status bar attached later receives the comment with the next changed text.
    const QString t = tekst.trimmed();
    if (t == m_labelKomentarz->text())
        return;
    m_labelKomentarz->setText(t);
    m_labelKomentarz->repaint();
    if (m_pasekStatusu)
        m_pasekStatusu->showMessage(QStringLiteral("Proszę czekać - ") + t);
}

void TPleaseWait2Frm::PokazPaski()
{
    operacjaOkna(QStringLiteral("PokazPaski"), [this] {
        m_panelProgBar->show();
        ui::processEvents();
    });
}

void TPleaseWait2Frm::SchowajPaski()
{
    operacjaOkna(QStringLiteral("SchowajPaski"), [this] {
        m_panelProgBar->hide();
        ui::processEvents();
    });
}

void TPleaseWait2Frm::SchowajPasek2()
{
    operacjaOkna(QStringLiteral("SchowajPasek2"), [this] {
        m_wierszPaska2->hide();
        // With one row left the panel is fixed to the height of the main bar plus one pixel.
        m_panelProgBar->setFixedHeight(m_pasekPostepu->sizeHint().height() + 1);
        ui::processEvents();
    });
}

void TPleaseWait2Frm::PokazProcenty()
{
    operacjaOkna(QStringLiteral("PokazProcenty"), [this] {
        m_procentPostepu->show();
        // isHidden() looks at the row's own state, not at whether it is on screen, so this also
        // works before the window is shown. After SchowajPasek2 the second text stays hidden.
        if (!m_wierszPaska2->isHidden())
            m_procentPostepu2->show();
        ui::processEvents();
    });
}

void TPleaseWait2Frm::PokazCzyPrzerwac()
{
    operacjaOkna(QStringLiteral("PokazCzyPrzerwac"), [this] {
        setFixedHeight(WysokoscZPrzerwaniem);
        m_panelCzyPrzerwac->show();
        ui::processEvents();
    });
}

void TPleaseWait2Frm::SchowajCzyPrzerwac()
{
    operacjaOkna(QStringLiteral("SchowajCzyPrzerwac"), [this] {
        m_panelCzyPrzerwac->hide();
        setFixedHeight(WysokoscBezPrzerwania);
        ui::processEvents();
    });
}

void TPleaseWait2Frm::Wyswietl()
{
    operacjaOkna(QStringLiteral("Wyswietl"), [this] {
        show();
        ui::ScreenCursor::setShape(Qt::WaitCursor);
        ui::processEvents();
    });
}

// Takes the window off the screen without ending it: the owner's controls stay as they are, the
// status bar keeps its text, and Wyswietl can show the window again.
void TPleaseWait2Frm::Ukryj()
{
    // Copied to a local because the window may be gone once the events have been processed.
    const Qt::CursorShape kursor = m_kursor;
    hide();
    ui::processEvents();
    ui::ScreenCursor::setShape(kursor);
}

void TPleaseWait2Frm::UstawMax(int n)
{
    // An unchanged maximum costs neither a repaint nor a round of event processing, so callers may
    // repeat the call freely.
    if (m_pasekPostepu->maximum() == n)
        return;
    m_pasekPostepu->ustawMaksimum(n);
    m_pasekPostepu->repaint();
    ui::processEvents();
}

void TPleaseWait2Frm::UstawMax2(int n)
{
    if (m_pasekPostepu2->maximum() == n)
        return;
    m_pasekPostepu2->ustawMaksimum(n);
    m_pasekPostepu2->repaint();
    ui::processEvents();
}

// Sets the position directly, without processing events, unlike Krok2.
void TPleaseWait2Frm::UstawPozycje2(int n)
{
    if (m_pasekPostepu2->pozycja() != n)
        m_pasekPostepu2->ustawPozycje(n);
}

// Shared by Krok and Krok2. The percent text is worked out only while it is shown, so a text
// revealed later shows its old value until the next step.
bool TPleaseWait2Frm::krokPaska(PasekKrokowy *pasek, QLabel *procent, bool przetwarzajZdarzenia)
{
    try {
        pasek->krokuj();
        if (!procent->isHidden()) {
            // A bar without a maximum shows 0%.
            const int max = pasek->maximum();
            // Rounded to the nearest whole number, halves upwards: position 33 of 200 is 16.5 and
            // shows 17%. Going through double also avoids integer overflow in the multiplication.
            const long long p = max > 0 ? std::llround(double(pasek->pozycja()) * 100.0 / max) : 0;
            procent->setText(QString::number(p) + QLatin1Char('%'));
        }
        // Read into a local before the events run, so the result can be returned even if the
        // window is destroyed by them. A press handled during this step therefore shows in the
        // next step's answer.
        const bool dalej = !m_przerwij;
        // The window may be destroyed while events are processed: nothing
        // of it is touched afterwards.
        if (przetwarzajZdarzenia)
            ui::processEvents();
        return dalej;
    } catch (...) {
        // A failed step gives the same answer as a user who chose to stop.
        return false;
    }
}

bool TPleaseWait2Frm::Krok(bool przetwarzajZdarzenia)
{
    return krokPaska(m_pasekPostepu, m_procentPostepu, przetwarzajZdarzenia);
}

bool TPleaseWait2Frm::Krok2(bool przetwarzajZdarzenia)
{
    return krokPaska(m_pasekPostepu2, m_procentPostepu2, przetwarzajZdarzenia);
}

void TPleaseWait2Frm::UstawTimer(bool wlaczony)
{
    // Starting a timer that already runs begins its interval anew.
    if (wlaczony)
        m_timer.start();
    else
        m_timer.stop();
}

// Asks whether to stop and records a yes in m_przerwij, which nothing here resets. The question
// runs while the work is suspended below it on the stack, so the window can be closed before the
// answer comes.
void TPleaseWait2Frm::ButtonCzyPrzerwacClick()
{
    // m_wObsludze makes PleaseWait2Zwolnij postpone its delete, but a parent being destroyed takes
    // the window along regardless. Only this pointer reveals that, and then no member may be
    // touched.
    const QPointer<TPleaseWait2Frm> self(this);
    ++m_wObsludze;
    if (!m_przerwij) {
        const QString pytanie = m_labelKomentarz->text().trimmed() + CRLF_OknaPaskow + QStringLiteral("Czy przerwać?");
        const quint32 odp = ZDutils::KomunikatX(pytanie, ZDutils::KomunikatFlaga::Potwierdzenie
                                                             | ZDutils::KomunikatFlaga::TakNie
                                                             | ZDutils::KomunikatFlaga::ModalnySystemowo
                                                             | ZDutils::KomunikatFlaga::Sygnal);
        if (!self)
            return;
        if (odp == ZDutils::KomunikatWynik::Tak)
            m_przerwij = true;
    }
    // The button stays down exactly when the work is to stop.
    m_buttonCzyPrzerwac->setChecked(m_przerwij);
    --m_wObsludze;
    // Carries out the delete that PleaseWait2Zwolnij left undone. Only the outermost handler does
    // it, and deleteLater waits until the button's own signal code has returned.
    if (m_zakonczone && m_wObsludze == 0)
        deleteLater();
}

bool TPleaseWait2Frm::eventFilter(QObject *watched, QEvent *event)
{
    // Global coordinates are used because local ones would shift along with the moving window. A
    // press at (500, 300) followed by a move to (510, 305) shifts the window by (10, 5), and the
    // new point becomes the base for the next move.
    if (event->type() == QEvent::MouseButtonPress) {
        m_punktPrzesuwania = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
    } else if (event->type() == QEvent::MouseMove) {
        const auto *me = static_cast<QMouseEvent *>(event);
        const QPoint p = me->globalPosition().toPoint();
        if (me->buttons() & Qt::LeftButton)
            move(pos() + (p - m_punktPrzesuwania));
        m_punktPrzesuwania = p;
    }
    // The event is passed on, so the watched widgets still receive their mouse events.
    return QWidget::eventFilter(watched, event);
}

namespace PleaseWait2 {

TPleaseWait2Frm *PleaseWait2Frm() { return g_oknoDwochPaskow.data(); }

// When the window already exists only the status bar is taken over; the owner and the window to
// stay above given here are ignored.
void PleaseWait2Utworz(QStatusBar *pasekStatusu, QWidget *wlasciciel, QWidget *oknoNadrzedne)
{
    try {
        if (!g_oknoDwochPaskow)
            g_oknoDwochPaskow = new TPleaseWait2Frm(wlasciciel, pasekStatusu, oknoNadrzedne);
        else if (pasekStatusu)
            g_oknoDwochPaskow->UstawStatusBar(pasekStatusu);
    } catch (...) {
        ZDutils::ObsluzBladLog(QString(), BladWyswietlania, QStringLiteral("PleaseWait2.PleaseWait2Utworz"), true);
    }
}

void PleaseWait2Wyswietl()
{
    try {
        if (g_oknoDwochPaskow)
            g_oknoDwochPaskow->Wyswietl();
    } catch (...) {
        ZDutils::ObsluzBladLog(QString(), BladWyswietlania, QStringLiteral("PleaseWait2.PleaseWait2Wyswietl"), true);
    }
}

void PleaseWait2Ukryj()
{
    try {
        if (g_oknoDwochPaskow)
            g_oknoDwochPaskow->Ukryj();
    } catch (...) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("PleaseWait2.PleaseWait2Ukryj"));
    }
}

// Ends the window in a fixed order: forget it, hide it, restore what it changed, then delete it.
// Without a window it returns before any of this.
void PleaseWait2Zwolnij(bool sygnal)
{
    try {
        if (!g_oknoDwochPaskow)
            return;
        TPleaseWait2Frm *okno = g_oknoDwochPaskow.data();
        // Cleared first, so that calls arriving while the window is being closed find none and
        // cannot close it twice.
        g_oknoDwochPaskow.clear();
        okno->sygnalPrzyZamknieciu = sygnal;
        okno->hide();
        okno->Zakoncz();
        // Closed from inside its own "Anuluj" handler it goes once the handler is done.
        if (!okno->wObsludze())
            delete okno;
        fmCzekajObliczenia::CzekajOdswiez(false);
    } catch (...) {
        // The wait window only shows the work; a failure of its own must not stop the work.
    }
}

void PleaseWait2Komentarz(const QString &tekst)
{
    try {
        if (g_oknoDwochPaskow)
            g_oknoDwochPaskow->UstawKomentarz(tekst);
    } catch (...) {
        // The wait window only shows the work; a failure of its own must not stop the work.
    }
}

void PleaseWait2KomentarzOdswiez(const QString &tekst)
{
    try {
        if (!g_oknoDwochPaskow)
            return;
        g_oknoDwochPaskow->UstawKomentarz(tekst);
        // Comes last because the window may be destroyed by the events processed here.
        ui::processEvents();
    } catch (...) {
        // The wait window only shows the work; a failure of its own must not stop the work.
    }
}

void PleaseWait2UstawMax(int n)
{
    try {
        if (g_oknoDwochPaskow)
            g_oknoDwochPaskow->UstawMax(n);
    } catch (...) {
        // The wait window only shows the work; a failure of its own must not stop the work.
    }
}

bool PleaseWait2Krok(bool przetwarzajZdarzenia)
{
    try {
        if (!g_oknoDwochPaskow)
            return true;
        // Stored before the step, since the window may no longer exist after it.
        g_oknoDwochPaskow->ostatniePrzetwarzanie = przetwarzajZdarzenia;
        return g_oknoDwochPaskow->Krok(przetwarzajZdarzenia);
    } catch (...) {
        return true;
    }
}

namespace {
// Runs a panel operation on the existing window and reports a failure under the given context. The
// raw pointer is not used after f returns, because f processes events.
template <typename F>
void operacjaPaneli(const QString &kontekst, F &&f)
{
    try {
        if (g_oknoDwochPaskow)
            f(g_oknoDwochPaskow.data());
    } catch (...) {
        ZDutils::ObsluzBladLog(QString(), BladPrzygotowania, kontekst, true);
    }
}
} // namespace

void PleaseWait2PokazPaski()
{
    operacjaPaneli(QStringLiteral("PleaseWait2PokazPaski"), [](TPleaseWait2Frm *o) { o->PokazPaski(); });
}

void PleaseWait2SchowajPaski()
{
    operacjaPaneli(QStringLiteral("PleaseWait2SchowajPaski"), [](TPleaseWait2Frm *o) { o->SchowajPaski(); });
}

void PleaseWait2SchowajPasek2()
{
    try {
        if (g_oknoDwochPaskow)
            g_oknoDwochPaskow->SchowajPasek2();
    } catch (...) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("PleaseWait2.PleaseWait2SchowajPasek2"));
    }
}

void PleaseWait2PokazProcenty()
{
    operacjaPaneli(QStringLiteral("PleaseWait2PokazProcenty"), [](TPleaseWait2Frm *o) { o->PokazProcenty(); });
}

void PleaseWait2PokazCzyPrzerwac()
{
    operacjaPaneli(QStringLiteral("PleaseWait2PokazCzyPrzerwac"), [](TPleaseWait2Frm *o) { o->PokazCzyPrzerwac(); });
}

void PleaseWait2SchowajCzyPrzerwac()
{
    operacjaPaneli(QStringLiteral("PleaseWait2SchowajCzyPrzerwac"),
                   [](TPleaseWait2Frm *o) { o->SchowajCzyPrzerwac(); });
}

void PleaseWait2Timer(bool wlaczony)
{
    try {
        if (g_oknoDwochPaskow)
            g_oknoDwochPaskow->UstawTimer(wlaczony);
    } catch (...) {
        // The wait window only shows the work; a failure of its own must not stop the work.
    }
}

void PleaseWait2Odswiez() { ui::processEvents(); }

// m_bylo must be read before the body creates the window; afterwards it would be true in every
// scope and nobody would release it. In nested scopes the outer one gets false and the inner one
// true, so only the outer one closes the window.
Zakres::Zakres(QStatusBar *pasekStatusu, QWidget *wlasciciel, QWidget *oknoNadrzedne) : m_bylo(!g_oknoDwochPaskow.isNull())
{
    PleaseWait2Utworz(pasekStatusu, wlasciciel, oknoNadrzedne);
}

Zakres::~Zakres()
{
    // Released without the signal. If creation failed there is no window, and PleaseWait2Zwolnij
    // returns at once.
    if (!m_bylo)
        PleaseWait2Zwolnij(false);
}

} // namespace PleaseWait2
