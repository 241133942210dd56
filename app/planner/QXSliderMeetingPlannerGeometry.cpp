/*
 * Converts between slider values and the x of the knob's left edge, which is what minX, midX and
 * maxX measure. Zero sits at midX, so the ends of the track match minValue and maxValue only when
 * these are opposite numbers, such as -100 and 100.
 */
#include "app/planner/QXSliderMeetingPlannerGeometry.h"

#include <algorithm>
#include <cmath>

QRectF QXSliderMeetingPlannerGeometry::guideFrame() const
{
    return QRectF(knobDiameter / 2, (height - 3) / 2, width - knobDiameter, 3);
}

double QXSliderMeetingPlannerGeometry::minX() const
{
    return guideFrame().x();
}

double QXSliderMeetingPlannerGeometry::maxX() const
{
    // With width 211 and a knob of 11 the guide runs from 5.5 to 205.5, so the left edge can go
    // from 5.5 to 194.5, with midX at 100.
    const QRectF guide = guideFrame();
    return guide.x() + guide.width() - knobDiameter;
}

double QXSliderMeetingPlannerGeometry::midX() const
{
    const QRectF guide = guideFrame();
    return guide.x() + guide.width() / 2 - knobDiameter / 2;
}

bool QXSliderMeetingPlannerGeometry::hasTrack() const
{
    return maxX() - minX() > 0 && maxValue - minValue > 0 && std::isfinite(width);
}

double QXSliderMeetingPlannerGeometry::mousePointToDouble(double x) const
{
    if (!hasTrack() || !std::isfinite(x))
        return 0;
    // hasTrack has ensured that minX is below maxX, as std::clamp needs. In the example above, x
    // 147.25 gives 200 / 189 * 47.25 = 50.
    const double clamped = std::clamp(x, minX(), maxX());
    return (maxValue - minValue) / (maxX() - minX()) * (clamped - midX());
}

double QXSliderMeetingPlannerGeometry::doubleToMousePoint(double value) const
{
    if (!hasTrack() || !std::isfinite(value))
        return midX();
    const double clamped = std::clamp(value, minValue, maxValue);
    return (maxX() - minX()) / (maxValue - minValue) * clamped + midX();
}

QRectF QXSliderMeetingPlannerGeometry::knobFrame(double value, bool rightToLeft) const
{
    double x = doubleToMousePoint(value);
    // Mirroring keeps the middle in place (211 - 100 - 11 = 100) and moves 147.25 to 52.75.
    if (rightToLeft)
        x = width - x - knobDiameter;
    return QRectF(x, (height - knobDiameter) / 2, knobDiameter, knobDiameter);
}

double QXSliderMeetingPlannerGeometry::valueAtPointer(double x, bool rightToLeft) const
{
    // The pointer marks the knob's centre, so half a knob is taken off to get the left edge.
    const double value = mousePointToDouble(x - knobDiameter / 2);
    return rightToLeft ? -value : value;
}
