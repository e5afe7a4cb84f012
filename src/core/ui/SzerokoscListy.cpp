/*
 * Sizes drop-down lists and table columns to their contents and keeps the windows concerned within
 * the screen. For choosers, event filters wait for the list's window to show and then call
 * Dopasuj, which takes the content width from Tresci and limits it to the screen. For tables,
 * KolumnyDoTresci raises the minimum width and leaves a filter on the window that moves it back
 * when it is shown or resized. Each filter is a named child of the object it serves, and that name
 * is how a repeated call finds it and installs no second one.
 */
#include "core/ui/SzerokoscListy.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace {

// Widens the list's window whenever it is shown.
class PoszerzanieListy : public QObject {
public:
    PoszerzanieListy(QComboBox &lista, QObject *okno) : QObject(&lista), m_lista(lista)
    {
        setObjectName(QStringLiteral("poszerzanieListy"));
        okno->installEventFilter(this);
    }

    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override
    {
        if (zdarzenie->type() == QEvent::Show)
            SzerokoscListy::Dopasuj(m_lista);
        return QObject::eventFilter(obiekt, zdarzenie);
    }

private:
    QComboBox &m_lista;
};

// Widens the dropped-down list of every chooser of the application as it shows.
class PoszerzanieWszystkichList : public QObject {
public:
    explicit PoszerzanieWszystkichList(QObject *aplikacja) : QObject(aplikacja)
    {
        setObjectName(QStringLiteral("poszerzanieWszystkichList"));
        aplikacja->installEventFilter(this);
    }

    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override
    {
        if (zdarzenie->type() == QEvent::Show && obiekt->isWidgetType()) {
            auto *okno = static_cast<QWidget *>(obiekt);
            // This filter sees the events of the whole application, so it picks out a window whose
            // parent is a chooser and which holds that chooser's view; other windows parented to a
            // chooser, such as a dialog, are passed over.
            auto *lista = okno->isWindow() ? qobject_cast<QComboBox *>(okno->parentWidget()) : nullptr;
            if (lista && lista->view() && lista->view()->window() == okno)
                SzerokoscListy::Dopasuj(*lista);
        }
        return QObject::eventFilter(obiekt, zdarzenie);
    }
};

// A window moved back within the screen when it grows past its edge (its
// lists widened after it showed).
void trzymajNaEkranie(QWidget &okno)
{
    const QScreen *ekran = okno.screen();
    if (!ekran || !okno.isVisible())
        return;
    const QRect granica = ekran->availableGeometry();
    const QRect ramka = okno.frameGeometry();
    QPoint p = okno.pos();
    // A frame ending at 2000 on a screen ending at 1919 moves left by 81.
    if (ramka.right() > granica.right())
        p.rx() -= ramka.right() - granica.right();
    // The left edge is applied last and wins: a window wider than the screen starts at its left
    // edge and runs over on the right.
    p.rx() = std::max(p.x(), granica.left());
    if (p != okno.pos())
        okno.move(p);
}

class OknoNaEkranie : public QObject {
public:
    explicit OknoNaEkranie(QWidget &okno) : QObject(&okno)
    {
        setObjectName(QStringLiteral("oknoNaEkranie"));
        okno.installEventFilter(this);
    }

    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override
    {
        // Queued, so the move happens after the event has been handled and not from inside it.
        // With `this` as the context, the call is dropped if the window and its filter are
        // destroyed first.
        if (zdarzenie->type() == QEvent::Show || zdarzenie->type() == QEvent::Resize)
            QMetaObject::invokeMethod(
                this, [this] { trzymajNaEkranie(*static_cast<QWidget *>(parent())); }, Qt::QueuedConnection);
        return QObject::eventFilter(obiekt, zdarzenie);
    }
};

} // namespace

namespace SzerokoscListy {

int Tresci(const QComboBox &lista)
{
    const QAbstractItemView *widok = lista.view();
    const QFontMetrics fm(widok ? widok->font() : lista.font());
    int tresc = 0;
    // The four average characters are a margin: a text 100 wide with an average of 7 asks for 128.
    for (int i = 0; i < lista.count(); ++i)
        tresc = std::max(tresc, fm.horizontalAdvance(lista.itemText(i)) + 4 * fm.averageCharWidth());
    // An entry drawn as a menu item has room for a check mark before its text:
    // what the list's own drawing needs, when it needs more.
    if (widok)
        tresc = std::max(tresc, widok->sizeHintForColumn(0));
    const QStyle *s = lista.style();
    return tresc + 2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth) + s->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void Dopasuj(QComboBox &lista)
{
    QAbstractItemView *widok = lista.view();
    QWidget *okno = widok ? widok->window() : nullptr;
    // When the view lives in the chooser's own window there is no separate list window, and
    // resizing would change the form instead.
    if (!okno || okno == lista.window())
        return;
    widok->setTextElideMode(Qt::ElideRight);
    const QScreen *ekran = lista.screen();
    const QRect granica = ekran ? ekran->availableGeometry() : QRect(lista.window()->mapToGlobal(QPoint(0, 0)), lista.window()->size());
    QRect r = okno->geometry();
    // The screen's limit is applied last, so it wins: a window of 120, a chooser of 150 and
    // entries of 400 on a screen 300 wide give 300. Being no wider than the screen, the list can
    // then be moved inside both edges.
    r.setWidth(std::min(std::max({r.width(), lista.width(), Tresci(lista)}), granica.width()));
    if (r.right() > granica.right())
        r.moveRight(granica.right());
    if (r.left() < granica.left())
        r.moveLeft(granica.left());
    if (r != okno->geometry())
        okno->setGeometry(r);
}

void Zawsze(QComboBox &lista)
{
    QAbstractItemView *widok = lista.view();
    if (widok && widok->window() != lista.window() && !lista.findChild<QObject *>(QStringLiteral("poszerzanieListy"), Qt::FindDirectChildrenOnly))
        new PoszerzanieListy(lista, widok->window());
}

void WszystkieListy()
{
    if (qApp && !qApp->findChild<QObject *>(QStringLiteral("poszerzanieWszystkichList"), Qt::FindDirectChildrenOnly))
        new PoszerzanieWszystkichList(qApp);
}

void KolumnyDoTresci(QTableView &lista, int kolumn, int maks)
{
    QHeaderView *h = lista.horizontalHeader();
    lista.resizeColumnsToContents();
    int szerokosc = 2 * lista.frameWidth() + lista.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (!lista.verticalHeader()->isHidden())
        szerokosc += lista.verticalHeader()->width();
    // Walks the columns in the order they are shown, so the first `kolumn` are the leftmost
    // visible ones; hidden columns are not counted. The limit applies to every visible column,
    // also those past the counted ones.
    for (int i = 0, pokazane = 0; i < h->count(); ++i) {
        const int l = h->logicalIndex(i);
        if (h->isSectionHidden(l))
            continue;
        if (h->sectionSize(l) > maks)
            h->resizeSection(l, maks);
        if (pokazane++ < kolumn)
            szerokosc += h->sectionSize(l);
    }
    // The limit is also that of the whole list: with `maks` 200, columns of 80 and 300 become 80
    // and 200, and their sum with the frame is cut to 200.
    szerokosc = std::min(szerokosc, maks);
    // The minimum width only grows; a later call with narrower contents keeps the earlier one.
    if (lista.minimumWidth() >= szerokosc)
        return;
    lista.setMinimumWidth(szerokosc);
    QWidget *okno = lista.window();
    if (okno == &lista)
        return;
    if (!okno->findChild<QObject *>(QStringLiteral("oknoNaEkranie"), Qt::FindDirectChildrenOnly))
        new OknoNaEkranie(*okno);
    // A shown window grows at once.
    if (QLayout *uklad = okno->layout(); uklad && okno->isVisible())
        uklad->activate();
    // Does nothing for a window not yet shown; the filter installed above does the work when it
    // appears.
    trzymajNaEkranie(*okno);
}

} // namespace SzerokoscListy
