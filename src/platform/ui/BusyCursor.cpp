/*
 * Notes the cursor shape before changing it; the m_active flag lets restore() put it back only
 * once.
 */
#include "platform/ui/BusyCursor.h"

#include "platform/ui/ScreenCursor.h"

namespace ui {

BusyCursor::BusyCursor(Qt::CursorShape busy) : m_saved(ScreenCursor::shape())
{
    ScreenCursor::setShape(busy);
}

BusyCursor::~BusyCursor() { restore(); }

void BusyCursor::restore()
{
    if (!m_active)
        return;
    m_active = false;
    ScreenCursor::setShape(m_saved);
}

} // namespace ui
