// The program-wide cursor and the hourglass guard.
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <stdexcept>
#include <gtest/gtest.h>

namespace {
bool overridden() { return QGuiApplication::overrideCursor() != nullptr; }
} // namespace

TEST(BusyCursor, PutsTheNotedCursorBackOnEveryWayOut)
{
    ASSERT_EQ(ui::ScreenCursor::shape(), Qt::ArrowCursor);
    try {
        ui::BusyCursor busy;
        EXPECT_EQ(ui::ScreenCursor::shape(), Qt::WaitCursor);
        ASSERT_TRUE(overridden());
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw std::runtime_error("x");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(ui::ScreenCursor::shape(), Qt::ArrowCursor);
    EXPECT_FALSE(overridden());
}

TEST(BusyCursor, NestedGuardsAndExplicitShapesUnwindToTheOuterCursor)
{
    {
        ui::BusyCursor outer;
        {
            ui::BusyCursor inner;
            // A routine that sets the cursor itself, as the wait windows do.
            ui::ScreenCursor::setShape(Qt::WaitCursor);
        }
        EXPECT_EQ(ui::ScreenCursor::shape(), Qt::WaitCursor);
        ui::BusyCursor early;
        early.restore();
        EXPECT_EQ(ui::ScreenCursor::shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(ui::ScreenCursor::shape(), Qt::ArrowCursor);
    // One shape at a time: no override is left on Qt's stack.
    EXPECT_FALSE(overridden());
}
