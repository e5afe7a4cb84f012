#pragma once
// A numbered SQL script: statements separated by lines that hold only "/".
// A statement is addressed by its position (from 0) and executed alone; the
// positions are an interface other modules rely on.
#include "platform/db/Params.h"

#include <QStringList>

namespace db {

class Database;

class SqlScript {
public:
    explicit SqlScript(Database *db = nullptr) : m_db(db) {}
    void setDatabase(Database *db) { m_db = db; }
    Database *database() const { return m_db; }

    void setText(const QString &text);
    void setText(const QStringList &lines);
    QString text() const { return m_lines.join(QLatin1Char('\n')); }

    int count() const { return int(m_statements.size()); }
    QString statement(int n) const;   // empty for an empty position
    Params &params() { return m_params; }

    // Executes statement n with the script's parameters (those it names); an empty
    // position does nothing. Errors are raised to the caller.
    void execute(int n);

private:
    Database *m_db;
    QStringList m_lines;
    QStringList m_statements;
    Params m_params;
};

} // namespace db
