/*
 * Paints a left-to-right gradient across the whole widget on each paint event, from the colours
 * kept since construction.
 */
#include "shell/TloGradientowe.h"

#include <QLinearGradient>
#include <QPainter>

TTloGradientowe::TTloGradientowe(QList<QColor> kolory, QWidget *parent) : QWidget(parent), m_kolory(std::move(kolory))
{
    setAutoFillBackground(false);
}

void TTloGradientowe::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().topRight());
    const int n = int(m_kolory.size());
    // Four colours stop at 0, 1/3, 2/3 and 1; a lone one would divide by zero.
    for (int i = 0; i < n; ++i)
        g.setColorAt(n == 1 ? 0.0 : double(i) / double(n - 1), m_kolory.at(i));
    p.fillRect(rect(), g);
}
