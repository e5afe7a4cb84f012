#pragma once
// One transaction of the report database for a scope: started unless one is
// already open (the operation then joins it and its owner decides), committed
// by zatwierdz(), rolled back when the scope ends without it (a return after a
// refusal, an exception). On the local storage both logical databases share
// the connection, so a transaction open on either is joined.
#include "platform/base/Errors.h"
#include "platform/db/Database.h"

class TransakcjaSprawozdan {
public:
    explicit TransakcjaSprawozdan(db::Database *baza) : m_baza(baza)
    {
        if (!m_baza)
            throw EDatabaseError(QStringLiteral("Brak bazy danych sprawozdań."));
        if (!m_baza->inTransaction()) {
            m_baza->startTransaction();
            m_wlasna = true;
        }
    }
    ~TransakcjaSprawozdan()
    {
        if (m_wlasna && !m_zakonczona) {
            try {
                m_baza->rollback();
            } catch (...) {
                // A destructor must not raise; a transaction that cannot be rolled back is dropped by the engine.
            }
        }
    }
    TransakcjaSprawozdan(const TransakcjaSprawozdan &) = delete;
    TransakcjaSprawozdan &operator=(const TransakcjaSprawozdan &) = delete;

    // Commits the transaction this scope started; a joined one is left to its owner.
    void zatwierdz()
    {
        if (m_wlasna && !m_zakonczona)
            m_baza->commit();
        m_zakonczona = true;
    }
    bool wlasna() const { return m_wlasna; }

private:
    db::Database *m_baza;
    bool m_wlasna = false;
    bool m_zakonczona = false;
};
