#include "core/CzekanieNaBaze.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "core/fmCzekajObliczenia.h"
#include "platform/db/Database.h"
#include "platform/db/OczekiwanieNaBlokade.h"
#include "platform/db/StraznikSerwera.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"

#include <QCoreApplication>
#include <QTimer>

namespace CzekanieNaBaze {

namespace {
bool &pokazane()
{
    static bool p = false;
    return p;
}

// The wait for the server shows the window from its first failed attempt
// until the connection is open anew or the wait runs out.
bool &czekanieNaSerwer()
{
    static bool c = false;
    return c;
}

// The message of a restored connection waits for the program's events; the
// breaks restored before it is shown are told by it.
bool &przywrocenieDoPowiedzenia()
{
    static bool p = false;
    return p;
}

void koniecCzekaniaNaSerwer()
{
    if (!czekanieNaSerwer())
        return;
    czekanieNaSerwer() = false;
    fmCzekajObliczenia::CzekajUkryj();
}

void zdarzenieSerwera(const db::ServerConnectionEvent &z)
{
    const QString serwer = db::serverOfPath(z.database);
    switch (z.kind) {
    case db::ServerConnectionEvent::Waiting:
        if (!czekanieNaSerwer() && fmCzekajObliczenia::CzekajPokaz(TekstSerwera(serwer)))
            czekanieNaSerwer() = true;
        return;
    case db::ServerConnectionEvent::Unavailable:
        koniecCzekaniaNaSerwer();
        // The server's own words are for the log; the user is told in the program's.
        if (const QString powod = db::ostatniaOdpowiedzSerwera(); !powod.isEmpty())
            ZDutils::ZapiszBladWDzienniku(QStringLiteral("CzekanieNaBaze"),
                                          QStringLiteral("Serwer bazy danych %1 nieosiągalny: %2").arg(serwer, powod));
        return;
    case db::ServerConnectionEvent::Restored:
        koniecCzekaniaNaSerwer();
        if (z.told || przywrocenieDoPowiedzenia())
            return;
        przywrocenieDoPowiedzenia() = true;
        // Told once the work that found the break has ended: the message
        // does not stand in the middle of it.
        QTimer::singleShot(0, QCoreApplication::instance(), [serwer] {
            przywrocenieDoPowiedzenia() = false;
            ui::dialogs().messageDialog(ui::DialogKind::Information, TekstPrzywrocenia(serwer), ui::Button::Ok);
        });
        return;
    }
}

} // namespace

QString Tekst()
{
    return QStringLiteral("Baza danych jest zajęta: zapisuje w niej inny program lub inna stacja robocza. "
                          "Proszę czekać...");
}

QString TekstSerwera(const QString &serwer)
{
    return QStringLiteral("Połączenie z serwerem bazy danych (%1) zostało przerwane. Trwa ponowne łączenie z serwerem, "
                          "proszę czekać...")
        .arg(serwer);
}

QString TekstPrzywrocenia(const QString &serwer)
{
    return QStringLiteral("Połączenie z serwerem bazy danych (%1) zostało przerwane (serwer mógł zostać uruchomiony "
                          "ponownie). Program połączył się z serwerem ponownie; dane wprowadzone w otwartych oknach "
                          "pozostały w nich.")
        .arg(serwer);
}

void Wlacz()
{
    db::setSqliteLockWaitNotifier([](int) {
        if (pokazane())
            return;
        if (!fmCzekajObliczenia::CzekajPokaz(Tekst()))
            return;
        pokazane() = true;
        // The wait holds the program's thread: the window goes when its events run again.
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            pokazane() = false;
            fmCzekajObliczenia::CzekajUkryj();
        });
    });
    db::setServerConnectionNotifier(zdarzenieSerwera);
}

void Wylacz()
{
    db::setSqliteLockWaitNotifier(nullptr);
    db::setServerConnectionNotifier(nullptr);
    koniecCzekaniaNaSerwer();
}

} // namespace CzekanieNaBaze
