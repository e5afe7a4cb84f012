#include "core/ui/SzerokoscListy.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QScreen>
#include <QStyle>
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

} // namespace

namespace SzerokoscListy {

int Tresci(const QComboBox &lista)
{
    const QAbstractItemView *widok = lista.view();
    const QFontMetrics fm(widok ? widok->font() : lista.font());
    int tresc = 0;
    for (int i = 0; i < lista.count(); ++i)
        tresc = std::max(tresc, fm.horizontalAdvance(lista.itemText(i)));
    const QStyle *s = lista.style();
    return tresc + 2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4 * fm.averageCharWidth()
        + s->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void Dopasuj(QComboBox &lista)
{
    QAbstractItemView *widok = lista.view();
    QWidget *okno = widok ? widok->window() : nullptr;
    if (!okno || okno == lista.window())
        return;
    widok->setTextElideMode(Qt::ElideRight);
    const QScreen *ekran = lista.screen();
    const QRect granica = ekran ? ekran->availableGeometry() : QRect(lista.window()->mapToGlobal(QPoint(0, 0)), lista.window()->size());
    QRect r = okno->geometry();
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

} // namespace SzerokoscListy
