#pragma once
// Drags a window by a widget of its body: while the left button is held the
// window follows the mouse's travel from the remembered point; otherwise the
// point is remembered.
#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

class TPrzesunOkno : public QObject {
    Q_OBJECT
public:
    // Owned by the window; hooks `uchwyt` (the window itself when none).
    explicit TPrzesunOkno(QWidget *okno, QWidget *uchwyt = nullptr);

    // One mouse move at (x, y) of the handle.
    void MouseMove(bool lewyPrzycisk, int x, int y);

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    QPointer<QWidget> m_okno;
    QPoint m_punkt;
};
