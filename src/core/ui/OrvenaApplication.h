#pragma once
// The application object. No exception may unwind through Qt's event loop:
// an exception that escapes an event handler or a slot is caught where the
// event is delivered and handed to the installed exception logger
// (TAppException::HandleAppException), or shown in the standard exception box
// when none is installed. The silent abort (EAbort and its descendants) ends
// the event's handling without a word.
#include <QApplication>
#include <QPointer>
#include <functional>

#include "core/Appex.h"

class OrvenaApplication : public QApplication {
    Q_OBJECT
public:
    OrvenaApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The handler of exceptions no routine caught (nullptr: the standard box).
    void setOnException(TAppException *handler) { m_onException = handler; }
    TAppException *onException() const { return m_onException.data(); }

private:
    QPointer<TAppException> m_onException;
};

// Runs `deliver` (the delivery of one event to `receiver`) and routes an
// exception escaping it as described above; false when one escaped.
bool DostarczChroniac(QObject *receiver, const std::function<bool()> &deliver, TAppException *handler);

// Installs Qt's own Polish texts (standard buttons, file and print dialogs)
// in the application; false when the translation files are not installed.
bool ZainstalujPolskieTekstyQt(QCoreApplication &app);
