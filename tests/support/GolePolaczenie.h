#pragma once
// A bare Qt connection of its own to the database of a test (no layer of
// ours between), for the benchmarks that time the storage alone.
#include "platform/db/Database.h"

#include <QSqlDatabase>
#include <QString>

namespace testing_support {

// Adds the connection `nazwa` to the database `s` names; the caller opens it.

inline QSqlDatabase golePolaczenie(const db::ConnectionSettings &s, const QString &nazwa)
{
    const bool sqlite = s.engine == db::Engine::SQLite;
    QSqlDatabase d = QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QIBASE"), nazwa);
    d.setDatabaseName(s.path);
    if (!sqlite) {
        d.setUserName(s.userName);
        d.setPassword(s.password);
        d.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    }
    return d;
}

} // namespace testing_support
