/*
 * Holds a write transaction open on a database so that a test can run into its lock. With SQLite
 * the constructor does the work in the calling thread; with another engine it starts a thread that
 * runs trzymaj(), and two semaphores join the two: m_gotowa tells that the statements ran or
 * failed, m_koniec ends the hold. CzekanieNaBlokade sets and clears the notifier of SQLite lock
 * waits.
 */
#include "support/ObcaTransakcja.h"

#include "platform/base/Errors.h"
#include "platform/db/OczekiwanieNaBlokade.h"

#include <QFile>
#include <sqlite3.h>

namespace testing_support {

ObcaTransakcja::ObcaTransakcja(const db::ConnectionSettings &s, const QStringList &polecenia, int limitMs)
    : m_polecenia(polecenia), m_limitMs(limitMs)
{
    if (s.engine == db::Engine::SQLite) {
        const QByteArray plik = QFile::encodeName(s.path);
        if (sqlite3_open_v2(plik.constData(), &m_sqlite, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(m_sqlite);
            m_sqlite = nullptr;
            throw EDatabaseError(QStringLiteral("Nie otwarto bazy %1").arg(s.path));
        }
        try {
            wykonajSqlite(QStringLiteral("BEGIN IMMEDIATE"));
            for (const QString &p : m_polecenia)
                wykonajSqlite(p);
        } catch (...) {
            // The destructor does not run for an object whose constructor throws, so the rollback
            // and the close have to happen here.
            zwolnij();
            throw;
        }
        return;
    }
    m_baza = std::make_unique<db::Database>(QStringLiteral("OBCA_TRANSAKCJA"));
    m_baza->setSettings(s);
    // The connection belongs to the thread that opens it: it is opened, used
    // and closed there; the object itself lives and dies here.
    m_watek.reset(QThread::create([this] { trzymaj(); }));
    m_watek->start();
    // Waits until trzymaj() has run the statements or failed; m_blad is read only after this, when
    // the thread no longer writes it.
    m_gotowa.acquire();
    if (!m_blad.isEmpty()) {
        const QString blad = m_blad;
        zwolnij();
        throw EDatabaseError(blad);
    }
}

ObcaTransakcja::~ObcaTransakcja()
{
    zwolnij();
}

void ObcaTransakcja::zwolnij()
{
    if (m_sqlite) {
        sqlite3_exec(m_sqlite, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_sqlite);
        m_sqlite = nullptr;
    }
    if (m_watek) {
        // Ends the hold early. When the limit has passed or the statements failed, nobody takes
        // the permit and wait() just joins the thread.
        m_koniec.release();
        m_watek->wait();
        m_watek.reset();
    }
}

void ObcaTransakcja::wykonajSqlite(const QString &sql)
{
    char *blad = nullptr;
    if (sqlite3_exec(m_sqlite, sql.toUtf8().constData(), nullptr, nullptr, &blad) != SQLITE_OK) {
        const QString tekst = QString::fromUtf8(blad ? blad : sqlite3_errmsg(m_sqlite));
        sqlite3_free(blad);
        throw EDatabaseError(tekst + QStringLiteral("\r\n") + sql);
    }
}

void ObcaTransakcja::trzymaj()
{
    try {
        m_baza->open();
        m_baza->startTransaction();
        for (const QString &p : m_polecenia)
            m_baza->execute(p);
    } catch (const Exception &e) {
        m_blad = e.message();
    } catch (...) {
        m_blad = QStringLiteral("Nieznany błąd");
    }
    m_gotowa.release();
    // With a limit of 500, no permit within 500 ms sets m_przetrzymana, and the rollback below
    // follows at once.
    if (m_blad.isEmpty())
        m_przetrzymana = !m_koniec.tryAcquire(1, m_limitMs);
    try {
        if (m_baza->inTransaction())
            m_baza->rollback();
    } catch (...) {
    }
    m_baza->close();
}

CzekanieNaBlokade::CzekanieNaBlokade()
{
    db::setSqliteLockWaitNotifier([this](int) { m_czekano = true; });
}

CzekanieNaBlokade::~CzekanieNaBlokade()
{
    // The notifier keeps this object's address, so it has to go before the object does.
    db::setSqliteLockWaitNotifier(nullptr);
}

} // namespace testing_support
