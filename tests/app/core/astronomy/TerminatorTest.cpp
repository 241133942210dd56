#include "app/core/astronomy/QXTerminatorModel.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {
platform::Date utcDate(int y, int mo, int d, int h = 12)
{
    return platform::Date::fromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, 0), Qt::UTC));
}

// The closing edge: the y of the two closing corners (the elements after the 361 terminator points).
double closingEdge(const QXBezierPath& path) { return path.elements()[361].point.y(); }
} // namespace

TEST(Terminator, PathSpansTheMapAndIgnoresTheBoundsOrigin)
{
    const QXBezierPath a
        = QXTerminatorModel::daylightMapForForDateInBounds(utcDate(2024, 5, 3), QRectF(0, 0, 360, 180));
    const QXBezierPath b
        = QXTerminatorModel::daylightMapForForDateInBounds(utcDate(2024, 5, 3), QRectF(40, 25, 360, 180));
    ASSERT_EQ(a.elementCount(), 361 + 3 + 1);
    for (int i = 0; i < a.elementCount(); ++i)
        EXPECT_EQ(a.elements()[i].point, b.elements()[i].point);
    const QPointF first = a.elements().front().point, last = a.elements()[360].point;
    EXPECT_DOUBLE_EQ(first.x(), 0);
    EXPECT_DOUBLE_EQ(last.x(), 360);
    EXPECT_NEAR(first.y(), last.y(), 1e-6);
    EXPECT_EQ(a.elements().back().type, QXBezierPath::ElementType::ClosePath);
}

TEST(Terminator, NightCapFollowsTheSeasonInEveryEra)
{
    struct Case {
        platform::Date date;
        double edge; // 0: the south cap is in night, 180: the north cap
    };
    const Case cases[] = {
        { utcDate(2024, 6, 21), 0 },
        { utcDate(2024, 12, 21), 180 }, // solstices
        { utcDate(1990, 6, 21), 0 },
        { utcDate(1990, 12, 21), 180 }, // before 2000 the longitude comes out negative
        { utcDate(1975, 12, 21), 180 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(closingEdge(QXTerminatorModel::daylightMapForForDateInBounds(c.date, QRectF(0, 0, 360, 180))),
                         c.edge)
            << c.date.secondsSince1970;
}

TEST(Terminator, NightSideContainsTheAntisolarPoint)
{
    // At 12:00 UT near the June solstice the sun stands over longitude ~0: midnight is at 180 E/W,
    // and the north pole is in daylight.
    const QPainterPath night
        = QXTerminatorModel::daylightMapForForDateInBounds(utcDate(2024, 6, 21), QRectF(0, 0, 360, 180))
              .painterPath();
    EXPECT_TRUE(night.contains(QPointF(2, 90)));     // longitude -178, equator
    EXPECT_FALSE(night.contains(QPointF(180, 90)));  // longitude 0, equator
    EXPECT_FALSE(night.contains(QPointF(180, 178))); // near the north pole
}
