#include "app/calendar/KVCalendarColumnObjectLayout.h"

#include <cmath>

KVCalendarColumnObjectLayout::Placement KVCalendarColumnObjectLayout::placementFor(
    qint64 initialColumnNumber, double panDistance, double columnWidth)
{
    Placement out;
    const float w = float(columnWidth);
    if (!(w > 0))
        return out;
    // The pan distance as whole columns m plus a fraction f of a column (0 <= f < w), rounding
    // towards minus infinity so the columns before the origin move on in the same direction.
    const double m = std::floor(panDistance / w);
    const double f = panDistance - m * w;
    const auto first = qint64(m);
    // The column shows the one index of m ... m + 8 that it stands for among the nine.
    qint64 shift = (initialColumnNumber - first) % kTotalColumns;
    if (shift < 0)
        shift += kTotalColumns;
    out.columnNumber = first + shift;
    out.stackPosition = shift;
    out.internalLeftPosition = std::round((double(shift) * w - f) * 10) / 10;
    return out;
}

bool KVCalendarColumnObjectLayout::isVisible(double position, double gridWidth)
{
    return position >= -0.5 && position < gridWidth - 0.5;
}

bool KVCalendarColumnObjectLayout::setPanDistance(double panDistance)
{
    if (panDistance == m_panDistance)
        return false;
    m_panDistance = panDistance;
    return true;
}
