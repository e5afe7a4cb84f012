#pragma once
// Keeps the controls of a dataset from following it for a scope (a load or a
// save that moves through every row); they catch up when the scope ends.
#include "platform/db/DataSet.h"

class WylaczoneKontrolki {
public:
    explicit WylaczoneKontrolki(db::DataSet &ds) : m_ds(ds) { m_ds.disableControls(); }
    ~WylaczoneKontrolki() { m_ds.enableControls(); }
    WylaczoneKontrolki(const WylaczoneKontrolki &) = delete;
    WylaczoneKontrolki &operator=(const WylaczoneKontrolki &) = delete;

private:
    db::DataSet &m_ds;
};
