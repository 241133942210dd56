/*
 * Checks the row limit the compact list takes from a mode value, and that resize requests arriving
 * while an animation runs merge into a single follow-up run.
 */
#include "app/addcity/ZVCompactListHeight.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

TEST(CompactListHeight, RowsShownByMode)
{
    struct Case {
        qint64 mode;
        qint64 rows;
    } cases[] = { { 0, 1000 }, { 1, 4 }, { 2, 6 }, { 3, 8 }, { 4, 10 }, { 5, 12 }, { 6, 1 }, { 7, 9 },
        { -1, 9 } }; // outside the table: the previous limit (9 here) stays
    for (const Case& c : cases)
        EXPECT_EQ(ZVCompactListHeight::maxVisibleViewsForMode(c.mode, 9), c.rows) << c.mode;
}

TEST(CompactListHeight, RequestsDuringAnAnimationGiveExactlyOneMore)
{
    // Holds each animation's completion instead of calling it, so a resize stays ongoing until the
    // test invokes the stored entry.
    std::vector<std::function<void()>> running;
    ZVCompactListHeight height(
        [&running](std::function<void()> done) { running.push_back(std::move(done)); });
    height.resizeMainThreadView();
    ASSERT_EQ(running.size(), 1u);
    for (int i = 0; i < 3; ++i)
        height.resizeMainThreadView();
    EXPECT_EQ(running.size(), 1u) << "nothing starts while one runs";
    running[0]();
    ASSERT_EQ(running.size(), 2u) << "the three requests became one more run";
    EXPECT_TRUE(height.isResizeOnGoing());
    // No request arrived during this second run, so its completion starts nothing further and
    // leaves both flags false.
    running[1]();
    EXPECT_EQ(running.size(), 2u);
    EXPECT_FALSE(height.isResizeOnGoing());
    EXPECT_FALSE(height.requestResizingWhileOnGoing());
}
