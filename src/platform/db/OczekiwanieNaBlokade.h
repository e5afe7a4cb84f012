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

// A transaction on SQLite begins as the writer (BEGIN IMMEDIATE), so the wait
// is at its beginning: one that read first and met another program's write
// only when it came to write would be refused at once, without the wait.
// Work that looks first and mostly writes nothing (the repairs of every
// start) begins its transactions while a TransakcjeOdroczone lives in its
// thread: they take the write lock only when they write, so a start that
// writes nothing waits for no other program.
class TransakcjeOdroczone {
public:
    TransakcjeOdroczone();
    ~TransakcjeOdroczone();
    TransakcjeOdroczone(const TransakcjeOdroczone &) = delete;
    TransakcjeOdroczone &operator=(const TransakcjeOdroczone &) = delete;
    static bool obowiazuja();
};

} // namespace db
