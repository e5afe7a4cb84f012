#pragma once
// A grid column shown as check boxes: a cell whose text is "Tak" or "True"
// (a granted right, a Boolean field) is ticked. A click on the box, or Space
// on the cell, asks `przelacz` to change the value; without it the column
// only shows.
#include <QStyledItemDelegate>
#include <functional>

class TPoleWyboru : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TPoleWyboru(QObject *parent = nullptr);

    // Changes the value of the row (the grid's current row is that row).
    std::function<void(int wiersz)> przelacz;

    static bool Zaznaczone(const QString &tekst);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};
