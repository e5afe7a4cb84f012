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

// A dataset and its read-only data fields writable for a scope, whatever the
// forms made of them: a module fills tables its forms show read-only.
class ZapisywalnaTabela {
public:
    explicit ZapisywalnaTabela(db::DataSet &ds) : m_ds(ds), m_tylkoDoOdczytu(ds.readOnly()), m_pola(ds)
    {
        m_ds.setReadOnly(false);
    }
    ~ZapisywalnaTabela() { m_ds.setReadOnly(m_tylkoDoOdczytu); }
    ZapisywalnaTabela(const ZapisywalnaTabela &) = delete;
    ZapisywalnaTabela &operator=(const ZapisywalnaTabela &) = delete;

private:
    db::DataSet &m_ds;
    bool m_tylkoDoOdczytu;
    ZapisywalnePola m_pola;
};
