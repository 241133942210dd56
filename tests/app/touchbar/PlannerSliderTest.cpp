#include "tests/app/touchbar/TouchbarFixture.h"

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

} // namespace
