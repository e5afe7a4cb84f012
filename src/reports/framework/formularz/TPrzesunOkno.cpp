/*
 * Moves a window by mouse events filtered from its handle: a move without the left button records
 * the grab point, a move with it shifts the window by the distance from that point.
 */
#include "reports/framework/formularz/TPrzesunOkno.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

TPrzesunOkno::TPrzesunOkno(QWidget *okno, QWidget *uchwyt) : QObject(okno), m_okno(okno)
{
    if (QWidget *u = uchwyt ? uchwyt : okno) {
        // Without tracking, moves arrive only while a button is held, so no grab point would be
        // recorded.
        u->setMouseTracking(true);
        u->installEventFilter(this);
    }
}

void TPrzesunOkno::MouseMove(bool lewyPrzycisk, int x, int y)
{
    if (!m_okno)
        return;
    // Grabbed at (10, 10), a move to (15, 12) shifts the window by (5, 2).
    if (lewyPrzycisk)
        m_okno->move(m_okno->x() + x - m_punkt.x(), m_okno->y() + y - m_punkt.y());
    else
        m_punkt = QPoint(x, y);
}

bool TPrzesunOkno::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if (zdarzenie->type() == QEvent::MouseMove) {
        auto *m = static_cast<QMouseEvent *>(zdarzenie);
        const QPoint p = m->position().toPoint();
        MouseMove(m->buttons().testFlag(Qt::LeftButton), p.x(), p.y());
    }
    return QObject::eventFilter(obiekt, zdarzenie);
}
