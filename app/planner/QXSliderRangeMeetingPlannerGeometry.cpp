/*
 * Turns a strip height into a horizontal time scale and answers questions in it. The constructor
 * fixes the derived sizes, and the const methods only read them. Panning and the UTC offset are
 * both subtracted from a day's place, so a later window date or a clock further east shifts the
 * days left.
 */
#include "app/planner/QXSliderRangeMeetingPlannerGeometry.h"

#include "app/interfacekit/palette/QXColor.h"

#include <algorithm>
#include <cmath>

QXSliderRangeMeetingPlannerGeometry::QXSliderRangeMeetingPlannerGeometry(double stripHeight)
    : height(std::isfinite(stripHeight) && stripHeight > 0 ? stripHeight : 1)
{
    // A height of 20 gives a day of 1920 points, lights of 20 and 4/3 points per minute, so 1440
    // minutes fill the 1920 points again.
    dayWidth = std::ceil(numberOfLedPerDay * height);
    lightWidth = std::ceil(dayWidth / numberOfLedPerDay);
    pointsPerMinute = lightWidth / 15;
}

int QXSliderRangeMeetingPlannerGeometry::poolSize(double stripWidth) const
{
    // A strip 3000 wide with 1920-point days needs 2 days to cover it, so the pool is 4.
    const double covered = std::ceil(std::max(0.0, stripWidth) / dayWidth) * dayWidth;
    return int(std::ceil((covered + extraHiddenUnits * dayWidth) / dayWidth));
}

double QXSliderRangeMeetingPlannerGeometry::panForDate(double windowDate) const
{
    return std::floor(windowDate / 60) * pointsPerMinute;
}

double QXSliderRangeMeetingPlannerGeometry::position(
    double index, double windowDate, double centre, double utcOffsetSeconds) const
{
    return dayWidth * (index - 1) - panForDate(windowDate) + centre - utcOffsetSeconds / 60 * pointsPerMinute;
}

double QXSliderRangeMeetingPlannerGeometry::utcMidnightForIndex(double index) const
{
    const double minute = dayWidth * (index - 1) / pointsPerMinute;
    return std::floor(minute * 60 / 86400) * 86400;
}

double QXSliderRangeMeetingPlannerGeometry::indexForInstant(double seconds) const
{
    // Day i begins at minute u (i - 1) / r; with the usual scale that is one day per index.
    const double minutesPerIndex = dayWidth / pointsPerMinute;
    // 90000 seconds are 1500 minutes; over 1440 that floors to 1, so the index is 2.
    return std::floor(seconds / 60 / minutesPerIndex) + 1;
}

double QXSliderRangeMeetingPlannerGeometry::dayX(
    double index, double windowDate, double centre, double utcOffsetSeconds) const
{
    // The layer is 4 points narrower than its lights, so starting 2 in leaves 2 free at both ends.
    return std::ceil(position(index, windowDate, centre, utcOffsetSeconds)) + 2;
}

double QXSliderRangeMeetingPlannerGeometry::lightStep(int lights) const
{
    if (lights <= 0)
        return 0;
    return std::ceil(float(dayLayerWidth(lights)) / float(lights));
}

bool QXSliderRangeMeetingPlannerGeometry::shouldMove(double lastMovingDate, double windowDate)
{
    return std::fabs(windowDate - lastMovingDate) > moveThresholdSeconds;
}

int QXSliderRangeMeetingPlannerGeometry::lightsForDayLength(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return numberOfLedPerDay;
    return int(std::lround(4 * seconds / 3600));
}

QColor QXSliderRangeMeetingPlannerGeometry::colorForLed(int status, bool isSameDay)
{
    QColor color;
    switch (status) {
    case 0:
        color = QXColor::ledGreenColor();
        break;
    case 1:
        color = QXColor::ledAmberColor();
        break;
    case 2:
        color = QXColor::ledRedColor();
        break;
    default:
        // An unknown status returns here and is never muted.
        return QColor(Qt::black);
    }
    return isSameDay ? color : QXColor::lighterSaturColorForIntensity(color, 0.4f);
}
