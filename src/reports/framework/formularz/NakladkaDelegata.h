#pragma once
// A delegate that stands in front of a data grid's own delegate: everything
// (editing, sizes, events) is handed to the grid's delegate, and a derived
// overlay only changes how some cells look (colours, bold) or which may be
// edited. It installs itself on the grid and is owned by it.
#include "platform/dbui/DataGrid.h"

#include <QPointer>
#include <QStyledItemDelegate>

class NakladkaDelegata : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit NakladkaDelegata(db::DataGrid *siatka);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    // The grid's own painting of a cell.
    void malujWlasnie(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    db::DataGrid *siatka() const { return m_siatka; }

private:
    QPointer<db::DataGrid> m_siatka;
    QPointer<QAbstractItemDelegate> m_wlasny;
};
