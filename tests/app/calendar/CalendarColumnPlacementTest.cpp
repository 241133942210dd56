#include "app/calendar/KVCalendarColumnObjectLayout.h"

#include <gtest/gtest.h>

namespace {
using Layout = KVCalendarColumnObjectLayout;
constexpr double w = 40;

struct Expect {
    qint64 initial;
    qint64 stack;
    qint64 column;
    double left;
};

void check(double panDistance, std::initializer_list<Expect> expected)
{
    for (const Expect& e : expected) {
        SCOPED_TRACE(testing::Message() << "p=" << panDistance << " initial " << e.initial);
        const auto placed = Layout::placementFor(e.initial, panDistance, w);
        EXPECT_EQ(placed.stackPosition, e.stack);
        EXPECT_EQ(placed.columnNumber, e.column);
        EXPECT_DOUBLE_EQ(placed.internalLeftPosition, e.left);
    }
}
} // namespace

TEST(CalendarColumnPlacementTest, NineColumnsCoverTheSevenShownAndTheirNeighbours)
{
    // At the origin columns 0 ... 7 stand in order and the spare one waits on the trailing side.
    check(0, { { 0, 0, 0, 0 }, { 3, 3, 3, 120 }, { 7, 7, 7, 280 }, { -1, 8, 8, 320 } });
    // Seven columns on, the column that left the leading side comes back on the trailing side.
    check(7 * w, { { 7, 0, 7, 0 }, { -1, 1, 8, 40 }, { 0, 2, 9, 80 }, { 6, 8, 15, 320 } });
    // Part of a column: every column moves by that part.
    check(7 * w + 10, { { 7, 0, 7, -10 }, { -1, 1, 8, 30 }, { 6, 8, 15, 310 } });
    // Before the origin the columns keep moving the same way: a quarter column back shows column
    // -1 partly, and a month back shows columns -7 ... 1.
    check(-10, { { -1, 0, -1, -30 }, { 0, 1, 0, 10 }, { 7, 8, 7, 290 } });
    check(-7 * w, { { 2, 0, -7, 0 }, { 3, 1, -6, 40 }, { 1, 8, 1, 320 } });
    check(-7 * w - 0.25, { { 1, 0, -8, -39.8 }, { 2, 1, -7, 0.3 } });
}

TEST(CalendarColumnPlacementTest, ColumnIsShownFromHalfAPointBeforeTheGridToHalfAPointBeforeItsEnd)
{
    const double grid = 7 * w;
    EXPECT_TRUE(Layout::isVisible(-0.5, grid));
    EXPECT_FALSE(Layout::isVisible(-0.6, grid));
    EXPECT_TRUE(Layout::isVisible(grid - 0.6, grid));
    EXPECT_FALSE(Layout::isVisible(grid - 0.5, grid));
}

TEST(CalendarColumnPlacementTest, OnlyANewPanDistanceMovesTheColumn)
{
    Layout layout;
    layout.setInitialColumnNumber(3);
    EXPECT_TRUE(layout.setPanDistance(0));
    EXPECT_FALSE(layout.setPanDistance(0));
    layout.clearPanDistance();
    EXPECT_TRUE(layout.setPanDistance(0));
}
