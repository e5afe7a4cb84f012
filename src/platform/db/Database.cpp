#include "platform/db/Database.h"

#include "platform/base/Errors.h"
#include "platform/db/Introspection.h"
#include "platform/db/KlientFirebird.h"
#include "platform/db/OczekiwanieNaBlokade.h"
#include "platform/db/PrzerwaneZatwierdzenie.h"
#include "platform/db/SqlExec_p.h"
#include "platform/db/Statement.h"
#include "platform/db/StraznikSerwera_p.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <iterator>
#include <limits>
#include <vector>

namespace db {

// One physical connection. On SQLite it is shared by every logical database on
// the same file; the transaction flag lives here so all of them see it.
struct Database::Shared {
    QString connectionName;
    bool inTransaction = false;
    // The server: the connection found broken and not open anew yet; the
    // break already told (by a failure of the work, or through another
    // connection to the same database); the number of times it was opened anew.
    bool utracone = false;
    bool powiedziane = false;
    quint64 pokolenie = 0;
    bool laczenie = false;   // the wait for the server is under way (the program's events run in it)
    // The server was waited for in vain: until a connection to it opens,
    // each use tries it once, without the wait.
    bool bezCzekania = false;
    int czekano = 0;   // ms of that wait
    QString sciezka;
    ~Shared()
    {
        {
            QSqlDatabase d = QSqlDatabase::database(connectionName, false);
            if (d.isOpen())
                d.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
    }
};

namespace {

QHash<QString, std::weak_ptr<Database::Shared>> &sqliteConnections()
{
    static QHash<QString, std::weak_ptr<Database::Shared>> map;
    return map;
}

// The open server connections, for a break found on one of them.
std::vector<std::weak_ptr<Database::Shared>> &polaczeniaSerwera()
{
    static std::vector<std::weak_ptr<Database::Shared>> lista;
    return lista;
}

std::function<void(const ServerConnectionEvent &)> &powiadomienieSerwera()
{
    static std::function<void(const ServerConnectionEvent &)> f;
    return f;
}

QString &ostatniaOdpowiedz()
{
    static QString o;
    return o;
}

void powiadom(ServerConnectionEvent::Kind rodzaj, const QString &baza, qint64 ms, bool powiedziane = false,
              const QString &powod = {})
{
    if (rodzaj == ServerConnectionEvent::Unavailable)
        ostatniaOdpowiedz() = powod;
    if (const auto &f = powiadomienieSerwera())
        f(ServerConnectionEvent{rodzaj, baza, int(std::min<qint64>(ms, std::numeric_limits<int>::max())), powiedziane});
}

} // namespace

QString ostatniaOdpowiedzSerwera()
{
    return ostatniaOdpowiedz();
}

void detail::powiadomOSerwerze(ServerConnectionEvent::Kind rodzaj, const QString &sciezka, qint64 ms, bool powiedziane,
                               const QString &powod)
{
    powiadom(rodzaj, sciezka, ms, powiedziane, powod);
}

namespace {

QString newConnectionName(const QString &base)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("orvena_%1_%2").arg(base).arg(++counter);
}

int mapErrorCode(Engine engine, const QSqlError &e)
{
    const QString native = e.nativeErrorCode();
    const QString text = e.databaseText() + QLatin1Char(' ') + e.driverText();
    if (engine == Engine::SQLite) {
        // Extended result codes: 1555 primary key, 2067 unique, 1299 not null, 787 foreign key.
        if (native == QLatin1String("1555") || native == QLatin1String("2067")
            || text.contains(QLatin1String("UNIQUE constraint failed")))
            return EDBEngineError::KeyViolation;
        if (native == QLatin1String("1299") || text.contains(QLatin1String("NOT NULL constraint failed")))
            return EDBEngineError::RequiredFieldMissing;
        if (native == QLatin1String("787"))
            return EDBEngineError::ForeignKeyViolation;
        if (text.contains(QLatin1String("no such table")))
            return EDBEngineError::TableNotFound;
        // SQLITE_BUSY and SQLITE_LOCKED with their extended codes (the low byte).
        bool liczba = false;
        const int kod = native.toInt(&liczba);
        if (liczba && ((kod & 0xff) == 5 || (kod & 0xff) == 6))
            return EDBEngineError::LockConflict;
        return EDBEngineError::Unknown;
    }
    // Firebird: SQLCODE as the native code.
    if (native == QLatin1String("-803") || text.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive))
        return EDBEngineError::KeyViolation;
    if (native == QLatin1String("-625") || text.contains(QLatin1String("validation error for column"), Qt::CaseInsensitive))
        return EDBEngineError::RequiredFieldMissing;
    if (native == QLatin1String("-530"))
        return EDBEngineError::ForeignKeyViolation;
    if (native == QLatin1String("-204") && text.contains(QLatin1String("Table unknown"), Qt::CaseInsensitive))
        return EDBEngineError::TableNotFound;
    if (native == QLatin1String("-802") || text.contains(QLatin1String("truncation"), Qt::CaseInsensitive))
        return EDBEngineError::Truncation;
    if (native == QLatin1String("-913") || text.contains(QLatin1String("update conflicts with concurrent update"), Qt::CaseInsensitive)
        || (native == QLatin1String("-901") && text.contains(QLatin1String("lock conflict"))))
        return EDBEngineError::LockConflict;
    return EDBEngineError::Unknown;
}

// A call on the connection of `baza` watched while the result lives (StraznikSerwera.h).
std::unique_ptr<detail::WywolanieSerwera> obserwuj(const QSqlDatabase &polaczenie, const Database &baza)
{
    if (!baza.isServer())
        return nullptr;
    return std::make_unique<detail::WywolanieSerwera>(polaczenie, baza.settings().path);
}

// The program's handling of the fatal signals, noted before the server's
// client library was first loaded or connected.
struct sigaction g_fatalneProgramu[4];
bool g_fatalneZapamietane = false;
constexpr int kFatalne[4] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

void zapamietajFatalneProgramu()
{
    for (int i = 0; i < 4; ++i)
        sigaction(kFatalne[i], nullptr, &g_fatalneProgramu[i]);
    g_fatalneZapamietane = true;
}

bool isIdentifier(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return re.match(s).hasMatch();
}

} // namespace

void detail::przywrocSygnalyProgramu()
{
    if (!g_fatalneZapamietane)
        return;
    for (int i = 0; i < 4; ++i)
        sigaction(kFatalne[i], &g_fatalneProgramu[i], nullptr);
}

QString detail::komunikatUtratyPolaczenia(const QString &sciezka, bool wTransakcji)
{
    QString tekst = QStringLiteral("Połączenie z serwerem bazy danych (%1) zostało przerwane: serwer mógł zostać zatrzymany "
                                   "albo uruchomiony ponownie.")
                        .arg(serverOfPath(sciezka));
    if (wTransakcji)
        tekst += QStringLiteral("\r\nTo, co zapisywano w chwili przerwania, nie zostało zapisane w bazie danych: serwer "
                                "wycofał ten zapis w całości. Powtórz zapis – program połączy się z serwerem ponownie.");
    else
        tekst += QStringLiteral("\r\nPowtórz czynność – program połączy się z serwerem ponownie.");
    return tekst;
}

QString detail::komunikatPrzerwanegoZatwierdzenia(const QString &sciezka)
{
    return QStringLiteral("Połączenie z serwerem bazy danych (%1) zostało przerwane w chwili zatwierdzania zapisu: serwer "
                          "mógł zostać zatrzymany albo uruchomiony ponownie.\r\nNie wiadomo, czy serwer zdążył zapisać "
                          "dane: sprawdź je, gdy program połączy się z serwerem ponownie, zanim wprowadzisz je jeszcze raz.")
        .arg(serverOfPath(sciezka));
}

QString detail::komunikatBrakuSerwera(const QString &sciezka, int ms)
{
    return QStringLiteral("Połączenie z serwerem bazy danych (%1) zostało przerwane i nie udało się nawiązać go "
                          "ponownie%2: serwer nie działa albo jest nieosiągalny.\r\n"
                          "Sprawdź, czy serwer działa i czy ten komputer ma połączenie z siecią. Gdy serwer znów będzie "
                          "działał, powtórz czynność – program połączy się z nim sam.")
        .arg(serverOfPath(sciezka), ms > 0 ? QStringLiteral(" w ciągu %1 s").arg((ms + 999) / 1000) : QString());
}

QString detail::komunikatMilczacegoSerwera(const QString &sciezka)
{
    return QStringLiteral("Serwer bazy danych %1 nie odpowiedział w ciągu %2 s (połączenie przyjęte, ale bez odpowiedzi).")
        .arg(serverOfPath(sciezka))
        .arg(kLimitLaczeniaS);
}

Database::Database(QString name) : m_name(std::move(name)) {}

Database::~Database()
{
    close();
}

void Database::setSettings(const ConnectionSettings &s)
{
    if (connected())
        throw EDatabaseError(QStringLiteral("Nie można zmienić ustawień otwartej bazy danych %1.").arg(m_name));
    m_settings = s;
    m_structure.reset();
}

void Database::open()
{
    if (connected())
        return;
    if (m_settings.engine == Engine::SQLite) {
        const QString key = QFileInfo(m_settings.path).absoluteFilePath();
        if (auto existing = sqliteConnections().value(key).lock()) {
            m_shared = existing;
            return;
        }
        auto sh = std::make_shared<Shared>();
        sh->connectionName = newConnectionName(m_name);
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), sh->connectionName);
        d.setDatabaseName(key);
        d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!d.open()) {
            const QSqlError err = d.lastError();
            // The connection is removed only when no handle of it is left.
            d = QSqlDatabase();
            sh.reset();
            throwError(err, QStringLiteral("Otwarcie bazy danych %1").arg(key));
        }
        installSqliteExtensions(d);
        m_shared = sh;
        sqliteConnections().insert(key, sh);
        return;
    }
    // The server's client library takes SIGINT and SIGTERM for itself when it
    // is loaded and when it connects (it cuts its connections and leaves the
    // program running), and the fatal signals too: the program's own handling
    // is given back.
    const detail::ObslugaSygnalowProgramu obslugaProgramu;
    if (!g_fatalneZapamietane)
        zapamietajFatalneProgramu();
    auto sh = std::make_shared<Shared>();
    sh->connectionName = newConnectionName(m_name);
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), sh->connectionName);
    d.setDatabaseName(m_settings.path);
    d.setUserName(m_settings.userName);
    d.setPassword(m_settings.password);
    QString opts = QStringLiteral("ISC_DPB_LC_CTYPE=UTF8");
    if (!m_settings.role.isEmpty())
        opts += QStringLiteral(";ISC_DPB_SQL_ROLE_NAME=") + m_settings.role;
    d.setConnectOptions(opts);
    // The driver's opening waits for a silent server as long as the client
    // library does (minutes): the server is asked first.
    if (const GlosSerwera glos = sprawdzSerwer(m_settings.path, kLimitLaczeniaS * 1000); glos == GlosSerwera::Milczy) {
        d = QSqlDatabase();
        sh.reset();
        throw EDBEngineError(detail::komunikatMilczacegoSerwera(m_settings.path), EDBEngineError::Unknown);
    }
    if (!d.open()) {
        const QSqlError err = d.lastError();
        d = QSqlDatabase();
        sh.reset();
        throwError(err, QStringLiteral("Otwarcie bazy danych %1").arg(m_settings.path));
    }
    sh->sciezka = m_settings.path;
    auto &lista = polaczeniaSerwera();
    lista.erase(std::remove_if(lista.begin(), lista.end(), [](const std::weak_ptr<Shared> &p) { return p.expired(); }),
                lista.end());
    lista.push_back(sh);
    m_shared = sh;
}

void Database::close()
{
    if (!m_shared)
        return;
    // The last user of a physical connection rolls back what is still open.
    if (m_shared.use_count() == 1 && m_shared->inTransaction) {
        qdb().rollback();
        m_shared->inTransaction = false;
    }
    m_shared.reset();
    afterStatement(QStringLiteral("ROLLBACK"));
}

bool Database::connected() const
{
    return m_shared != nullptr;
}

bool Database::connectionLost() const
{
    return m_shared && m_shared->utracone;
}

quint64 Database::connectionGeneration() const
{
    return m_shared ? m_shared->pokolenie : 0;
}

bool Database::polaczenieZerwane(const QSqlError &e) const
{
    if (!isServer() || !m_shared)
        return false;
    if (m_shared->utracone)
        return true;
    // A refusal the program knows (a key, a lock, a missing table) is no break.
    if (mapErrorCode(m_settings.engine, e) != EDBEngineError::Unknown)
        return false;
    const firebird::Klient *k = firebird::klient();
    if (!k)
        return false;
    // The driver keeps no status of its own: the attachment is asked once
    // more, and the codes of the answer tell a broken one.
    isc_db_handle polaczenie = qdb().driver()->handle().value<isc_db_handle>();
    if (!polaczenie)
        return false;
    const char pytanie[] = {isc_info_attachment_id};
    char odpowiedz[32] = {};
    ISC_STATUS_ARRAY status{};
    {
        const auto wywolanie = obserwuj(qdb(), *this);
        k->database_info(status, &polaczenie, short(sizeof pytanie), pytanie, short(sizeof odpowiedz), odpowiedz);
    }
    detail::przywrocSygnalyProgramu();
    if (!firebird::polaczenieZerwane(status))
        return false;
    m_shared->utracone = true;
    // The other connections to the database broke with it (a server
    // restarted ends every attachment): outside a transaction they are
    // opened anew at their next use, without telling the break again. One
    // in a transaction finds the break itself, for its transaction's sake.
    for (const std::weak_ptr<Shared> &p : polaczeniaSerwera())
        if (auto inne = p.lock(); inne && inne != m_shared && inne->sciezka == m_shared->sciezka && !inne->inTransaction
                                  && !inne->utracone) {
            inne->utracone = true;
            inne->powiedziane = true;
        }
    return true;
}

void Database::reconnectIfLost()
{
    if (!m_shared || !m_shared->utracone)
        return;
    if (m_shared->inTransaction) {
        m_shared->powiedziane = true;
        throw EDBEngineError(detail::komunikatUtratyPolaczenia(m_settings.path, true), EDBEngineError::ConnectionLost);
    }
    polaczPonownie();
}

bool Database::reopenAfter(const QSqlError &e)
{
    if (!isServer() || inTransaction() || !polaczenieZerwane(e))
        return false;
    polaczPonownie();
    return true;
}

void Database::polaczPonownie()
{
    // Held for the wait, whose events could close the database.
    const std::shared_ptr<Shared> trzymane = m_shared;
    Shared &sh = *trzymane;
    // Work the wait window's events started (a timer) finds the connection
    // still broken.
    if (sh.laczenie)
        throw EDBEngineError(detail::komunikatUtratyPolaczenia(sh.sciezka, sh.inTransaction), EDBEngineError::ConnectionLost);
    sh.laczenie = true;
    struct Koniec {
        bool &laczenie;
        ~Koniec() { laczenie = false; }
    } koniec{sh.laczenie};
    QSqlDatabase d = QSqlDatabase::database(sh.connectionName, false);
    // The broken attachment goes first, its statements with it.
    d.close();
    detail::przywrocSygnalyProgramu();
    const int limit = sh.bezCzekania ? 0 : std::max(0, serverReconnectWaitMs());
    QElapsedTimer czas;
    czas.start();
    // A call cut because the server went silent: its wait is shown at once.
    if (detail::przerwanePrzezStraznika() && limit > 0)
        powiadom(ServerConnectionEvent::Waiting, sh.sciezka, 0);
    bool otwarte = false;
    QString milczenie;   // the last try found the server silent
    for (;;) {
        // Each try is bounded: a silent server is not left to the driver's
        // opening, which would wait for it for minutes.
        milczenie.clear();
        const int naTe = int(std::clamp<qint64>(limit - czas.elapsed(), 500, kLimitLaczeniaS * 1000));
        if (sprawdzSerwer(sh.sciezka, naTe) == GlosSerwera::Milczy) {
            milczenie = detail::komunikatMilczacegoSerwera(sh.sciezka);
        } else {
            {
                const detail::ObslugaSygnalowProgramu obslugaProgramu;
                otwarte = d.open();
            }
            detail::przywrocSygnalyProgramu();
        }
        if (otwarte || czas.elapsed() >= limit)
            break;
        // A server restarted takes a few seconds to accept connections
        // (and logins) again.
        powiadom(ServerConnectionEvent::Waiting, sh.sciezka, czas.elapsed());
        QThread::msleep(ulong(std::clamp<qint64>(limit - czas.elapsed(), 1, 250)));
    }
    if (!otwarte) {
        sh.powiedziane = true;
        // One wait is enough: the work that goes on (other statements of
        // the same action, the other connections) and the user's next try
        // learn at once whether the server is back.
        for (const std::weak_ptr<Shared> &p : polaczeniaSerwera())
            if (auto inne = p.lock(); inne && inne->sciezka == sh.sciezka)
                inne->bezCzekania = true;
        const QSqlError e = d.lastError();
        QString powod = milczenie;
        if (powod.isEmpty())
            powod = e.databaseText().trimmed();
        if (powod.isEmpty())
            powod = e.text().trimmed();
        // The time said is the wait of the action: a later use in it tries
        // once, after the wait it already made.
        if (limit > 0) {
            for (const std::weak_ptr<Shared> &p : polaczeniaSerwera())
                if (auto inne = p.lock(); inne && inne->sciezka == sh.sciezka)
                    inne->czekano = limit;
            // The action ends when the program gets back to its events: the
            // user's next one waits again.
            if (QCoreApplication::instance())
                QTimer::singleShot(0, QCoreApplication::instance(), [sciezka = sh.sciezka] {
                    for (const std::weak_ptr<Shared> &p : polaczeniaSerwera())
                        if (auto inne = p.lock(); inne && inne->sciezka == sciezka)
                            inne->bezCzekania = false;
                });
        }
        powiadom(ServerConnectionEvent::Unavailable, sh.sciezka, czas.elapsed(), false, powod);
        throw EDBEngineError(detail::komunikatBrakuSerwera(sh.sciezka, limit > 0 ? limit : sh.czekano),
                             EDBEngineError::ConnectionLost, e.nativeErrorCode());
    }
    sh.utracone = false;
    sh.inTransaction = false;
    ++sh.pokolenie;
    for (const std::weak_ptr<Shared> &p : polaczeniaSerwera())
        if (auto inne = p.lock(); inne && inne->sciezka == sh.sciezka) {
            inne->bezCzekania = false;
            inne->czekano = 0;
        }
    const bool powiedziane = sh.powiedziane;
    sh.powiedziane = false;
    powiadom(ServerConnectionEvent::Restored, sh.sciezka, czas.elapsed(), powiedziane);
}

QSqlDatabase Database::qdb() const
{
    if (!m_shared)
        throw EDatabaseError(QStringLiteral("Baza danych %1 nie jest otwarta.").arg(m_name));
    return QSqlDatabase::database(m_shared->connectionName, false);
}

bool Database::inTransaction() const
{
    return m_shared && m_shared->inTransaction;
}

void Database::startTransaction()
{
    if (inTransaction())
        throw EDatabaseError(QStringLiteral("Baza danych %1 jest już w transakcji.").arg(m_name));
    QSqlDatabase d = qdb();
    if (m_settings.engine == Engine::SQLite) {
        // A transaction begins as the writer: the wait for another
        // program's write (the busy handler) is at its beginning. A deferred
        // one that read first and then meets a writer would be refused at
        // once, without the wait (OczekiwanieNaBlokade.h).
        QSqlQuery begin(d);
        if (!begin.exec(TransakcjeOdroczone::obowiazuja() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")))
            throwError(begin.lastError(), QStringLiteral("Rozpoczęcie transakcji"));
    } else {
        reconnectIfLost();
        const auto zacznij = [&] {
            const auto wywolanie = obserwuj(qdb(), *this);
            const bool zaczeta = d.transaction();
            detail::przywrocSygnalyProgramu();
            return zaczeta;
        };
        bool ok = zacznij();
        // A transaction that could not begin on a broken connection begins
        // on the connection opened anew.
        if (!ok && reopenAfter(d.lastError()))
            ok = zacznij();
        if (!ok)
            throwError(d.lastError(), QStringLiteral("Rozpoczęcie transakcji"));
    }
    m_shared->inTransaction = true;
}

void Database::commit()
{
    if (!inTransaction())
        throw EDatabaseError(QStringLiteral("Baza danych %1 nie jest w transakcji.").arg(m_name));
    QSqlDatabase d = qdb();
    // A break met by a statement of the transaction before its commit: the
    // server dropped the transaction then, so nothing of it was stored.
    const bool zerwanePrzed = connectionLost();
    bool ok = false;
    {
        const auto wywolanie = obserwuj(qdb(), *this);
        ok = d.commit();
    }
    if (isServer())
        detail::przywrocSygnalyProgramu();
    if (!ok) {
        // The commit's answer never came: the server may have committed
        // the transaction before the connection went. Nothing is said to
        // have been rolled back; the owner's rollback only drops it here.
        if (!zerwanePrzed && polaczenieZerwane(d.lastError())) {
            m_shared->powiedziane = true;
            throw ECommitOutcomeUnknown(detail::komunikatPrzerwanegoZatwierdzenia(m_settings.path),
                                        EDBEngineError::ConnectionLost, d.lastError().nativeErrorCode());
        }
        throwError(d.lastError(), QStringLiteral("Zatwierdzenie transakcji"));
    }
    m_shared->inTransaction = false;
}

void Database::rollback()
{
    if (!inTransaction())
        throw EDatabaseError(QStringLiteral("Baza danych %1 nie jest w transakcji.").arg(m_name));
    QSqlDatabase d = qdb();
    bool ok = false;
    {
        const auto wywolanie = obserwuj(qdb(), *this);
        ok = d.rollback();
    }
    if (isServer())
        detail::przywrocSygnalyProgramu();
    m_shared->inTransaction = false;
    afterStatement(QStringLiteral("ROLLBACK"));
    // A transaction of a broken connection is gone with it: the server
    // dropped it, and nothing of it is left to roll back.
    if (!ok && !polaczenieZerwane(d.lastError()))
        throwError(d.lastError(), QStringLiteral("Wycofanie transakcji"));
}

int Database::execute(const QString &sql, const QVariantList &params)
{
    return db::execute(*this, sql, params);
}

qint64 Database::generatorNext(const QString &generator, int step)
{
    if (!isIdentifier(generator))
        throw EDatabaseError(QStringLiteral("Niepoprawna nazwa generatora: %1").arg(generator));
    if (isServer())
        return scalar(*this, QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(generator).arg(step)).toLongLong();
    const QString name = generator.toUpper();
    if (db::execute(*this, QStringLiteral("UPDATE GEN_VALUES SET VAL = VAL + ? WHERE NAME = ?"), {step, name}) == 0) {
        db::execute(*this, QStringLiteral("INSERT INTO GEN_VALUES (NAME, VAL) VALUES (?, ?)"), {name, step});
        return step;
    }
    return scalar(*this, QStringLiteral("SELECT VAL FROM GEN_VALUES WHERE NAME = ?"), {name}).toLongLong();
}

void Database::afterStatement(const QString &sql)
{
    if (m_structure)
        m_structure->afterStatement(sql);
}

Introspection &Database::structure()
{
    if (!m_structure)
        m_structure = Introspection::create(*this);
    return *m_structure;
}

QString Database::storageTableName(const QString &anyName)
{
    QString n = anyName.trimmed();
    const qsizetype slash = std::max(n.lastIndexOf(QLatin1Char('/')), n.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        n = n.mid(slash + 1);
    const qsizetype dot = n.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        n = n.left(dot);
    n = n.toUpper();
    if (n == QLatin1String("USER"))
        n = QStringLiteral("USER_");
    return n;
}

QStringList Database::tables()
{
    return structure().tables();
}

bool Database::tableExists(const QString &anyName)
{
    return structure().tableExists(anyName);
}

bool isLoginRefused(const Exception &e)
{
    return e.message().contains(QLatin1String("user name and password are not defined"), Qt::CaseInsensitive);
}

bool isLoginFailed(const Exception &e)
{
    return e.message().contains(QLatin1String("Error occurred during login"), Qt::CaseInsensitive);
}

bool isConnectionLost(const Exception &e)
{
    const auto *silnik = dynamic_cast<const EDBEngineError *>(&e);
    return silnik && silnik->errorCode() == EDBEngineError::ConnectionLost;
}

void setServerConnectionNotifier(std::function<void(const ServerConnectionEvent &)> notifier)
{
    powiadomienieSerwera() = std::move(notifier);
}

int &serverReconnectWaitMs()
{
    static int ms = 10000;
    return ms;
}

bool isConnectionRefused(const Exception &e)
{
    return e.message().contains(QLatin1String("Connection refused"), Qt::CaseInsensitive);
}

QString serverOfPath(const QString &path)
{
    // A drive letter ("C:") is no server.
    const qsizetype colon = path.indexOf(QLatin1Char(':'));
    return colon > 1 ? path.left(colon) : QStringLiteral("localhost");
}

void Database::throwError(const QSqlError &e, const QString &context) const
{
    QString msg = e.databaseText().trimmed();
    if (msg.isEmpty())
        msg = e.driverText().trimmed();
    if (msg.isEmpty())
        msg = e.text().trimmed();
    if (!context.isEmpty())
        msg = msg.isEmpty() ? context : msg + QStringLiteral("\r\n") + context;
    // A broken connection is said in words, without the statement.
    if (polaczenieZerwane(e)) {
        m_shared->powiedziane = true;
        throw EDBEngineError(detail::komunikatUtratyPolaczenia(m_settings.path, inTransaction()), EDBEngineError::ConnectionLost,
                             e.nativeErrorCode());
    }
    const int code = mapErrorCode(m_settings.engine, e);
    // The wait for another program's write ran out, or (server) another
    // workstation changed the same rows meanwhile: said plainly, the engine's
    // words below. The transaction of the write is rolled back by its owner.
    if (code == EDBEngineError::LockConflict)
        msg = (m_settings.engine == Engine::SQLite
                   ? QStringLiteral("Baza danych jest zajęta: zapisuje w niej inny program lub inna stacja robocza. "
                                    "Spróbuj ponownie za chwilę.\r\n")
                   : QStringLiteral("Inna stacja robocza zmieniła w tym czasie te same dane; nic nie zmieniono. "
                                    "Spróbuj ponownie.\r\n"))
            + msg;
    throw EDBEngineError(msg, code, e.nativeErrorCode());
}

} // namespace db
