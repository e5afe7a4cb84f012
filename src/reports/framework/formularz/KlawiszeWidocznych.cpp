#include "reports/framework/formularz/KlawiszeWidocznych.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QWheelEvent>

namespace KlawiszeWidocznych {

namespace {

bool przyjmuje(const QWidget *w)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// A button whose arrows walk other buttons (a radio button's and a group's
// arrows choose within their group; a button in a grid's cell is the grid's).
bool przyciskPanelu(QObject *obiekt)
{
    auto *b = qobject_cast<QAbstractButton *>(obiekt);
    if (!b || qobject_cast<QRadioButton *>(b) || b->autoExclusive() || b->group())
        return false;
    const QWidget *rodzic = b->parentWidget();
    return !(rodzic && qobject_cast<QAbstractItemView *>(rodzic->parentWidget()));
}

bool strzalkaPrzycisku(QAbstractButton *b, bool naprzod)
{
    // The panel's buttons in the order Tab walks them.
    for (QWidget *w = naprzod ? b->nextInFocusChain() : b->previousInFocusChain(); w && w != b;
         w = naprzod ? w->nextInFocusChain() : w->previousInFocusChain())
        if (w->parentWidget() == b->parentWidget() && przyciskPanelu(w) && przyjmuje(w)) {
            w->setFocus(naprzod ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    return true;   // the last button of the panel: the keyboard stays
}

// The tab shown next to the current one (`krok` +1 or -1), or the first
// (last) shown for `od` -1 (the count); -1 when none.
int zakladkaWidoczna(const QTabBar &pasek, int od, int krok)
{
    for (int i = od + krok; i >= 0 && i < pasek.count(); i += krok)
        if (pasek.isTabVisible(i) && pasek.isTabEnabled(i))
            return i;
    return -1;
}

bool przejdz(QTabBar &pasek, int od, int krok)
{
    if (const int i = zakladkaWidoczna(pasek, od, krok); i >= 0)
        pasek.setCurrentIndex(i);
    return true;
}

bool klawiszPaska(QTabBar &pasek, const QKeyEvent &k)
{
    if ((k.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const bool poziomy = pasek.shape() == QTabBar::RoundedNorth || pasek.shape() == QTabBar::RoundedSouth
                         || pasek.shape() == QTabBar::TriangularNorth || pasek.shape() == QTabBar::TriangularSouth;
    switch (k.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        return poziomy ? przejdz(pasek, pasek.currentIndex(), k.key() == Qt::Key_Right ? 1 : -1) : false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        return poziomy ? false : przejdz(pasek, pasek.currentIndex(), k.key() == Qt::Key_Down ? 1 : -1);
    case Qt::Key_Home:
        return przejdz(pasek, -1, 1);
    case Qt::Key_End:
        return przejdz(pasek, pasek.count(), -1);
    default:
        return false;
    }
}

// The page control the keyboard is in (the innermost), and Ctrl+Tab's step in it.
bool klawiszStron(QWidget &okno, const QKeyEvent &k)
{
    const Qt::KeyboardModifiers m = k.modifiers() & ~Qt::KeypadModifier;
    int krok = 0;
    if ((k.key() == Qt::Key_Tab && m == Qt::ControlModifier) || (k.key() == Qt::Key_PageDown && m == Qt::ControlModifier))
        krok = 1;
    else if ((k.key() == Qt::Key_Backtab && (m == (Qt::ControlModifier | Qt::ShiftModifier)))
             || (k.key() == Qt::Key_Tab && m == (Qt::ControlModifier | Qt::ShiftModifier))
             || (k.key() == Qt::Key_PageUp && m == Qt::ControlModifier))
        krok = -1;
    if (krok == 0)
        return false;
    for (QWidget *w = okno.focusWidget(); w && w != &okno; w = w->parentWidget())
        if (auto *strony = qobject_cast<QTabWidget *>(w); strony && strony->tabBar()) {
            QTabBar &pasek = *strony->tabBar();
            // Round the tabs shown, as Ctrl+Tab goes.
            int i = zakladkaWidoczna(pasek, pasek.currentIndex(), krok);
            if (i < 0)
                i = zakladkaWidoczna(pasek, krok > 0 ? -1 : pasek.count(), krok);
            if (i >= 0)
                strony->setCurrentIndex(i);
            return true;
        }
    return false;
}

} // namespace

bool Obsluz(QWidget &okno, QObject *obiekt, QEvent *zdarzenie)
{
    auto *w = qobject_cast<QWidget *>(obiekt);
    if (!w || w->window() != &okno)
        return false;
    if (zdarzenie->type() == QEvent::Wheel) {
        auto *pasek = qobject_cast<QTabBar *>(w);
        if (!pasek)
            return false;
        const QPoint kat = static_cast<QWheelEvent *>(zdarzenie)->angleDelta();
        const int delta = qAbs(kat.y()) >= qAbs(kat.x()) ? kat.y() : kat.x();
        if (delta != 0)
            przejdz(*pasek, pasek->currentIndex(), delta > 0 ? -1 : 1);
        return true;
    }
    if (zdarzenie->type() != QEvent::KeyPress || w != okno.focusWidget())
        return false;
    const auto &k = *static_cast<QKeyEvent *>(zdarzenie);
    if (klawiszStron(okno, k))
        return true;
    if (auto *pasek = qobject_cast<QTabBar *>(w))
        return klawiszPaska(*pasek, k);
    // A box of several lines (remarks, a justification) takes no tab
    // character: Tab and Shift+Tab move the keyboard on as from any box.
    if (k.key() == Qt::Key_Tab || k.key() == Qt::Key_Backtab) {
        if (auto *e = qobject_cast<QPlainTextEdit *>(w))
            e->setTabChangesFocus(true);
        else if (auto *e = qobject_cast<QTextEdit *>(w))
            e->setTabChangesFocus(true);
        return false;
    }
    if ((k.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && przyciskPanelu(w)
        && (k.key() == Qt::Key_Left || k.key() == Qt::Key_Right || k.key() == Qt::Key_Up || k.key() == Qt::Key_Down))
        return strzalkaPrzycisku(static_cast<QAbstractButton *>(w), k.key() == Qt::Key_Right || k.key() == Qt::Key_Down);
    return false;
}

Straz::Straz(QWidget &okno) : m_okno(&okno)
{
    if (qApp)
        qApp->installEventFilter(this);
}

Straz::~Straz()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool Straz::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if ((zdarzenie->type() != QEvent::KeyPress && zdarzenie->type() != QEvent::Wheel) || !m_okno || !m_okno->isActiveWindow())
        return false;
    return Obsluz(*m_okno, obiekt, zdarzenie);
}

} // namespace KlawiszeWidocznych
