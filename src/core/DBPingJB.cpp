/*
 * Keeps a database connection in use by running a small count query from a repeating timer.
 * UruchomPingZKonfiguracji takes the minutes from the configuration and hands them to UruchomPing,
 * which looks for the module on the session, creates and registers it there when it is absent, and
 * then starts its timer. Each tick reopens the same query object, so a tick leaves nothing behind
 * that the next one depends on.
 */
#include "core/DBPingJB.h"

#include "core/Konfiguracja.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"

#include <limits>

TDBPingJBDataModule::TDBPingJBDataModule(db::Database *baza, QObject *owner) : ui::DataModule(owner)
{
    setObjectName(QStringLiteral("DBPingJBDataModule"));
    UserCount = new db::Query(this, baza);
    UserCount->setObjectName(QStringLiteral("UserCount"));
    UserCount->setSql(QStringLiteral("select count(*) as ILOSC from PARAMS"));
    Stoper.setInterval(DomyslnyInterwal);
    connect(&Stoper, &QTimer::timeout, this, &TDBPingJBDataModule::StoperTimer);
}

TDBPingJBDataModule::~TDBPingJBDataModule()
{
    Stoper.stop();
    try {
        UserCount->close();
    } catch (...) {
        // A destructor must not raise; what the close leaves is dropped with the connection.
    }
}

void TDBPingJBDataModule::StoperTimer()
{
    try {
        // A tick that failed halfway may have left the query open; closing it first makes the open
        // below run the query anew.
        UserCount->close();
        UserCount->open();
        if (UserCount->fieldByName(QStringLiteral("ILOSC")).asInteger() < 0)
            ZDutils::KomunikatX(QStringLiteral("16dc8369-1634-474b-8a41-a1f44b8d9e13:\r\nTen komunikat nigdy nie powinien się wyświetlić."),
                                ZDutils::KomunikatFlaga::Blad);
        UserCount->close();
    } catch (...) {
        // A dropped connection or a busy server: the next tick tries again.
    }
}

namespace DBPingJB {

void UruchomPing(int minuty)
{
    try {
        TdtmMainJB *sesja = dmMainJB::dtmMainJB();
        if (!sesja)
            throw EDatabaseError(QStringLiteral("Brak modułu sesji bazy danych."));
        TDBPingJBDataModule *ping = sesja->DBPing();
        if (!ping) {
            ping = new TDBPingJBDataModule(sesja->DB_JB.get(), sesja);
            sesja->UstawDBPing(ping);
        }
        const qint64 ms = qint64(qMax(1, minuty)) * 60000;
        // The product is held in 64 bits until it is cut: 40000 minutes give 2400000000 ms, which
        // becomes 2147483647, while 0 or -5 minutes count as 1 and give 60000 ms.
        ping->Stoper.setInterval(int(qMin<qint64>(ms, std::numeric_limits<int>::max())));
        ping->Stoper.start();
    } catch (Exception &e) {
        e.setMessage(QStringLiteral("4a4d4836-00be-439c-bcc1-3eb723d4cfe1:\r\n") + e.message());
        throw;
    }
}

int MinutyZKonfiguracji()
{
    bool ok = false;
    const qint64 m = Konfiguracja().Ini.czytaj(QStringLiteral("Settings"), QStringLiteral("timeoutMins")).trimmed().toLongLong(&ok);
    if (!ok || m <= 0)
        return 0;
    // Cut before narrowing: 3000000000 would turn negative as a 32-bit int, and the caller would
    // take that as switched off.
    return int(qMin<qint64>(m, std::numeric_limits<int>::max()));
}

void UruchomPingZKonfiguracji()
{
    const int minuty = MinutyZKonfiguracji();
    if (minuty <= 0)
        return;
    try {
        UruchomPing(minuty);
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("DBPingJB.UruchomPing"), QString(), false, QString(), true);
    }
}

} // namespace DBPingJB
