#pragma once
// A table model over a data source: one row per record of the dataset (plus
// the record being inserted, at its insert position), one column per visible
// field. Edits go through the dataset as in a data-aware grid: the cursor moves
// to the row, the record is put in edit state and stays there until the
// cursor leaves the row (or the dataset posts or cancels).
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

namespace db {

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject *parent = nullptr);
    explicit DataSetModel(DataSource *source, QObject *parent = nullptr);
    ~DataSetModel() override;

    DataSource *dataSource() const { return m_source; }
    void setDataSource(DataSource *source);
    DataSet *dataSet() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Text (or a value) into the field of the row: moves the cursor there
    // (posting the record left behind), puts the record in edit state and sets
    // the field. False on failure, with the reason in lastError().
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The field shown in a column (nullptr outside the columns).
    Field *field(int column) const;
    int columnOf(const QString &fieldName) const;   // -1 when not shown

    // Row of the dataset's current record (the inserted record while inserting),
    // -1 when there is none.
    int currentRow() const;
    // Row of the record being inserted, -1 when not inserting.
    int insertionRow() const { return m_insertion; }
    // The dataset's row a row of the model shows: the rows after the record
    // being inserted stand one further down in the model; -1 for the
    // inserted record itself (and outside the rows).
    int storedRow(int row) const;
    // The value of the field in a row as the row holds it (the inserted
    // record's from its fields, an edited row's from its edit buffer);
    // invalid outside the rows. Painting and locks of a row read it, never
    // the dataset's row of the same number.
    QVariant value(int row, const Field &field) const;
    // Makes the record of a row current. A record being edited is posted first
    // (an untouched one dropped) and the cursor still lands on the record the
    // row showed, wherever the post put the rows. False on failure, with the
    // reason in lastError(); the cursor then stays where it was.
    bool setCurrentRow(int row);

    const QString &lastError() const { return m_lastError; }

    // Rows and columns read again: after the fields' visibility or titles
    // changed, which the dataset does not announce.
    void reload();

signals:
    // The dataset's current record is now at this row (after moves, resets and
    // state changes).
    void currentRowChanged(int row);

private:
    void attach();
    void onStateChanged();
    void onRecordChanged(Field *changed);
    bool canEdit(const Field &f) const;

    QPointer<DataSource> m_source;
    QPointer<DataSet> m_ds;
    QVector<int> m_columns;   // field index per column
    int m_rows = 0;           // rows the views were told about
    int m_insertion = -1;
    QString m_lastError;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace db
