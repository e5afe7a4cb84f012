/*
 * Puts a delegate in front of the one a grid already has and forwards the view's calls to it.
 * Calls go inward from the view through this object to m_wlasny, while the inner delegate's
 * signals go outward through the connections made in the constructor. When there is no inner
 * delegate, or it has been destroyed, the QStyledItemDelegate behaviour takes over.
 */
#include "reports/framework/formularz/NakladkaDelegata.h"

#include "platform/dbui/DataGrid.h"

// The grid's delegate has to be read before this one is installed; read afterwards, m_wlasny would
// be this object and each forwarded call would recurse without end.
NakladkaDelegata::NakladkaDelegata(db::DataGrid *siatka)
    : QStyledItemDelegate(siatka), m_siatka(siatka), m_wlasny(siatka ? siatka->itemDelegate() : nullptr)
{
    // The view listens only to the delegate installed on it. Without these relays an editor run by
    // the inner delegate could neither commit its value nor ask to be closed.
    if (m_wlasny) {
        connect(m_wlasny, &QAbstractItemDelegate::commitData, this, &QAbstractItemDelegate::commitData);
        connect(m_wlasny, &QAbstractItemDelegate::closeEditor, this, &QAbstractItemDelegate::closeEditor);
        connect(m_wlasny, &QAbstractItemDelegate::sizeHintChanged, this, &QAbstractItemDelegate::sizeHintChanged);
    }
    if (siatka)
        siatka->setItemDelegate(this);
}

// Derived overlays can call this from their own paint to get the usual cell, then add to it or
// pass a changed option.
void NakladkaDelegata::malujWlasnie(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    m_wlasny ? m_wlasny->paint(painter, option, index) : QStyledItemDelegate::paint(painter, option, index);
}

void NakladkaDelegata::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    malujWlasnie(painter, option, index);
}

QSize NakladkaDelegata::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return m_wlasny ? m_wlasny->sizeHint(option, index) : QStyledItemDelegate::sizeHint(option, index);
}

QWidget *NakladkaDelegata::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return m_wlasny ? m_wlasny->createEditor(parent, option, index) : QStyledItemDelegate::createEditor(parent, option, index);
}

// An editor goes back to the delegate that made it, which may keep or reuse it instead of deleting
// it.
void NakladkaDelegata::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    m_wlasny ? m_wlasny->destroyEditor(editor, index) : QStyledItemDelegate::destroyEditor(editor, index);
}

void NakladkaDelegata::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    m_wlasny ? m_wlasny->setEditorData(editor, index) : QStyledItemDelegate::setEditorData(editor, index);
}

void NakladkaDelegata::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    m_wlasny ? m_wlasny->setModelData(editor, model, index) : QStyledItemDelegate::setModelData(editor, model, index);
}

void NakladkaDelegata::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    m_wlasny ? m_wlasny->updateEditorGeometry(editor, option, index)
             : QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

bool NakladkaDelegata::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    return m_wlasny ? m_wlasny->editorEvent(event, model, option, index)
                    : QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool NakladkaDelegata::eventFilter(QObject *object, QEvent *event)
{
    // The view installs this object as the event filter of its editors, so keys and focus changes
    // arrive here. The inner delegate must see them, as it turns them into commitData and
    // closeEditor. The virtual call through QObject still reaches its own override.
    if (m_wlasny)
        return static_cast<QObject *>(m_wlasny.data())->eventFilter(object, event);
    return QStyledItemDelegate::eventFilter(object, event);
}
