#pragma once
// Links controls (grids, edit widgets) and detail datasets to a dataset. Found
// by name among a module's children like any other component.
#include <QObject>
#include <QPointer>

namespace db {

class DataSet;
class Field;

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject *owner = nullptr, DataSet *ds = nullptr);
    DataSet *dataSet() const { return m_ds; }
    void setDataSet(DataSet *ds);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool e);

signals:
    void dataSetReplaced();              // another dataset was attached
    void dataSetChanged();               // rows, order or state of the dataset changed
    void recordChanged(db::Field *f);
    void stateChanged();
    void scrolled();

private:
    QPointer<DataSet> m_ds;
    bool m_enabled = true;
    QMetaObject::Connection m_c[4];
};

} // namespace db
