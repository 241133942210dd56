#include "tests/app/touchbar/TouchbarFixture.h"

#include "app/planner/QXSliderRangeMeetingPlanner.h"
#include "app/planner/QXSliderRangeMeetingPlannerKnob.h"
#include "app/planner/QXSliderUnitRangeMeetingPlannerOverlayKnob.h"
#include "app/touchbar/QXMeetingPlannerSliderTouchBarContainer.h"

namespace {

using platform::Touch;

platform::TouchEvent touch(quint64 identity, Touch::Phase phase, double x)
{
    return { { Touch { identity, phase, Touch::Type::Direct, QPointF(x, 10) } } };
}

TEST_F(TouchbarFixture, PlannerSliderFollowsOneFingerAndDoubleTapReturnsToTheLiveTime)
{
    QXMeetingPlannerSliderTouchBarContainer slider(&timer());
    int closed = 0;
    QXMeetingPlannerSliderTouchBarContainer::setWorldClockPopUpCloser([&closed] { ++closed; });
    EXPECT_EQ(slider.alphaValue(), 0); // until a clock is named
    slider.setBundleIdentifier("A");
    EXPECT_EQ(slider.alphaValue(), 1);

    // 80 points to the left: ten units forward; a second finger meanwhile is ignored.
    slider.touchesBeganWithEvent(touch(1, Touch::Phase::Began, 200));
    slider.touchesBeganWithEvent(touch(2, Touch::Phase::Began, 50));
    slider.touchesMovedWithEvent(touch(2, Touch::Phase::Moved, 10));
    EXPECT_FALSE(slider.isDoubleTapWindowOpen()); // any move closes the double-tap window
    slider.touchesMovedWithEvent(touch(1, Touch::Phase::Moved, 160));
    slider.touchesMovedWithEvent(touch(1, Touch::Phase::Moved, 120));
    EXPECT_DOUBLE_EQ(timer().doubleTimeValue(), 10);
    EXPECT_GT(closed, 0);
    slider.touchesEndedWithEvent(touch(1, Touch::Phase::Ended, 120));
    EXPECT_FALSE(slider.isTrackingTouch());

    // Two touches within a quarter of a second return to the live time.
    slider.touchesBeganWithEvent(touch(3, Touch::Phase::Began, 100));
    slider.touchesEndedWithEvent(touch(3, Touch::Phase::Ended, 100));
    timers().advance(0.2);
    slider.touchesBeganWithEvent(touch(4, Touch::Phase::Began, 100));
    EXPECT_EQ(timer().doubleTimeValue(), 0);
    slider.touchesCancelledWithEvent(touch(4, Touch::Phase::Cancelled, 100));
    EXPECT_FALSE(slider.isTrackingTouch());

    // Later than that, the second touch is a new drag.
    timer().setDoubleTimeValue(20);
    slider.touchesBeganWithEvent(touch(5, Touch::Phase::Began, 100));
    slider.touchesEndedWithEvent(touch(5, Touch::Phase::Ended, 100));
    timers().advance(0.3);
    slider.touchesBeganWithEvent(touch(6, Touch::Phase::Began, 100));
    EXPECT_EQ(timer().doubleTimeValue(), 20);

    // The compact layout keeps the range length.
    slider.setAppCLMode(1);
    EXPECT_TRUE(slider.isRangeLengthFrozen());
    slider.setAppCLMode(2);
    EXPECT_FALSE(slider.isRangeLengthFrozen());
    QXMeetingPlannerSliderTouchBarContainer::setWorldClockPopUpCloser({});
}

TEST_F(TouchbarFixture, PlannerStripShowsTheClocksLightsUnderTheRangeKnob)
{
    QXMeetingPlannerSliderTouchBarContainer slider(&timer());
    slider.setLayoutGeometry(QRectF(0, 0, 600, 30));
    slider.setBundleIdentifier("B");
    EXPECT_EQ(slider.strip()->bundleIdentifier(), "B");
    EXPECT_EQ(slider.strip()->geometry(), QRect(0, 5, 600, 20));
    EXPECT_EQ(slider.overlay()->bundleIdentifier(), "B");
    // The knob stands on the planned time, 108 points wide at range 0, with 20 points per 15 minutes.
    EXPECT_EQ(slider.knob()->geometry(), QRect(246, 0, 108, 30));

    // A drag from the knob's extension changes the range, never capped in the strip.
    slider.setAppCLMode(2);
    slider.touchesBeganWithEvent(touch(7, Touch::Phase::Began, 300 + 60));
    slider.touchesMovedWithEvent(touch(7, Touch::Phase::Moved, 300 + 60 + 500));
    EXPECT_EQ(timer().doubleRealTimeScrubRightValue(), 375);
    EXPECT_EQ(timer().doubleTimeValue(), 1.5); // a range from live time starts one step ahead
    slider.touchesEndedWithEvent(touch(7, Touch::Phase::Ended, 860));
    EXPECT_EQ(slider.knob()->width(), 108 + 500);

    // In the compact layout the range keeps its length and a drag there moves the time instead.
    slider.setAppCLMode(1);
    EXPECT_TRUE(slider.knob()->isCannotChangeRightValue());
    timers().advance(0.3);
    slider.touchesBeganWithEvent(touch(8, Touch::Phase::Began, 360));
    slider.touchesMovedWithEvent(touch(8, Touch::Phase::Moved, 280));
    EXPECT_EQ(timer().doubleRealTimeScrubRightValue(), 375);
    EXPECT_DOUBLE_EQ(timer().doubleTimeValue(), 1.5 + 10);
}

} // namespace
