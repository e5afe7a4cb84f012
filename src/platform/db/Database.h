#pragma once
// A logical database connection (the role of a BDE database component).
//
// Two storages:
//  - local ("Paradox mode"): one SQLite file. Several logical databases opened on
//    the same file share one physical connection, so they see each other's
//    uncommitted changes and a transaction started on one is joined by the others.
//  - server: Firebird 3 through QIBASE; "host:/path/db.fdb" or a bare path for
//    embedded access. Each logical database has its own connection.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class Exception;

namespace db {

class Introspection;

enum class Engine { SQLite, Firebird };

struct ConnectionSettings {
    Engine engine = Engine::SQLite;
    QString path;          // SQLite: the file; Firebird: "host:/path" or "/path"
    QString userName;      // Firebird only
    QString password;      // Firebird only
    QString role;          // Firebird only
};

class Database {
public:
    // `name` is the component name ("DB_JB", "DBi_JB") used in messages.
    explicit Database(QString name);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &name() const { return m_name; }
    void setSettings(const ConnectionSettings &s);
    const ConnectionSettings &settings() const { return m_settings; }
    Engine engine() const { return m_settings.engine; }
    bool isServer() const { return m_settings.engine == Engine::Firebird; }

    void open();    // throws EDBEngineError
    void close();
    bool connected() const;
    // The server: the connection was found broken (the server stopped or
    // restarted, the network cut, the attachment ended by the server) and is
    // not open anew yet. It is opened anew at its next use outside a
    // transaction (a statement, the start of a transaction), waiting for the
    // server up to serverReconnectWaitMs() (one wait: after a wait in vain,
    // each use tries the server once until it answers); in a transaction,
    // which went with the connection, every use fails with
    // EDBEngineError::ConnectionLost until the transaction is rolled back
    // (which then succeeds: the server has dropped it). A statement, or the
    // start of a transaction, that met the break before anything of it can
    // have taken effect is run again on the new connection; one that may
    // have taken effect fails with ConnectionLost, saying in words what
    // happened and never with the statement. Always false on SQLite.
    bool connectionLost() const;

    // Transactions. On SQLite the transaction belongs to the shared physical
    // connection: every logical database on the file is "in transaction".
    bool inTransaction() const;
    void startTransaction();   // throws when one is already open
    void commit();
    void rollback();


    // Executes one statement with positional values (see db::Statement);
    // returns rows affected.
    int execute(const QString &sql, const QVariantList &params = {});
    // Next value of a generator (sequence), created on first use on SQLite.
    qint64 generatorNext(const QString &generator, int step = 1);

    // Table names: the storage's name for a table given by any of its names
    // ("jbsprawozd.db", "JBSprawozd.DB", "jbsprawozd", "JBSPRAWOZD").
    static QString storageTableName(const QString &anyName);
    bool tableExists(const QString &anyName);
    QStringList tables();
    // What the database holds: tables, columns, keys, indexes, generators, triggers.
    Introspection &structure();
    // The server: a table number that a program killed while the server
    // committed its CREATE TABLE left taken by the new table's pages is given
    // back, and a placeholder table a program killed while giving one back
    // left is dropped (ZmianaStrukturySerwera.cpp). Runs before every CREATE
    // TABLE on the server; a failure stops nothing. Nothing on SQLite.
    void releaseAbandonedTableNumbers();

    // Maps a Qt SQL error into EDBEngineError (key violations get one code on
    // both storages) and throws it; `context` is added to the message.
    [[noreturn]] void throwError(const class QSqlError &e, const QString &context = {}) const;

    struct Shared;   // the physical connection (shared on SQLite)

private:
    // The Qt connection behind this database: for the data layer's own
    // statements and structure questions only.
    friend class Statement;
    friend class PolaczenieDoOdczytu;
    QSqlDatabase qdb() const;
    // Bumped each time the server connection is opened anew: a statement
    // prepared on an earlier connection is prepared again.
    quint64 connectionGeneration() const;
    // Before a statement or a transaction: a connection found broken is
    // opened anew; in a transaction ConnectionLost is thrown instead.
    void reconnectIfLost();
    // After the failure `e` of a step nothing of which can have taken effect,
    // outside a transaction: when the connection proves broken it is opened
    // anew and true is answered (the step is run again); false leaves the
    // failure to the caller.
    bool reopenAfter(const QSqlError &e);
    // Whether the failure `e` broke the connection: the client library is
    // asked about the attachment (its error codes, not its words). Marks the
    // connection lost, and the other connections to the same database that
    // are not in a transaction with it (their next use opens them anew).
    bool polaczenieZerwane(const QSqlError &e) const;
    void polaczPonownie();
    // A statement was run: a snapshot of the structure drops what it changed.
    void afterStatement(const QString &sql);
    // The server: one change of structure in a transaction of its own on
    // this connection, committed at once; a refusal by the statement or at
    // its commit throws EDBEngineError with nothing of it left.
    void executeStructureChange(const QString &sql);

    QString m_name;
    ConnectionSettings m_settings;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<Introspection> m_structure;
};

// Registers on an open SQLite connection: Unicode UPPER and LOWER, a LIKE that
// folds Polish letters, and the collation "PL" (Polish alphabetical order).
void installSqliteExtensions(QSqlDatabase &db);

// Creates an empty Firebird database file (embedded, or through a server when
// the path has a host part). Throws EDBEngineError.
void createFirebirdDatabase(const ConnectionSettings &s, int pageSize = 8192,
                            const QString &charset = QStringLiteral("UTF8"));

// The server refused the user name or the password of an opening (Firebird's
// "Your user name and password are not defined"): the database may well
// exist, it was not reached.
bool isLoginRefused(const ::Exception &e);
// The server could not complete a login at all (Firebird's "Error occurred
// during login": its users' database unreadable, or the server just started);
// its own log says why. The user name and password may be right.
bool isLoginFailed(const ::Exception &e);
// Nothing listens at the server's address and port (yet).
bool isConnectionRefused(const ::Exception &e);
// The server of a server path ("host/port:/path" gives "host/port"),
// "localhost" for a path on this machine.
QString serverOfPath(const QString &path);
// The connection to the database server broke (Database::connectionLost()).
bool isConnectionLost(const ::Exception &e);

// What the program is told about a server connection found broken, so that
// it can show the wait and tell the user:
//  - Waiting: the server is not reached yet; `ms` waited so far (told after
//    every failed attempt, about every 250 ms);
//  - Restored: the connection is open anew; `told` when the break was
//    already said by a failure of the work or belongs to a break told
//    through another connection to the same database;
//  - Unavailable: the wait ran out; the work that needed the server fails
//    with ConnectionLost.
struct ServerConnectionEvent {
    enum Kind { Waiting, Restored, Unavailable };
    Kind kind = Waiting;
    QString database;   // the database path
    int ms = 0;
    bool told = false;
};
void setServerConnectionNotifier(std::function<void(const ServerConnectionEvent &)> notifier);
// How long a connection found broken waits for its server (ms; 10 s).
int &serverReconnectWaitMs();

} // namespace db
