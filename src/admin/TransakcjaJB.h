#pragma once
// One transaction of the administration's writing routines: started unless
// the database is in one already (then the outer one is joined and its owner
// commits or rolls back); rolled back when the scope ends without commit(),
// so that a failure leaves nothing half-written.
#include "platform/db/Database.h"

class TransakcjaJB {
public:
    explicit TransakcjaJB(db::Database &baza) : m_baza(baza), m_wlasna(!baza.inTransaction())
    {
        if (m_wlasna)
            m_baza.startTransaction();
    }
    ~TransakcjaJB()
    {
        if (m_wlasna && !m_zakonczona) {
            try {
                m_baza.rollback();
            } catch (...) {
                // A destructor must not raise; a transaction that cannot be rolled back is dropped by the engine.
            }
        }
    }
    TransakcjaJB(const TransakcjaJB &) = delete;
    TransakcjaJB &operator=(const TransakcjaJB &) = delete;

    void commit()
    {
        if (m_wlasna && !m_zakonczona)
            m_baza.commit();
        m_zakonczona = true;
    }

private:
    db::Database &m_baza;
    bool m_wlasna;
    bool m_zakonczona = false;
};
