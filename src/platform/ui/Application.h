#pragma once
// What the program tells the platform about itself: its main window and title.
#include <QObject>
#include <QString>
#include <cstddef>

class QWidget;

namespace ui {

// The main window, registered by the program once it is created (nullptr
// before; the reference clears itself when the window is destroyed). It is
// kept as an object, so that what knows no widget can ask after it; the
// widget is given and taken where the caller knows the type.
void setMainWindowObject(QObject *window);
QObject *mainWindowObject();
template <class Okno>
void setMainWindow(Okno *window)
{
    setMainWindowObject(window);
}
inline void setMainWindow(std::nullptr_t) { setMainWindowObject(nullptr); }
template <class Okno = QWidget>
Okno *mainWindow()
{
    return qobject_cast<Okno *>(mainWindowObject());
}
// True while the main window exists and is shown: questions then appear as
// message boxes over it, before that as standard message dialogs.
bool mainWindowVisible();

// The application title shown as caption of untitled messages: the one set
// here, else QGuiApplication::applicationDisplayName(). (A display name set
// on the application would be appended to every window's title by the
// window system integration; the program's windows carry their own titles.)
void setApplicationTitle(const QString &title);
QString applicationTitle();

// Processes pending events of the user interface (the long operations of the
// program run on the GUI thread and call this between steps).
void processEvents();

} // namespace ui
