#pragma once
// Private to the data layer: value conversions between fields and the
// storages, result-column types, and the writer of a dataset's rows. Nothing
// outside src/platform/db includes this header; the rest of the program runs
// SQL through db::Statement.
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <QSqlQuery>
#include <csignal>
#include <iterator>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db::detail {

// The embedded server engine sets the fatal signals (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL) to their default action after each of its calls: the program's
// handling of them, noted when the server connection was opened, is put back.
void przywrocSygnalyProgramu();

// The words of a broken server connection (Database::connectionLost()) for
// the database `sciezka`: what happened and what to do; `wTransakcji`: the
// work being written was not stored.
QString komunikatUtratyPolaczenia(const QString &sciezka, bool wTransakcji);
// The same of a break met by a commit, whose outcome is not known.
QString komunikatPrzerwanegoZatwierdzenia(const QString &sciezka);
// The connection could not be opened anew within `ms` (0: tried once, no
// wait said); the server's words go to the event Unavailable, not here.
QString komunikatBrakuSerwera(const QString &sciezka, int ms);
// A try found the server silent (the connection taken, nothing answered).
QString komunikatMilczacegoSerwera(const QString &sciezka);
// Tells the program (setServerConnectionNotifier) about a server connection.
void powiadomOSerwerze(ServerConnectionEvent::Kind rodzaj, const QString &sciezka, qint64 ms, bool powiedziane = false,
                       const QString &powod = {});

// The handling of the signals that end the program (SIGINT, SIGTERM and the
// fatal ones) as it is, put back when the object ends: the server's client
// library takes them for itself when it is loaded and when it connects.
class ObslugaSygnalowProgramu {
public:
    ObslugaSygnalowProgramu()
    {
        for (int i = 0; i < kIle; ++i)
            sigaction(kSygnaly[i], nullptr, &m_obsluga[i]);
    }
    ~ObslugaSygnalowProgramu()
    {
        for (int i = 0; i < kIle; ++i)
            sigaction(kSygnaly[i], &m_obsluga[i], nullptr);
    }
    ObslugaSygnalowProgramu(const ObslugaSygnalowProgramu &) = delete;
    ObslugaSygnalowProgramu &operator=(const ObslugaSygnalowProgramu &) = delete;

private:
    static constexpr int kSygnaly[] = {SIGINT, SIGTERM, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
    static constexpr int kIle = int(std::size(kSygnaly));
    struct sigaction m_obsluga[kIle] {};
};

// The program's functions and collation (installSqliteExtensions) on a
// connection the data layer opened through the SQLite library itself.
void installSqliteExtensions(sqlite3 *polaczenie);

// A value in the form the storage keeps: on SQLite dates as ISO text,
// money as double, booleans as "T"/"N".
QVariant toStorage(Engine engine, const QVariant &v, FieldType type = FieldType::Unknown);
// A raw storage value converted to a field type (fast path of Field::convert).
QVariant fromStorage(QVariant raw, FieldType type);

// SQLite: the library's statement behind an executed query of the Qt
// driver; nullptr on the server.
sqlite3_stmt *sqliteStatement(const QSqlQuery &q);
// The value in column `i` of the row a SQLite statement stands on, as the
// Qt driver gives it (an integer as qlonglong, a NULL as a null QString).
QVariant sqliteRaw(sqlite3_stmt *st, int i);
// The text a column of a result gave last and the value made of it: a
// column that gives the same text again (the codes the rows of one report
// share) gives the same value, decoded and converted once, its text shared.
struct LastText {
    std::string bytes;   // SQLite: the stored text
    QVariant raw;        // the server: the text as the driver gives it
    QVariant value;
    bool valid = false;
};
// The same converted to a field type, as fromStorage(sqliteRaw(st, i), type)
// converts it (Unknown: sqliteRaw); numbers and texts are made in the
// field's form at once; a text equal to the column's last (`last`, may be
// null) gives the value made of that.
QVariant fromSqlite(sqlite3_stmt *st, int i, FieldType type, LastText *last = nullptr);
// A step of a SQLite statement that failed with `rc`, said as the Qt driver
// says it (its words, the library's message, the result code); the
// statement is reset, as the driver resets it.
QSqlError sqliteStepError(sqlite3_stmt *st, int rc);

// Column definitions of an executed query. `known[i]` is false for a column
// whose type the storage does not declare (an expression on SQLite).
QVector<FieldDef> resultColumns(Engine engine, const QSqlQuery &q, QVector<bool> *known);
// Type of an undeclared column from its values (text, double or integer).
FieldType typeFromValues(const std::vector<QVector<QVariant>> &rows, int column);

// Writes rows of a dataset to `table`: INSERT (old == nullptr) or UPDATE/DELETE
// by the key (or by every comparable column when there is no key). After an
// insert the key columns filled by the storage are read back into `values`.
// Statements are kept for reuse by their text.
class RowWriter {
public:
    RowWriter(Database &db, QString table, QStringList keyFields);
    void insert(const DataSet &ds, QVector<QVariant> &values);
    void update(const DataSet &ds, const QVector<QVariant> &values, const QVector<QVariant> &old);
    void remove(const DataSet &ds, const QVector<QVariant> &values);
    const QString &table() const { return m_table; }
    const QStringList &keys() const { return m_keys; }
    Database &database() const { return m_db; }

private:
    struct Warunek {
        QString text;
        QVariantList values;
        QVector<FieldType> types;
    };
    Warunek whereClause(const DataSet &ds, const QVector<QVariant> &row) const;
    Statement &statement(const QString &sql, bool readBack = false);

    Database &m_db;
    QString m_table;
    QStringList m_keys;
    std::vector<std::pair<QString, std::unique_ptr<Statement>>> m_cache;
};

} // namespace db::detail
