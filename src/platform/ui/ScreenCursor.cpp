/*
 * Keeps the last shape asked for and mirrors it onto Qt's override-cursor stack, where it holds at
 * most one entry.
 */
#include "platform/ui/ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

namespace {
Qt::CursorShape g_shape = Qt::ArrowCursor;
bool g_overridden = false;   // one override of ours is on Qt's stack
} // namespace

Qt::CursorShape ScreenCursor::shape() { return g_shape; }

void ScreenCursor::setShape(Qt::CursorShape shape)
{
    g_shape = shape;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (shape == Qt::ArrowCursor) {
        if (g_overridden) {
            QGuiApplication::restoreOverrideCursor();
            g_overridden = false;
        }
    } else if (g_overridden) {
        // Replacing the entry in place keeps the stack one deep, so the later change to the arrow
        // needs a single restore.
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shape));
        g_overridden = true;
    }
}

} // namespace ui
