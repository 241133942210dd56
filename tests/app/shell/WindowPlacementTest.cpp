/*
 * Checks with fixed numbers where an attached window lands beside an item, how much height it can
 * have there, and how frames are flipped between y-up and y-down and stored as text. The second
 * test feeds the height from attachedRoom back into attachedFrame, so the two have to agree.
 */
#include "app/shell/window/ZVWindowPlacement.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace ZVWindowPlacement;

namespace {
// A 1440 x 900 screen, y-up. A top panel of 25 leaves 0..875; a bottom panel of 30 leaves 30..900.
const QRectF kScreen(0, 0, 1440, 900);
const QRectF kUnderTopPanel(0, 0, 1440, 875);
// With y pointing up, a bottom panel raises the origin and shortens the height (30 + 870 = 900),
// while a top panel leaves the origin at 0.
const QRectF kOverBottomPanel(0, 30, 1440, 870);
} // namespace

TEST(WindowPlacement, AttachedFrameTable)
{
    struct Case {
        const char* what;
        QRectF proposed;
        std::optional<QRectF> item;
        QRectF available;
        QRectF expected;
    };
    // Under an item, the window's top is one point below the lower of the item's bottom and the
    // free area's top: min(877, 875) - 1 = 874, so y is 574. Over a bottom panel, y is max(26, 30)
    // + 1 = 31. The 700-wide case takes x from the proposed width, 1340 - 700 = 640, so after
    // clamping its right edge is 1189, short of the item's; without an item the clamped width
    // counts, 1440 - 549 = 891.
    const Case cases[] = {
        { "item 100 from the right edge: right edges line up", { 0, 0, 400, 300 }, QRectF(1320, 877, 20, 22),
            kUnderTopPanel, { 940, 574, 400, 300 } },
        { "item far from the edge: left edges line up", { 0, 0, 400, 300 }, QRectF(200, 877, 20, 22),
            kUnderTopPanel, { 200, 574, 400, 300 } },
        { "700 wide: x from 700, width clamped to 549", { 0, 0, 700, 300 }, QRectF(1320, 877, 20, 22),
            kUnderTopPanel, { 640, 574, 549, 300 } },
        { "bottom panel: the window stands above the item", { 0, 0, 400, 300 }, QRectF(200, 4, 20, 22),
            kOverBottomPanel, { 200, 31, 400, 300 } },
        { "item in a strip below the panel: under the strip", { 0, 0, 400, 300 }, QRectF(200, 850, 20, 22),
            kUnderTopPanel, { 200, 549, 400, 300 } },
        { "no item: top right of the available area", { 0, 0, 400, 300 }, std::nullopt, kUnderTopPanel,
            { 1040, 574, 400, 300 } },
        { "no item, too wide: clamped and still at the right", { 0, 0, 700, 300 }, std::nullopt,
            kUnderTopPanel, { 891, 574, 549, 300 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(attachedFrame(c.proposed, c.item, kScreen, c.available), c.expected) << c.what;
    EXPECT_EQ(constrainedAttachedWidth(700), 549);
    EXPECT_EQ(constrainedAttachedWidth(549), 549);
    EXPECT_EQ(constrainedAttachedWidth(300), 300);
}

// The room under (or above) the item is the most height a window placed there keeps on the free
// area: a window of that height fits, one a point taller would not.
TEST(WindowPlacement, AttachedRoomIsWhatTheFreeAreaLeavesBesideTheItem)
{
    struct Case {
        const char* what;
        std::optional<QRectF> item;
        QRectF available;
        double room;
    };
    // The one-point gap is already taken off: 878 - 1 = 877 under the strip, and 900 - 31 = 869
    // above the bottom panel.
    const Case cases[] = {
        { "a strip of our own at the screen's top, no panel", QRectF(1360, 878, 80, 22), kScreen, 877 },
        { "an item in a top panel", QRectF(1320, 877, 20, 22), kUnderTopPanel, 874 },
        { "an item in a bottom panel", QRectF(200, 4, 20, 22), kOverBottomPanel, 869 },
        { "no item", std::nullopt, kUnderTopPanel, 874 },
    };
    for (const Case& c : cases) {
        const double room = attachedRoom(c.item, kScreen, c.available);
        EXPECT_EQ(room, c.room) << c.what;
        const QRectF placed = attachedFrame(QRectF(0, 0, 400, room), c.item, kScreen, c.available);
        EXPECT_GE(placed.y(), c.available.y()) << c.what;
        EXPECT_LE(placed.y() + placed.height(), c.available.y() + c.available.height()) << c.what;
    }
}

TEST(WindowPlacement, YUpConversionAndStoredText)
{
    // A window 100 from the top of a 900-high primary screen has its bottom 100 + 300 down.
    const QRectF down(10, 100, 400, 300);
    const QRectF up = toYUp(down, 900);
    EXPECT_EQ(up, QRectF(10, 500, 400, 300));
    EXPECT_EQ(toYDown(up, 900), down);

    EXPECT_EQ(frameString(QRectF(10, 500, 400, 300.5)), QStringLiteral("{{10, 500}, {400, 300.5}}"));
    EXPECT_EQ(parseFrameString(QStringLiteral("{{10, 500}, {400, 300.5}}")), QRectF(10, 500, 400, 300.5));
    EXPECT_EQ(parseFrameString(QStringLiteral(" {{-1440,0},{800,600}} ")), QRectF(-1440, 0, 800, 600));
    // A missing number, a non-finite value, a zero or negative size and missing braces are each
    // refused, while the negative origin above is accepted.
    for (const char* bad : { "", "{{1, 2}, {3}}", "{{a, 2}, {3, 4}}", "{{1, 2}, {0, 4}}", "{{1, 2}, {3, -4}}",
             "{{nan, 2}, {3, 4}}", "{{1, 2}, {inf, 4}}", "1 2 3 4" })
        EXPECT_FALSE(parseFrameString(QString::fromLatin1(bad))) << bad;
}
