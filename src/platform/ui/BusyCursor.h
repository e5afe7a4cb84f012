#pragma once
// The hourglass for the lifetime of a scope: notes the screen cursor, shows
// the hourglass, and sets the noted cursor back on every way out of the scope
// (return or exception).
//
//     {
//         ui::BusyCursor busy;
//         longWork();
//     }
#include <Qt>

namespace ui {

class BusyCursor {
public:
    explicit BusyCursor(Qt::CursorShape busy = Qt::WaitCursor);
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    // Sets the noted cursor back now (the destructor then does nothing).
    void restore();

private:
    Qt::CursorShape m_saved;
    bool m_active = true;
};

} // namespace ui
