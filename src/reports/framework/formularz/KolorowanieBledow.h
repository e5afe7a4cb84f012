#pragma once
// Draws a data grid's reported cells in the error colours. It stands in
// front of the grid's own delegate, which still paints the text and edits.
#include "reports/framework/formularz/BledneKomorki.h"

#include <QPointer>
#include <QStyledItemDelegate>

namespace db {
class DataGrid;
} // namespace db

class KolorowanieBledow : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Installs itself on the grid (owned by it); `bledy` is the error list.
    KolorowanieBledow(db::DataGrid *siatka, db::DataSet *bledy);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // The error colour of a cell, as painted.
    std::optional<QColor> KolorKomorki(const QModelIndex &index, bool podswietlona) const;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QPointer<db::DataGrid> m_siatka;
    QPointer<QAbstractItemDelegate> m_wlasny;
    BledneKomorki m_bledy;
};
