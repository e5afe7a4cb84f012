#pragma once
// The calls of the Firebird client library that the program makes itself
// (creating and dropping a database file, the read-only statements of
// PolaczenieDoOdczytu.h, a change of structure in a transaction of its own on
// a connection of the Qt driver). The library is loaded at the
// first of them, not at the program's start: a program that works on the
// local storage never loads it (the Qt driver of the server storage loads it
// for its own connections).
#include "platform/db/OdpowiedzSerwera.h"

#include <ibase.h>

#include <QString>

namespace db::firebird {

struct Klient {
    decltype(&::isc_attach_database) attach_database;
    decltype(&::isc_detach_database) detach_database;
    decltype(&::isc_database_info) database_info;
    decltype(&::isc_drop_database) drop_database;
    decltype(&::isc_dsql_execute_immediate) dsql_execute_immediate;
    decltype(&::isc_sqlcode) sqlcode;
    decltype(&::fb_interpret) interpret;
    decltype(&::isc_start_transaction) start_transaction;
    decltype(&::isc_commit_transaction) commit_transaction;
    decltype(&::isc_rollback_transaction) rollback_transaction;
    decltype(&::isc_dsql_allocate_statement) dsql_allocate_statement;
    decltype(&::isc_dsql_prepare) dsql_prepare;
    decltype(&::isc_dsql_describe) dsql_describe;
    decltype(&::isc_dsql_describe_bind) dsql_describe_bind;
    decltype(&::isc_dsql_sql_info) dsql_sql_info;
    decltype(&::isc_dsql_execute) dsql_execute;
    decltype(&::isc_dsql_fetch) dsql_fetch;
    decltype(&::isc_dsql_free_statement) dsql_free_statement;
    decltype(&::isc_open_blob2) open_blob2;
    decltype(&::isc_get_segment) get_segment;
    decltype(&::isc_blob_info) blob_info;
    decltype(&::isc_close_blob) close_blob;
    decltype(&::fb_cancel_operation) cancel_operation;
    decltype(&::isc_service_attach) service_attach;
    decltype(&::isc_service_detach) service_detach;
    decltype(&::isc_service_start) service_start;
    decltype(&::isc_service_query) service_query;
};

// The client's calls, the library loaded at the first call; nullptr when it
// cannot be loaded or lacks one of them (`blad` then says why).
const Klient *klient(QString *blad = nullptr);

// The messages of a status vector, joined by `odstep`.
QString tekstStatusu(const Klient &k, const ISC_STATUS *status, const QString &odstep = QStringLiteral(" "));

// The status vector of a failed call says that the attachment is gone: the
// network connection to the server broke (the server stopped or was
// restarted, the network cut) or the server ended the attachment (its
// administrator, a shutdown of the database). Read from the error codes.
bool polaczenieZerwane(const ISC_STATUS *status);

// What a failed opening or creation says, by the status vector's codes
// (OdpowiedzSerwera.h).
OdpowiedzSerwera rodzajOdpowiedzi(const ISC_STATUS *status);

// The attachment's parameters of an opening with these settings: the user,
// the password, the role, the connection's character set UTF8, and the
// limit for logging in (kLimitLogowaniaS, StraznikSerwera.h).
QByteArray parametryPolaczenia(const ConnectionSettings &s);

} // namespace db::firebird
