#pragma once
// Makes the read-only data fields of a dataset writable for a scope: the
// loaders fill fields the forms may not change (IDSPRAW of the headers).
#include "platform/db/DataSet.h"

#include <QList>

class ZapisywalnePola {
public:
    explicit ZapisywalnePola(db::DataSet &ds)
    {
        for (const auto &f : ds.fieldList())
            if (f->readOnly() && !f->isCalculated()) {
                f->setReadOnly(false);
                m_pola << f.get();
            }
    }
    ~ZapisywalnePola()
    {
        for (db::Field *f : std::as_const(m_pola))
            f->setReadOnly(true);
    }
    ZapisywalnePola(const ZapisywalnePola &) = delete;
    ZapisywalnePola &operator=(const ZapisywalnePola &) = delete;

private:
    QList<db::Field *> m_pola;
};
