#pragma once
// A panel painted with a horizontal gradient through the given colours
// (left to right, evenly spaced): the background of the main window's header
// and of the login dialog.
#include <QColor>
#include <QList>
#include <QWidget>

class TTloGradientowe : public QWidget {
    Q_OBJECT
public:
    explicit TTloGradientowe(QList<QColor> kolory, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *zdarzenie) override;

private:
    QList<QColor> m_kolory;
};
