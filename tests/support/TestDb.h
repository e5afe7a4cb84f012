#pragma once
// Database fixtures: an empty database of the storage under test
// (ORVENA_TEST_ENGINE = "sqlite" (default) or "firebird", embedded).
#include "platform/db/Database.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testing_support {

db::Engine engineUnderTest();
QString engineName();

// A fresh, empty database in its own temporary folder, removed on destruction.
class TempDatabase {
public:
    explicit TempDatabase(const QString &name = QStringLiteral("DB_JB"));
    ~TempDatabase();
    db::Database &db() { return *m_db; }
    db::ConnectionSettings settings() const { return m_settings; }
    QString folder() const { return m_dir.path(); }
    // A second logical database on the same storage (DBi_JB).
    std::unique_ptr<db::Database> second(const QString &name = QStringLiteral("DBi_JB")) const;

private:
    QTemporaryDir m_dir;
    db::ConnectionSettings m_settings;
    std::unique_ptr<db::Database> m_db;
};

// Source tree path (for data files used by tests).
QString sourceDir();

} // namespace testing_support
