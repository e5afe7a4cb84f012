/*
 * Keeps the main window and the title in function-local statics, each built on first use, behind
 * plain setters and getters.
 */
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QVariant>

namespace ui {

namespace {
QPointer<QObject> &mainWindowRef()
{
    static QPointer<QObject> ref;
    return ref;
}
QString &applicationTitleRef()
{
    static QString title;
    return title;
}
} // namespace

void setMainWindowObject(QObject *window) { mainWindowRef() = window; }

QObject *mainWindowObject() { return mainWindowRef().data(); }

bool mainWindowVisible()
{
    // A widget's "visible" property is QWidget::isVisible().
    const QObject *w = mainWindowObject();
    // The property is read by name, so no widget type is needed here; an object without it gives
    // an invalid QVariant, which reads as false.
    return w && w->property("visible").toBool();
}

void setApplicationTitle(const QString &title) { applicationTitleRef() = title; }

QString applicationTitle()
{
    const QString &title = applicationTitleRef();
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

void processEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace ui
