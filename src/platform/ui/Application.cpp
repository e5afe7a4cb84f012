#include "platform/ui/Application.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {
QPointer<QWidget> &mainWindowRef()
{
    static QPointer<QWidget> ref;
    return ref;
}
QString &applicationTitleRef()
{
    static QString title;
    return title;
}
} // namespace

void setMainWindow(QWidget *window) { mainWindowRef() = window; }

QWidget *mainWindow() { return mainWindowRef().data(); }

bool mainWindowVisible()
{
    const QWidget *w = mainWindow();
    return w && w->isVisible();
}

void setApplicationTitle(const QString &title) { applicationTitleRef() = title; }

QString applicationTitle()
{
    const QString &title = applicationTitleRef();
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

QWidget *activeWindow()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return mainWindow();
}

void processEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace ui
