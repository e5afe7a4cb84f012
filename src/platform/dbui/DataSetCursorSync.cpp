#include "platform/dbui/DataSetCursorSync.h"

#include "platform/dbui/DataSetModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <algorithm>

namespace db {

DataSetCursorSync::DataSetCursorSync(QAbstractItemView *view, DataSetModel *model)
    : QObject(view), m_view(view), m_model(model)
{
    connect(model, &DataSetModel::currentRowChanged, this, &DataSetCursorSync::onModelCurrentRowChanged);
    // A reset (a post that puts the record among the others, a refresh)
    // clears the view's current index even where the cursor's row stays: the
    // view comes back to the record, in the column it stood in.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { onModelCurrentRowChanged(-1); });
    if (QItemSelectionModel *sm = view->selectionModel())
        connect(sm, &QItemSelectionModel::currentChanged, this, &DataSetCursorSync::onViewCurrentChanged);
    followDataSet();
}

void DataSetCursorSync::followDataSet()
{
    m_followScheduled = false;
    if (!m_view || !m_model || !m_view->selectionModel() || m_view->model() != m_model)
        return;
    const int row = m_model->currentRow();
    const int columns = m_model->columnCount();
    QModelIndex target;
    if (row >= 0 && row < m_model->rowCount() && columns > 0)
        target = m_model->index(row, std::clamp(m_column, 0, columns - 1));
    QItemSelectionModel *sm = m_view->selectionModel();
    if (sm->currentIndex() == target && (!target.isValid() || sm->isSelected(target)))
        return;
    m_following = true;
    if (target.isValid()) {
        sm->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
        m_view->scrollTo(target);
    } else {
        sm->clear();
    }
    m_following = false;
}

void DataSetCursorSync::scheduleFollow()
{
    if (m_followScheduled)
        return;
    m_followScheduled = true;
    QMetaObject::invokeMethod(this, &DataSetCursorSync::followDataSet, Qt::QueuedConnection);
}

void DataSetCursorSync::onModelCurrentRowChanged(int)
{
    // While the view is in the middle of its own move, the view is put right
    // once it has finished with the event.
    if (m_viewMoving)
        scheduleFollow();
    else if (!m_following)
        followDataSet();
}

void DataSetCursorSync::onViewCurrentChanged(const QModelIndex &current, const QModelIndex &)
{
    if (m_following || !m_model || !current.isValid())
        return;
    m_column = current.column();
    if (current.row() == m_model->currentRow())
        return;
    m_viewMoving = true;
    bool moved = false;
    QString error;
    if (!mayLeaveRow || mayLeaveRow()) {
        moved = m_model->setCurrentRow(current.row());
        if (!moved)
            error = m_model->lastError();
    }
    m_viewMoving = false;
    // A post may have reset the model, and a refused move leaves the view away
    // from the cursor: once the view is done with the event, it follows the
    // cursor (nothing happens when both already agree); the reason of a refusal
    // is told after that, with the view back on the record.
    scheduleFollow();
    if (!error.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, message = error] {
                if (onError)
                    onError(message);
            },
            Qt::QueuedConnection);
}

} // namespace db
