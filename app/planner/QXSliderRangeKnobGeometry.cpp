/*
 * Converts planned minutes to points and dragged points back to minutes, using only sizes derived
 * from one row height. The width feeds both the frame and the cap, so a capped range still fits
 * when drawn.
 */
#include "app/planner/QXSliderRangeKnobGeometry.h"

#include <algorithm>
#include <cmath>

// A height of 20 gives a knob of 108 and 4/3 points per minute; zero, negative or non-finite
// heights use the default.
QXSliderRangeKnobGeometry::QXSliderRangeKnobGeometry(double height)
    : refCityHeight(std::isfinite(height) && height > 0 ? height : touchBarRefCityHeight)
{
    knobWidth = 4 * refCityHeight + 28;
    pointsPerMinute = refCityHeight / 15;
}

double QXSliderRangeKnobGeometry::widthForRange(double minutes) const
{
    // At height 20, 60 minutes add 80 points. Negative or non-finite results leave the bare knob.
    const float extra = float(pointsPerMinute * minutes);
    return extra < 0 || !std::isfinite(extra) ? knobWidth : knobWidth + extra;
}

double QXSliderRangeKnobGeometry::centreOffsetForRange(double minutes) const
{
    const float extra = float(pointsPerMinute * minutes);
    return extra < 0 || !std::isfinite(extra) ? 0 : extra / 2;
}

QRectF QXSliderRangeKnobGeometry::frameInContainer(
    double minutes, const QSizeF& container, bool rightToLeft) const
{
    const double width = widthForRange(minutes);
    const double left = container.width() / 2 - knobWidth / 2;
    const double x = rightToLeft ? container.width() - left - width : left;
    return QRectF(std::round(x), 0, std::round(width), container.height());
}

double QXSliderRangeKnobGeometry::rightMargin(double containerWidth) const
{
    return std::clamp(0.05 * 0.98 * containerWidth, 1.5 * refCityHeight, 3 * refCityHeight);
}

double QXSliderRangeKnobGeometry::cappedRange(
    double minutes, double containerWidth, double knobOrigin, bool rightToLeft) const
{
    double largest = containerWidth - knobOrigin - rightMargin(containerWidth) - 0.02 * containerWidth;
    if (rightToLeft)
        largest += knobWidth;
    // In a container of 400 with origin 146 and height 20, 216 points are left; 120 minutes need
    // 268, so the range becomes 75.
    if (widthForRange(minutes) <= largest)
        return minutes;
    // A container too narrow for even the bare knob caps the range at 0, never below.
    const double fitting = std::floor((largest - knobWidth) / pointsPerMinute / 15) * 15;
    return std::max(0.0, fitting);
}

double QXSliderRangeKnobGeometry::rangeAfterDrag(double rememberedMinutes, double distance) const
{
    // Rounding goes down: at height 20, 39 points add 15 minutes and -5 points take 15 away.
    const double rows = refCityHeight * std::floor(distance / refCityHeight);
    return std::max(0.0, rememberedMinutes + rows * 15 / refCityHeight);
}

bool QXSliderRangeKnobGeometry::isOnExtension(double fromCentre, bool rightToLeft) const
{
    // The trailing band carries the grip: it must grab too, or a range of 0 could never grow.
    const double from = knobWidth / 2 - gripBandWidth;
    return rightToLeft ? fromCentre <= -from : fromCentre >= from;
}
