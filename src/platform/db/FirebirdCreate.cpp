// Creating an empty Firebird database file through the client library.
#include "platform/db/Database.h"

#include "platform/base/Errors.h"
#include "platform/db/KlientFirebird.h"
#include "platform/db/OdpowiedzSerwera.h"

namespace db {

namespace {

// Doubles each apostrophe before adding the outer pair, so a path it's.fdb becomes 'it''s.fdb' and
// an apostrophe in the value cannot end the SQL literal early.
QString quoted(const QString &s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

} // namespace

void createFirebirdDatabase(const ConnectionSettings &s, int pageSize, const QString &charset)
{
    QString sql = QStringLiteral("CREATE DATABASE %1").arg(quoted(s.path));
    if (!s.userName.isEmpty())
        sql += QStringLiteral(" USER %1").arg(quoted(s.userName));
    if (!s.password.isEmpty())
        sql += QStringLiteral(" PASSWORD %1").arg(quoted(s.password));
    sql += QStringLiteral(" PAGE_SIZE %1 DEFAULT CHARACTER SET %2").arg(pageSize).arg(charset);
    const QByteArray stmt = sql.toUtf8();

    QString brakKlienta;
    const firebird::Klient *k = firebird::klient(&brakKlienta);
    if (!k)
        throw EDBEngineError(QStringLiteral("Nie można utworzyć bazy danych %1: %2").arg(s.path, brakKlienta),
                             EDBEngineError::Unknown);
    ISC_STATUS_ARRAY status{};
    isc_db_handle dbh = 0;
    // Both handles start at zero because there is no database to attach to yet: CREATE DATABASE is
    // run without a transaction and fills in dbh itself.
    isc_tr_handle tr = 0;
    k->dsql_execute_immediate(status, &dbh, &tr, 0, stmt.constData(), SQL_DIALECT_V6, nullptr);
    // The status vector reports an error when it starts with 1 and a non-zero code follows; 1
    // followed by 0 is success.
    if (status[0] == 1 && status[1]) {
        const QString msg = firebird::tekstStatusu(*k, status);
        throw EOdpowiedzSerwera(QStringLiteral("Nie można utworzyć bazy danych %1: %2").arg(s.path, msg),
                                firebird::rodzajOdpowiedzi(status), msg, QString::number(status[1]));
    }
    // Creating the database also leaves it attached through dbh, so the handle is given back here
    // and the caller has to connect separately.
    k->detach_database(status, &dbh);
}

} // namespace db
