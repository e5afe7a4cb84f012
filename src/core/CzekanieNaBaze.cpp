#include "core/CzekanieNaBaze.h"

#include "core/fmCzekajObliczenia.h"
#include "platform/db/OczekiwanieNaBlokade.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QTimer>

namespace CzekanieNaBaze {

namespace {
bool &pokazane()
{
    static bool p = false;
    return p;
}
} // namespace

QString Tekst()
{
    return QStringLiteral("Baza danych jest zajęta: zapisuje w niej inny program lub inna stacja robocza. "
                          "Proszę czekać...");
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
}

void Wylacz()
{
    db::setSqliteLockWaitNotifier(nullptr);
}

} // namespace CzekanieNaBaze
