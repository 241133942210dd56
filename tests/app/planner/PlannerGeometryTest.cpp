#include "app/planner/QXSliderMeetingPlannerGeometry.h"
#include "app/planner/QXSliderRangeKnobGeometry.h"
#include "app/planner/QXSliderRangeMeetingPlannerGeometry.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(SliderGeometry, PositionAndValueConvertBothWaysIncludingNarrowWidths)
{
    // 222 points wide with an 11-point knob: minX 5.5, midX 105.5, maxX 205.5.
    struct Case {
        double width;
        double x;
        double value;
    };
    const Case cases[] = {
        { 222, 5.5, -100 }, { 222, 105.5, 0 }, { 222, 205.5, 100 }, { 222, 155.5, 50 },
        { 222, -40, -100 }, // beyond either end pins the value
        { 222, 400, 100 },
        // No track left (maxX - minX <= 0): 0 whatever the position, never a NaN.
        { 22, 3, 0 }, { 21, 15, 0 }, { 0, 7, 0 },
        { 23, 11.5 - 5.5 + 0.5, 100 }, // one point of track is still a track
    };
    for (const Case& c : cases) {
        const QXSliderMeetingPlannerGeometry g { c.width, 20, 11 };
        const double value = g.mousePointToDouble(c.x);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_NEAR(value, c.value, 1e-9) << "width " << c.width << " x " << c.x;
    }
    const QXSliderMeetingPlannerGeometry g { 222, 20, 11 };
    EXPECT_DOUBLE_EQ(g.doubleToMousePoint(-100), 5.5);
    EXPECT_DOUBLE_EQ(g.doubleToMousePoint(0), 105.5);
    EXPECT_DOUBLE_EQ(g.doubleToMousePoint(250), 205.5); // a value past the end: the nearest end
    EXPECT_EQ(g.guideFrame(), QRectF(5.5, 8.5, 211, 3));
    // Without a track the knob rests in the middle.
    const QXSliderMeetingPlannerGeometry narrow { 12, 20, 11 };
    EXPECT_DOUBLE_EQ(narrow.knobFrame(80, false).center().x(), 6);
    EXPECT_TRUE(std::isfinite(narrow.valueAtPointer(10, true)));
}

TEST(SliderGeometry, RightToLeftMirrorsKnobAndPointer)
{
    const QXSliderMeetingPlannerGeometry g { 222, 20, 11 };
    // A click on the right half moves the planned time back, and the knob lands under it.
    const double value = g.valueAtPointer(160, true);
    EXPECT_LT(value, 0);
    EXPECT_NEAR(g.knobFrame(value, true).center().x(), 160, 1e-9);
    EXPECT_NEAR(g.knobFrame(value, false).center().x(), 222 - 160, 1e-9);
    EXPECT_NEAR(g.valueAtPointer(160, false), -value, 1e-9);
}

TEST(StripGeometry, ScaleAndPlaceOfTheDaysFollowTheWindowDate)
{
    const QXSliderRangeMeetingPlannerGeometry g(6);
    EXPECT_EQ(g.dayWidth, 576);
    EXPECT_EQ(g.lightWidth, 6);
    EXPECT_DOUBLE_EQ(g.pointsPerMinute, 0.4);
    EXPECT_EQ(g.poolSize(300), 3);
    EXPECT_EQ(g.poolSize(1200), 5);

    // 2026-12-14 12:00 UTC on a strip 300 wide: light 48 of that UTC day starts 2 points right of
    // the centre (the gap before each day).
    const double noon = 1797249600;
    const double index = g.indexForInstant(noon);
    EXPECT_DOUBLE_EQ(g.utcMidnightForIndex(index), noon - 43200);
    const double x = g.dayX(index, noon, 150, 0);
    EXPECT_DOUBLE_EQ(x + 48 * g.lightStep(96), 152);
    // A clock on UTC+2 starts its day 120 r points earlier, so both show the same instant.
    EXPECT_DOUBLE_EQ(g.dayX(index, noon, 150, 7200), x - 120 * 0.4);
    EXPECT_DOUBLE_EQ(g.dayLayerWidth(92), g.dayLayerWidth(96) - 4 * 6);
}

TEST(StripGeometry, MovesOnlyPastAMinuteAndCountsLightsOfDaylightSavingDays)
{
    EXPECT_FALSE(QXSliderRangeMeetingPlannerGeometry::shouldMove(1000, 1045));
    EXPECT_FALSE(QXSliderRangeMeetingPlannerGeometry::shouldMove(1000, 1060));
    EXPECT_TRUE(QXSliderRangeMeetingPlannerGeometry::shouldMove(1000, 1061));
    EXPECT_TRUE(QXSliderRangeMeetingPlannerGeometry::shouldMove(1000, 1000 - 900));
    EXPECT_EQ(QXSliderRangeMeetingPlannerGeometry::lightsForDayLength(86400), 96);
    EXPECT_EQ(QXSliderRangeMeetingPlannerGeometry::lightsForDayLength(82800), 92);
    EXPECT_EQ(QXSliderRangeMeetingPlannerGeometry::lightsForDayLength(90000), 100);
}

TEST(KnobGeometry, WidthOffsetDragAndEndClock)
{
    const QXSliderRangeKnobGeometry k(20);
    EXPECT_EQ(k.knobWidth, 108);
    EXPECT_DOUBLE_EQ(k.widthForRange(60), 188);
    EXPECT_DOUBLE_EQ(k.centreOffsetForRange(60), 40);
    EXPECT_DOUBLE_EQ(k.widthForRange(-30), 108);
    EXPECT_DOUBLE_EQ(k.centreOffsetForRange(-30), 0);
    // 15 minutes per whole row height, never below 0.
    EXPECT_DOUBLE_EQ(k.rangeAfterDrag(0, 45), 30);
    EXPECT_DOUBLE_EQ(k.rangeAfterDrag(0, -5), 0);
    EXPECT_DOUBLE_EQ(k.rangeAfterDrag(60, -25), 30);
    EXPECT_DOUBLE_EQ(k.rangeAfterDrag(60, 19.9), 60);
    // The end clock shows beyond 1.4 d = 151.2 points: from a range of 45 minutes.
    EXPECT_FALSE(k.showsEndClock(k.widthForRange(0)));
    EXPECT_FALSE(k.showsEndClock(151.2));
    EXPECT_FALSE(k.showsEndClock(k.widthForRange(30)));
    EXPECT_TRUE(k.showsEndClock(k.widthForRange(45)));
    // The extension and the trailing band with the grip (the last 14 points of the bare knob)
    // start a drag, so a range can be pulled out of a knob at range 0.
    EXPECT_TRUE(k.isOnExtension(54, false));
    EXPECT_TRUE(k.isOnExtension(40, false));
    EXPECT_FALSE(k.isOnExtension(39, false));
    EXPECT_TRUE(k.isOnExtension(-40, true));
    EXPECT_FALSE(k.isOnExtension(-39, true));
    EXPECT_FALSE(k.isOnExtension(45, true));
}

TEST(KnobGeometry, CapKeepsTheKnobClearOfTheEdgeAndIsNeverNegative)
{
    const QXSliderRangeKnobGeometry k(20);
    // 600 points: the knob starts at 246, the margin is 30 and 2 % is 12, so at most 312 wide.
    const double origin = 600 / 2.0 - 54;
    EXPECT_DOUBLE_EQ(k.rightMargin(600), 30);
    EXPECT_DOUBLE_EQ(k.cappedRange(600, 600, origin, false), 150);
    EXPECT_DOUBLE_EQ(k.cappedRange(120, 600, origin, false), 120);
    EXPECT_LE(origin + k.widthForRange(150), 600 - 30 - 12);
    // A narrower window caps harder; one too narrow for the bare knob caps at 0.
    EXPECT_DOUBLE_EQ(k.cappedRange(150, 500, 500 / 2.0 - 54, false), 105);
    EXPECT_DOUBLE_EQ(k.cappedRange(150, 100, 100 / 2.0 - 54, false), 0);
    EXPECT_DOUBLE_EQ(k.cappedRange(150, 0, -54, false), 0);
}

} // namespace
