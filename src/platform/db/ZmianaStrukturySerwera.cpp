// The server's changes of structure made outside the connection's
// transaction, and the table numbers a killed start leaves taken.
//
// Firebird does the work of a change of structure (the new table's pages, an
// index's entries, a NOT NULL checked over the rows) when the transaction
// that made it commits. Qt's driver runs a statement made outside a
// transaction in a transaction of its own and does not report the failure of
// that commit: the statement was "done", and what the server refused stayed
// in a transaction left open on the connection. Such a change therefore runs
// here, through the client library, in a transaction of its own on the
// driver's connection: committed at once, a refusal reported and rolled back.
//
// A program killed while the server committed a CREATE TABLE can leave the
// pages the server gave the new table (its records in RDB$PAGES are written
// at once) while the table itself was never made. The server gives the next
// table the same number, finds those pages and refuses it ("cannot create
// index PK_..."), or makes a table it cannot use; every start after it would
// stop at that table. Before a CREATE TABLE the number is given back: a
// placeholder table made on it and dropped takes the pages with it.
#include "platform/db/Database.h"

#include "platform/base/Errors.h"
#include "platform/db/KlientFirebird.h"
#include "platform/db/SqlExec_p.h"
#include "platform/db/Statement.h"

#include <QSqlDriver>
#include <QSqlError>

namespace db {

namespace {

const QString Zastepcza = QStringLiteral("PORZUCONY_NUMER_TABELI");

// The server's words for a failed call: its messages joined as the Qt driver
// joins them, the SQL code as the native code.
QSqlError bladSerwera(const firebird::Klient &k, const ISC_STATUS *status)
{
    return QSqlError(QStringLiteral("Zmiana struktury bazy danych nie powiodła się"), firebird::tekstStatusu(k, status, QStringLiteral(" - ")),
                     QSqlError::StatementError, QString::number(k.sqlcode(status)));
}

bool blad(const ISC_STATUS *status)
{
    return status[0] == 1 && status[1] != 0;
}

// Whether a placeholder is there, and how many table numbers the server's
// pages name that no table has: one read, made before every table.
std::pair<bool, int> stanNumerow(Database &db)
{
    const QVariantList w = selectRows(db, QStringLiteral("SELECT (SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?), "
                                                         "(SELECT COUNT(DISTINCT P.RDB$RELATION_ID) FROM RDB$PAGES P WHERE NOT EXISTS "
                                                         "(SELECT 1 FROM RDB$RELATIONS R WHERE R.RDB$RELATION_ID = P.RDB$RELATION_ID)) "
                                                         "FROM RDB$DATABASE"),
                                          {Zastepcza})
                              .value(0);
    return {w.value(0).toInt() > 0, w.value(1).toInt()};
}

} // namespace

void Database::executeStructureChange(const QString &sql)
{
    QString brakKlienta;
    const firebird::Klient *k = firebird::klient(&brakKlienta);
    if (!k)
        throw EDBEngineError(brakKlienta + QStringLiteral("\r\n") + sql, EDBEngineError::Unknown);
    isc_db_handle polaczenie = qdb().driver()->handle().value<isc_db_handle>();
    if (!polaczenie)
        throw EDatabaseError(QStringLiteral("Baza danych %1 nie jest otwarta.").arg(m_name));
    const QByteArray tekst = sql.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_tr_handle transakcja = 0;
    k->start_transaction(status, &transakcja, 1, &polaczenie, 0, nullptr);
    if (!blad(status)) {
        k->dsql_execute_immediate(status, &polaczenie, &transakcja, 0, tekst.constData(), SQL_DIALECT_V6, nullptr);
        if (!blad(status))
            k->commit_transaction(status, &transakcja);
    }
    const bool nieudana = blad(status);
    const QSqlError powod = nieudana ? bladSerwera(*k, status) : QSqlError();
    if (transakcja) {
        // Refused by the statement or at its commit: nothing of it stays.
        ISC_STATUS_ARRAY wycofanie{};
        k->rollback_transaction(wycofanie, &transakcja);
    }
    detail::przywrocSygnalyProgramu();
    afterStatement(sql);
    if (nieudana)
        throwError(powod, sql);
}

void Database::releaseAbandonedTableNumbers()
{
    if (!isServer())
        return;
    // A number given back is a help to the CREATE TABLE that follows, which
    // reports its own failure: a failure here (a user that may not read the
    // server's pages) stops nothing.
    try {
        auto [zastepcza, porzucone] = stanNumerow(*this);
        // A placeholder left by a program killed between its two commits.
        if (zastepcza)
            executeStructureChange(QStringLiteral("DROP TABLE ") + Zastepcza);
        // The server gives a new table the number after the last one it gave;
        // the killed table's number was never counted as given, so the next
        // table takes it. Each round gives back one; a round that gave back
        // none ends the work (pages of a number the server will not give
        // again hinder nothing).
        for (int proby = porzucone; porzucone > 0 && proby > 0; --proby) {
            executeStructureChange(QStringLiteral("CREATE TABLE %1 (NUMER INTEGER)").arg(Zastepcza));
            executeStructureChange(QStringLiteral("DROP TABLE ") + Zastepcza);
            const int po = stanNumerow(*this).second;
            if (po >= porzucone)
                break;
            porzucone = po;
        }
    } catch (const Exception &) {
        // Said above: the CREATE TABLE that follows reports its own failure.
    }
}

} // namespace db
