#pragma once
// The keep-alive: a timer that runs a tiny query on the session's main
// database at a fixed interval, so that an idle connection is not dropped.
// Errors of the periodic query never reach the user.
#include "platform/ui/DataModule.h"

#include <QTimer>

namespace db {
class Database;
class Query;
} // namespace db

class TDBPingJBDataModule : public ui::DataModule {
    Q_OBJECT
public:
    explicit TDBPingJBDataModule(db::Database *baza, QObject *owner = nullptr);
    ~TDBPingJBDataModule() override;

    // "select count(*) as ILOSC from PARAMS"
    db::Query *UserCount = nullptr;
    QTimer Stoper;

    // The timer's handler.
    void StoperTimer();

    // Interval right after creation: 20 minutes.
    static constexpr int DomyslnyInterwal = 1200000;
};

namespace DBPingJB {

// Starts the keep-alive on the session's main database with the interval in
// minutes, creating the module on first use; a second call only sets the
// interval and enables the timer again. An interval longer than the timer can
// hold (about 24 days) is cut to that. Errors are raised with
// "4a4d4836-00be-439c-bcc1-3eb723d4cfe1:" and a line break in front.
void UruchomPing(int minuty);

// [Settings] timeoutMins read as a whole number; 0 when empty, not a number,
// or not above 0.
int MinutyZKonfiguracji();

// The keep-alive as the configuration asks for it (timeoutMins above 0). It is
// a convenience: when it cannot be started the session goes on without it,
// and the error is logged. Never raises.
void UruchomPingZKonfiguracji();

} // namespace DBPingJB
