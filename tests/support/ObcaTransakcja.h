#pragma once
// Another program in the middle of saving on the same database: an open
// write transaction that ran the given statements and is held until released.
//
// SQLite: a connection of its own (not the data layer's shared one) that
// began an immediate transaction: the database's write lock is taken, so a
// write of anyone else waits for it and then fails. Server: an attachment of
// its own, in a thread of its own, so that a write of the test's thread that
// waits for the rows it holds can still end: the other program gives up
// (rolls back) after `limitMs`, and says so.
#include "platform/db/Database.h"

#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThread>
#include <memory>

struct sqlite3;

namespace testing_support {

class ObcaTransakcja {
public:
    // Throws EDatabaseError when the transaction cannot be opened or a statement fails.
    ObcaTransakcja(const db::ConnectionSettings &s, const QStringList &polecenia, int limitMs);
    ~ObcaTransakcja();
    ObcaTransakcja(const ObcaTransakcja &) = delete;
    ObcaTransakcja &operator=(const ObcaTransakcja &) = delete;

    // Rolls the transaction back and closes the connection.
    void zwolnij();
    // The other program gave up before it was released: something waited for it.
    bool czekanoNaNia() const { return m_przetrzymana; }

private:
    void wykonajSqlite(const QString &sql);
    void trzymaj();

    QStringList m_polecenia;
    int m_limitMs;
    sqlite3 *m_sqlite = nullptr;
    std::unique_ptr<db::Database> m_baza;
    std::unique_ptr<QThread> m_watek;
    QSemaphore m_gotowa, m_koniec;
    QString m_blad;
    bool m_przetrzymana = false;
};

// While it lives, this process's waits for another program's write lock on
// SQLite are watched: a wait is told from its 200th ms on, so whether one
// began shows however fast or loaded the machine (in place of the program's
// wait window, which it replaces meanwhile).
class CzekanieNaBlokade {
public:
    CzekanieNaBlokade();
    ~CzekanieNaBlokade();
    CzekanieNaBlokade(const CzekanieNaBlokade &) = delete;
    CzekanieNaBlokade &operator=(const CzekanieNaBlokade &) = delete;

    bool czekano() const { return m_czekano; }

private:
    bool m_czekano = false;
};

} // namespace testing_support
