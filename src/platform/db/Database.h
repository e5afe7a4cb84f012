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

} // namespace db
