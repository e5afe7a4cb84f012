#pragma once
// The program-wide cursor: one shape for the whole application, set and read
// back like a property ("the screen cursor"). Setting the arrow removes the
// override, so the widgets' own cursors show again. Code that shows the
// hourglass notes the shape first and sets it back when done; BusyCursor does
// both for a scope.
#include <Qt>

namespace ui {

class ScreenCursor {
public:
    static Qt::CursorShape shape();
    static void setShape(Qt::CursorShape shape);
};

} // namespace ui
