/*
 * Draws a cell as a check box centred in it and turns a left click on the box, or Space, into a
 * call of `przelacz` with the row. The delegate does not write to the model: it reads the cell's
 * text to choose the tick, and the callback changes the value. Painting, the size hint and the
 * click test share one helper for the box's rectangle, so they agree on its place.
 */
#include "core/ui/PoleWyboru.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {

// Centres the style's indicator in the cell: one 16 wide in a cell 100 wide at x = 10 starts at 10
// + 84 / 2 = 52.
QRect prostokatPola(const QStyleOptionViewItem &option)
{
    QStyleOptionButton o;
    const QStyle *s = option.widget ? option.widget->style() : QApplication::style();
    const QRect r = s->subElementRect(QStyle::SE_CheckBoxIndicator, &o, option.widget);
    return QRect(option.rect.x() + (option.rect.width() - r.width()) / 2, option.rect.y() + (option.rect.height() - r.height()) / 2,
                 r.width(), r.height());
}

} // namespace

TPoleWyboru::TPoleWyboru(QObject *parent) : QStyledItemDelegate(parent) {}

bool TPoleWyboru::Zaznaczone(const QString &tekst)
{
    const QString t = tekst.trimmed();
    return t == QLatin1String("Tak") || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

void TPoleWyboru::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem tlo = option;
    initStyleOption(&tlo, index);
    // With the text cleared the style still draws the background and selection, but not the word
    // under the box.
    tlo.text.clear();
    const QStyle *s = option.widget ? option.widget->style() : QApplication::style();
    s->drawControl(QStyle::CE_ItemViewItem, &tlo, painter, option.widget);

    QStyleOptionButton pole;
    pole.rect = prostokatPola(option);
    pole.state = QStyle::State_Enabled | (Zaznaczone(index.data().toString()) ? QStyle::State_On : QStyle::State_Off);
    if (!(option.state & QStyle::State_Enabled))
        pole.state &= ~QStyle::State_Enabled;
    s->drawControl(QStyle::CE_CheckBox, &pole, painter, option.widget);
}

QSize TPoleWyboru::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize r = QStyledItemDelegate::sizeHint(option, index);
    return r.expandedTo(prostokatPola(option).size() + QSize(8, 4));
}

bool TPoleWyboru::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                              const QModelIndex &index)
{
    // False hands the event back to the view, so a column without a callback behaves as a plain
    // read-only one.
    if (!przelacz || !(option.state & QStyle::State_Enabled))
        return false;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *m = static_cast<QMouseEvent *>(event);
        if (m->button() != Qt::LeftButton || !prostokatPola(option).contains(m->position().toPoint()))
            return false;
        przelacz(index.row());
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        przelacz(index.row());
        return true;
    }
    return false;
}
