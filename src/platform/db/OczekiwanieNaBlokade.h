#pragma once
// A statement on a SQLite database that meets another program's write lock
// waits for it, up to sqliteLockWaitMs() (10 s); the notifier, when set, is
// told about every 50 ms from 200 ms on, with the milliseconds waited (the
// program shows its wait window). A wait that runs out fails the statement
// with EDBEngineError::LockConflict and a message that the database is busy.
#include <functional>

namespace db {

void setSqliteLockWaitNotifier(std::function<void(int ms)> notifier);
int &sqliteLockWaitMs();

} // namespace db
