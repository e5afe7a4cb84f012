/*
 * Wraps the delivery of each event so that an exception ends there with a false result. notify
 * passes the real delivery to DostarczChroniac together with the current handler, which reads as
 * null once destroyed, so the standard box takes over.
 */
#include "core/ui/OrvenaApplication.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "core/Appex.h"
#include "core/ZDutils/ObslugaBledow.h"

OrvenaApplication::OrvenaApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool OrvenaApplication::notify(QObject *receiver, QEvent *event)
{
    return DostarczChroniac(receiver, [&] { return QApplication::notify(receiver, event); }, m_onException.data());
}

bool DostarczChroniac(QObject *receiver, const std::function<bool()> &deliver, TAppException *handler)
{
    try {
        return deliver();
    } catch (...) {
        const std::exception_ptr wyjatek = std::current_exception();
        // Describing or reporting the exception may throw as well, hence the second try.
        try {
            // The silent abort has already said what it had to say (if anything).
            if (ZDutils::OpiszWyjatek(wyjatek).abort)
                return false;
            if (handler)
                handler->HandleAppException(receiver, wyjatek);
            else
                Appex::ShowException(wyjatek);
        } catch (...) {
            // Nothing may leave the event loop's frame.
        }
        return false;
    }
}

bool ZainstalujPolskieTekstyQt(QCoreApplication &app)
{
    // The application owns the translator, which must live as long as it is installed.
    auto *tlumaczenie = new QTranslator(&app);
    if (!tlumaczenie->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete tlumaczenie;
        return false;
    }
    return app.installTranslator(tlumaczenie);
}
