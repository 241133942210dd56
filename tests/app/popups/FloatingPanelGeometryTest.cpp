#include "app/popups/QXFloatingPanelGeometry.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qxfloatingpanel;

namespace {

// A 1440 x 900 screen whose visible part starts above a 40-point dock and ends under a 25-point
// menu bar, y-up.
const QRectF kVisible(0, 40, 1440, 835);

TEST(FloatingPanelPosition, BesideTheWindowOnTheLeftUnlessTheScreenEnds)
{
    PositionInput in;
    in.window = QRectF(800, 300, 320, 400);
    in.sender = QRectF(0, 200, 320, 40); // cy = 300 + 220 = 520
    in.panel = QSizeF(272, 200);
    in.visible = kVisible;
    in.pointerSide = Right;
    PositionResult out = positionPanel(in);
    EXPECT_EQ(out.pointerSide, Right);
    EXPECT_DOUBLE_EQ(out.origin.x(), 800 - 272 + 6);
    EXPECT_DOUBLE_EQ(out.origin.y(), 520 - 100);
    EXPECT_FLOAT_EQ(out.fraction, 0.5f);
    EXPECT_EQ(out.right, -12);
    EXPECT_EQ(out.left, 0);

    // The window at the left edge: the panel goes right of it, its pointer on its left edge.
    in.window.moveLeft(100);
    out = positionPanel(in);
    EXPECT_EQ(out.pointerSide, Left);
    EXPECT_DOUBLE_EQ(out.origin.x(), 100 + 320 - 6);
    EXPECT_EQ(out.left, 12);
    EXPECT_EQ(out.right, 0);
}

TEST(FloatingPanelPosition, UnderTheSenderOrAboveItNearTheBottom)
{
    PositionInput in;
    in.window = QRectF(400, 300, 600, 300);
    in.sender = QRectF(100, 150, 120, 100);
    in.panel = QSizeF(260, 212);
    in.visible = kVisible;
    in.pointerSide = Top;
    PositionResult out = positionPanel(in);
    EXPECT_EQ(out.pointerSide, Top);
    EXPECT_DOUBLE_EQ(out.origin.y(), 300 + 150 - 212);
    EXPECT_DOUBLE_EQ(out.origin.x(), 400 + 160 - 130);
    EXPECT_EQ(out.top, 12);

    // Near the bottom of the screen: above the sender, pointer on the panel's bottom edge.
    in.window.moveTop(50);
    out = positionPanel(in);
    EXPECT_EQ(out.pointerSide, Bottom);
    EXPECT_DOUBLE_EQ(out.origin.y(), 50 + 150 + 100);
    EXPECT_EQ(out.bottom, -12);
    EXPECT_EQ(out.top, 0);
}

TEST(FloatingPanelPosition, KeptOnTheScreenWithThePointerStillOnTheSender)
{
    // A sender near the top: the panel stops 5 points under the visible top and its pointer moves up.
    PositionInput in;
    in.window = QRectF(800, 475, 320, 400); // top at 875, the visible top
    in.sender = QRectF(0, 370, 320, 20); // cy = 475 + 380 = 855
    in.panel = QSizeF(272, 300);
    in.visible = kVisible;
    in.pointerSide = Right;
    PositionResult out = positionPanel(in);
    const double y = 875 - 300 - 5;
    EXPECT_DOUBLE_EQ(out.origin.y(), y);
    EXPECT_NEAR(out.fraction, (855 - y) / 300, 1e-5);
    EXPECT_FLOAT_EQ(clampedPointerFraction(out.fraction), 0.95f);

    // Horizontal stacking with the sender at the left screen edge: pushed right, pointer left of centre.
    in.window = QRectF(0, 300, 600, 300);
    in.sender = QRectF(0, 150, 40, 100); // cx = 20
    in.panel = QSizeF(260, 212);
    in.pointerSide = Top;
    out = positionPanel(in);
    EXPECT_DOUBLE_EQ(out.origin.x(), 5);
    EXPECT_NEAR(out.fraction, 15.0 / 260, 1e-6);

    // Any other side leaves the panel at the origin.
    in.pointerSide = 7;
    EXPECT_EQ(positionPanel(in).origin, QPointF(0, 0));
}

TEST(FloatingPanelPointer, FractionOutsideTheEdgeMeansNoPointerThenClamped)
{
    struct Case {
        double given;
        float kept;
    } cases[] = {
        { -0.2, kNoPointer },
        { 1.3, kNoPointer },
        { 50, kNoPointer }, // a sender far beyond the panel's span
        { std::nan(""), kNoPointer },
        { 0, 0.05f },
        { 0.01, 0.05f },
        { 0.5, 0.5f },
        { 0.97, 0.95f },
        { 1, 0.95f },
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(clampedPointerFraction(c.given), c.kept) << c.given;
}

TEST(FloatingPanelPointer, OutlineHasItsBodyInsetAndThePointerReachingTheEdge)
{
    const QSizeF size(272, 200);
    for (int side : { Left, Bottom, Right, Top }) {
        const QPainterPath path = bodyAndPointerPath(size, side, 0.5f, 10);
        const QRectF body = bodyRect(size, side);
        EXPECT_TRUE(path.contains(body.center())) << side;
        const QPointF tip = pointerTip(size, side, 0.5f);
        // Just inside the tip lies the pointer; beside it, outside the body, nothing.
        const QPointF inward = body.center() - tip;
        const QPointF nearTip = tip + inward / std::hypot(inward.x(), inward.y()) * 3;
        EXPECT_TRUE(path.contains(nearTip)) << side;
        const QPointF besideTip
            = (side == Left || side == Right) ? nearTip + QPointF(0, 30) : nearTip + QPointF(30, 0);
        EXPECT_FALSE(path.contains(besideTip)) << side;
    }
    const QPainterPath plain = bodyAndPointerPath(size, Right, kNoPointer, 10);
    EXPECT_FALSE(plain.contains(QPointF(size.width() - 3, 100))) << "no pointer: nothing beyond the body";
    EXPECT_EQ(bodyRect(size, Right), QRectF(0, 0, 260, 200));
    EXPECT_EQ(bodyRect(size, Bottom), QRectF(0, 12, 272, 188));
}

} // namespace
