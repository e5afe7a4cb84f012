#include "reports/framework/formularz/KolorowanieBledow.h"

#include "platform/db/DataSet.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QPainter>

KolorowanieBledow::KolorowanieBledow(db::DataGrid *siatka, db::DataSet *bledy)
    : QStyledItemDelegate(siatka), m_siatka(siatka), m_wlasny(siatka ? siatka->itemDelegate() : nullptr), m_bledy(bledy)
{
    if (m_wlasny) {
        connect(m_wlasny, &QAbstractItemDelegate::commitData, this, &QAbstractItemDelegate::commitData);
        connect(m_wlasny, &QAbstractItemDelegate::closeEditor, this, &QAbstractItemDelegate::closeEditor);
        connect(m_wlasny, &QAbstractItemDelegate::sizeHintChanged, this, &QAbstractItemDelegate::sizeHintChanged);
    }
    if (siatka)
        siatka->setItemDelegate(this);
}

std::optional<QColor> KolorowanieBledow::KolorKomorki(const QModelIndex &index, bool podswietlona) const
{
    if (!m_siatka || !m_siatka->dataModel() || !index.isValid())
        return std::nullopt;
    const db::DataSetModel *model = m_siatka->dataModel();
    db::DataSet *dane = model->dataSet();
    const db::Field *pole = model->field(index.column());
    if (!dane || !dane->active() || !pole || index.row() >= dane->recordCount())
        return std::nullopt;
    auto wartosc = [&](const char *nazwa) {
        const db::Field *f = dane->findField(QString::fromLatin1(nazwa));
        return f ? dane->rowValue(index.row(), f->index()).toString() : QString();
    };
    return BledneKomorki::Kolor(m_bledy.Bledna(wartosc("DZIAL"), wartosc("ROZDZIAL"), wartosc("PAR"), pole->fieldName()),
                                podswietlona);
}

void KolorowanieBledow::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (const auto kolor = KolorKomorki(index, option.state.testFlag(QStyle::State_Selected))) {
        painter->fillRect(option.rect, *kolor);
        QStyleOptionViewItem bez = option;
        bez.state &= ~QStyle::State_Selected;
        m_wlasny ? m_wlasny->paint(painter, bez, index) : QStyledItemDelegate::paint(painter, bez, index);
        return;
    }
    m_wlasny ? m_wlasny->paint(painter, option, index) : QStyledItemDelegate::paint(painter, option, index);
}

QSize KolorowanieBledow::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return m_wlasny ? m_wlasny->sizeHint(option, index) : QStyledItemDelegate::sizeHint(option, index);
}

QWidget *KolorowanieBledow::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return m_wlasny ? m_wlasny->createEditor(parent, option, index) : QStyledItemDelegate::createEditor(parent, option, index);
}

void KolorowanieBledow::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    m_wlasny ? m_wlasny->destroyEditor(editor, index) : QStyledItemDelegate::destroyEditor(editor, index);
}

void KolorowanieBledow::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    m_wlasny ? m_wlasny->setEditorData(editor, index) : QStyledItemDelegate::setEditorData(editor, index);
}

void KolorowanieBledow::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    m_wlasny ? m_wlasny->setModelData(editor, model, index) : QStyledItemDelegate::setModelData(editor, model, index);
}

void KolorowanieBledow::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    m_wlasny ? m_wlasny->updateEditorGeometry(editor, option, index)
             : QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

bool KolorowanieBledow::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    return m_wlasny ? m_wlasny->editorEvent(event, model, option, index)
                    : QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool KolorowanieBledow::eventFilter(QObject *object, QEvent *event)
{
    if (m_wlasny)
        return static_cast<QObject *>(m_wlasny.data())->eventFilter(object, event);
    return QStyledItemDelegate::eventFilter(object, event);
}
