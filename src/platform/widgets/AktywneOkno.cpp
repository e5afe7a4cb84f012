/*
 * Picks the window a dialog should sit over, trying the modal one first since it blocks input to
 * the windows beneath it.
 */
#include "platform/widgets/AktywneOkno.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QWidget>

namespace ui {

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

} // namespace ui
