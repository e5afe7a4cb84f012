#pragma once
// Keeps a table view's current index and the dataset cursor in step both ways:
// moving the view's current row moves the cursor (posting the record left,
// as a data-aware grid does), and a cursor moved by code, a reset, an insert or
// a cancel moves the view's current row (a reset keeps the view's column). A move the dataset refuses (a post
// that fails) puts the view back on the dataset's record and reports why.
//
// Create it after the view got its model (it follows the view's selection model).
#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractItemView;
class QModelIndex;

namespace db {

class DataSetModel;

class DataSetCursorSync : public QObject {
    Q_OBJECT
public:
    DataSetCursorSync(QAbstractItemView *view, DataSetModel *model);

    // Failures of a move asked by the view (the message of the refused post).
    std::function<void(const QString &message)> onError;
    // Asked before the cursor follows the view to another row; false keeps the
    // cursor (and puts the view back on it).
    std::function<bool()> mayLeaveRow;

    // Puts the view's current index on the dataset's current record now.
    void followDataSet();

private:
    void onViewCurrentChanged(const QModelIndex &current, const QModelIndex &previous);
    void onModelCurrentRowChanged(int row);
    void scheduleFollow();

    QPointer<QAbstractItemView> m_view;
    QPointer<DataSetModel> m_model;
    int m_column = 0;
    bool m_following = false;
    bool m_viewMoving = false;
    bool m_followScheduled = false;
};

} // namespace db
