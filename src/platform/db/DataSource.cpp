/*
 * Relays a dataset's signals to its own listeners, which stay connected while the dataset is
 * swapped or muted.
 */
#include "platform/db/DataSource.h"

#include "platform/db/DataSet.h"

namespace db {

DataSource::DataSource(QObject *owner, DataSet *ds) : QObject(owner)
{
    setDataSet(ds);
}

void DataSource::setDataSet(DataSet *ds)
{
    if (ds == m_ds)
        return;
    // Otherwise the old dataset would still be relayed; handles never set disconnect harmlessly.
    for (auto &c : m_c)
        disconnect(c);
    m_ds = ds;
    if (ds) {
        m_c[0] = connect(ds, &DataSet::dataSetChanged, this, [this] { if (m_enabled) emit dataSetChanged(); });
        m_c[1] = connect(ds, &DataSet::recordChanged, this, [this](Field *f) { if (m_enabled) emit recordChanged(f); });
        m_c[2] = connect(ds, &DataSet::stateChanged, this, [this] { if (m_enabled) emit stateChanged(); });
        m_c[3] = connect(ds, &DataSet::scrolled, this, [this] { if (m_enabled) emit scrolled(); });
    }
    // Sent even while disabled, and for a null dataset.
    emit dataSetReplaced();
}

void DataSource::setEnabled(bool e)
{
    if (e == m_enabled)
        return;
    m_enabled = e;
    // Signals dropped while disabled are not replayed; this one stands in for them.
    if (e)
        emit dataSetChanged();
}

} // namespace db
