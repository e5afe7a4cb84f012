/*
 * Drives a widget program from a test as a person would: sends keys and double clicks to its
 * windows, waits while events keep running, finds windows, buttons and cells, and answers message
 * boxes. Keys go to the window that has the focus, looked up afresh for each key, and the event
 * queue is run after each one so that its effects are in place before the next. Message boxes
 * block their caller in a loop of their own, so their answers are armed beforehand; a timer that
 * also runs inside that loop matches them to the visible box. A box that nobody answers in time is
 * recorded and closed, so the test goes on.
 */
#include "support/Klawiatura.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QScreen>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <chrono>
#include <thread>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWindow>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

namespace klawiatura {

namespace {

QWindow *oknoFokusu()
{
    if (QWindow *w = QGuiApplication::focusWindow(); w && w->isVisible())
        return w;
    // No window has the keyboard (a closed message box took it along, or a
    // closed drop-down list kept it hidden, which the offscreen platform
    // leaves so): the window a window manager would
    // give it back to, the top modal window, is activated first, so that its
    // focus widget gets the keys as on a desktop.
    QWidget *a = QApplication::activeModalWidget();
    if (!a)
        a = QApplication::activeWindow();
    if (!a)
        return nullptr;
    a->activateWindow();
    QCoreApplication::processEvents();
    return a->windowHandle();
}

QString bezAmpersandu(QString t)
{
    t.remove(QLatin1Char('&'));
    return t;
}

// Qt's key codes for ASCII letters, digits and signs equal the upper-case character code, so 'a'
// becomes 0x41, Qt::Key_A. A letter beyond ASCII has no such code here and gives Key_unknown;
// wpisz() still sends the character as the event's text.
Qt::Key klawiszZnaku(QChar c)
{
    switch (c.unicode()) {
    case '\t': return Qt::Key_Tab;
    case '\n': return Qt::Key_Return;
    case '\b': return Qt::Key_Backspace;
    default: break;
    }
    const QChar g = c.toUpper();
    if (g.unicode() < 0x80)
        return Qt::Key(g.unicode());
    return Qt::Key_unknown;
}

} // namespace

// Answers an empty string when the dropped list is wholly on the screen and wide enough, otherwise
// a description of what is wrong. The list must be open at the time of the call.
QString obcietaLista(const QComboBox &lista)
{
    const QAbstractItemView *v = lista.view();
    const QWidget *okno = v ? v->window() : nullptr;
    if (!okno || okno == lista.window() || !okno->isVisible())
        return QStringLiteral("%1: the list is not dropped down").arg(lista.objectName());
    const QRect ekran = lista.screen()->availableGeometry();
    if (!ekran.contains(okno->geometry()))
        return QStringLiteral("%1: the list at %2,%3 (%4 wide) beyond the screen")
            .arg(lista.objectName())
            .arg(okno->x())
            .arg(okno->y())
            .arg(okno->width());
    // What the entries need as the list draws them, and their bare text.
    int potrzeba = v->sizeHintForColumn(0), najdluzszy = 0;
    // Raises the needed width to the widest text and remembers the entry to name in the message.
    // With a hint of 120 px and texts of 80 and 150 px, potrzeba ends at 150 and najdluzszy at 1;
    // if no text exceeds the hint, the entry with the most characters is named.
    for (int i = 0; i < lista.count(); ++i)
        if (const int t = v->fontMetrics().horizontalAdvance(lista.itemText(i)); t > potrzeba) {
            potrzeba = t;
            najdluzszy = i;
        } else if (lista.itemText(i).size() > lista.itemText(najdluzszy).size()) {
            najdluzszy = i;
        }
    // A list already as wide as the screen cannot grow, so cut entries are accepted there.
    if (v->viewport()->width() < potrzeba && okno->width() < ekran.width())
        return QStringLiteral("%1: %2 px of %3 shown for \"%4\"")
            .arg(lista.objectName())
            .arg(v->viewport()->width())
            .arg(potrzeba)
            .arg(lista.itemText(najdluzszy));
    return {};
}

QWidget *fokus()
{
    return QApplication::focusWidget();
}

// Does nothing when no window can take the key, so a test sees that only by the missing effect.
void nacisnij(Qt::Key klawisz, Qt::KeyboardModifiers modyfikatory)
{
    QWindow *w = oknoFokusu();
    if (!w)
        return;
    QTest::sendKeyEvent(QTest::Click, w, klawisz, QString(), modyfikatory);
    QCoreApplication::processEvents();
}

// `pos` is in the widget's own coordinates; the event goes to the native window, hence the
// mapping.
void dwukrotnie(QWidget *widget, QPoint pos)
{
    QWidget *okno = widget->window();
    QTest::mouseDClick(okno->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(okno, pos));
    QCoreApplication::processEvents();
}

void wpisz(const QString &tekst, int odstepMs)
{
    for (const QChar c : tekst) {
        // Looked up for each character, because the one before may have opened or closed a window.
        QWindow *w = oknoFokusu();
        if (!w)
            return;
        const Qt::Key k = klawiszZnaku(c);
        QString t;
        // Tab, Return and Backspace travel as keys without text; other characters carry their
        // text, which is what an edit field inserts.
        if (k != Qt::Key_Tab && k != Qt::Key_Return && k != Qt::Key_Backspace)
            t = QString(c);
        QTest::sendKeyEvent(QTest::Click, w, k, t, Qt::NoModifier);
        if (odstepMs > 0)
            czekaj(odstepMs);
        else
            QCoreApplication::processEvents();
    }
}

namespace {

// Between two rounds of events, a millisecond of sleep: a wait that only
// polled would hold a processor for its whole length (tests run side by side).
void odpocznijMiedzyZdarzeniami()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

// Runs the events at least once, even for 0 ms.
void czekaj(int ms)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (t.elapsed() < ms)
            odpocznijMiedzyZdarzeniami();
    } while (t.elapsed() < ms);
}

// The condition is tested before the time, so it is tested once even with 0 ms, and once more
// after the last round of events.
bool czekajNa(const std::function<bool()> &warunek, int ms)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (warunek())
            return true;
        if (t.elapsed() >= ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        odpocznijMiedzyZdarzeniami();
    }
}

QWidget *okno(const QString &tytul)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle().contains(tytul))
            return w;
    return nullptr;
}

// Answers nullptr when the time runs out, as the last search then found nothing.
QWidget *czekajNaOkno(const QString &tytul, int ms)
{
    QWidget *znalezione = nullptr;
    czekajNa([&] { return (znalezione = okno(tytul)) != nullptr; }, ms);
    return znalezione;
}

// Runs the step from the next round of the event loop, which may be that of a modal dialog: queue
// it before the call that opens the dialog and blocks.
void pozniej(std::function<void()> krok)
{
    QTimer::singleShot(0, qApp, std::move(krok));
}

// The click runs the button's handlers before returning, so if one opens a modal dialog this call
// ends only after that dialog closes. False means no visible, enabled button had this text;
// ampersands are ignored on both sides.
bool kliknij(QWidget *okno, const QString &tekstPrzycisku)
{
    if (!okno)
        return false;
    const QString szukany = bezAmpersandu(tekstPrzycisku);
    for (QAbstractButton *b : okno->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->isEnabled() && bezAmpersandu(b->text()) == szukany) {
            b->click();
            return true;
        }
    return false;
}

QString komorka(const QAbstractItemView *widok, int wiersz, int kolumna)
{
    if (!widok || !widok->model())
        return {};
    return widok->model()->index(wiersz, kolumna).data(Qt::DisplayRole).toString();
}

// ---- answers ----------------------------------------------------------------------------------------

Odpowiedzi::Odpowiedzi(int cierpliwoscMs)
    : m_cierpliwosc(cierpliwoscMs)
{
    // The timer needs a running event loop; the loop of a modal box serves it too, which is how a
    // box gets answered while its caller waits.
    m_zegar.setInterval(20);
    QObject::connect(&m_zegar, &QTimer::timeout, this, [this] { sprawdz(); });
    m_zegar.start();
}

Odpowiedzi::~Odpowiedzi() = default;

void Odpowiedzi::dodaj(const QString &fragment, const QString &przycisk)
{
    m_kolejka.append({fragment, przycisk});
}

// Withdraws the answers armed with exactly this fragment, unlike sprawdz(), which looks for the
// fragment inside the box's text. Returns how many were still waiting.
int Odpowiedzi::wycofaj(const QString &fragment)
{
    return int(m_kolejka.removeIf([&](const Uzbrojona &u) { return u.fragment == fragment; }));
}

QStringList Odpowiedzi::nieoczekiwane() const
{
    QStringList l;
    // An empty answer is the mark sprawdz() leaves on a box it closed for want of an armed one.
    for (const Pytanie &p : m_pytania)
        if (p.odpowiedz.isEmpty())
            l << p.tytul + QStringLiteral(": ") + p.tekst;
    return l;
}

void Odpowiedzi::sprawdz()
{
    QMessageBox *box = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<QMessageBox *>(w); m && m->isVisible()) {
            box = m;
            break;
        }
    if (!box) {
        // The same box shown again later gets its full waiting time.
        m_bezOdpowiedzi.clear();
        return;
    }
    const QString tekst = box->text();
    // The earliest armed answer that fits wins and is used up. One whose fragment fits but whose
    // button the box lacks stays armed, and the search goes on. An empty fragment fits any box.
    for (int i = 0; i < m_kolejka.size(); ++i) {
        // A copy, since removeAt() destroys the entry while its button text is still needed for
        // the record.
        const Uzbrojona u = m_kolejka.at(i);
        if (!u.fragment.isEmpty() && !tekst.contains(u.fragment))
            continue;
        if (u.przycisk == QLatin1String("Esc")) {
            m_kolejka.removeAt(i);
            m_pytania.append({box->windowTitle(), tekst, u.przycisk});
            m_bezOdpowiedzi.clear();
            QPointer<QMessageBox> p(box);
            // Sent after this timer call has returned; the guarded pointer covers a box that is
            // gone by then.
            QTimer::singleShot(0, box, [p] {
                if (p && p->windowHandle())
                    QTest::sendKeyEvent(QTest::Click, p->windowHandle(), Qt::Key_Escape, QString(), Qt::NoModifier);
            });
            return;
        }
        for (QAbstractButton *b : box->buttons())
            if (bezAmpersandu(b->text()) == bezAmpersandu(u.przycisk)) {
                m_kolejka.removeAt(i);
                m_pytania.append({box->windowTitle(), tekst, u.przycisk});
                m_bezOdpowiedzi.clear();
                // Pressed as a person presses it: the click ends the box's own loop.
                QTimer::singleShot(0, b, [b] { b->click(); });
                return;
            }
    }
    // A box without an armed answer: given some time (an answer may be armed
    // by a step still running), then recorded and closed.
    const qint64 teraz = QDateTime::currentMSecsSinceEpoch();
    // The first sight of a box only starts its clock. With a patience of 500 ms, a box first seen
    // at 1000 is closed by the first check at 1500 or later.
    if (m_bezOdpowiedzi != box) {
        m_bezOdpowiedzi = box;
        m_odKiedy = teraz;
        return;
    }
    if (teraz - m_odKiedy < m_cierpliwosc)
        return;
    m_pytania.append({box->windowTitle(), tekst, QString()});
    m_bezOdpowiedzi.clear();
    QPointer<QMessageBox> p(box);
    QTimer::singleShot(0, box, [p] {
        if (!p)
            return;
        // The escape button is preferred so that the caller gets the result of a real button;
        // without one the box is simply rejected.
        if (QAbstractButton *esc = p->escapeButton())
            esc->click();
        else
            p->reject();
    });
}

} // namespace klawiatura
