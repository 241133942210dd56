#pragma once

#include <QRectF>

// Where the planned-time slider puts its guide and knob, and how a horizontal position turns into
// a slider value (-100 one day back, 0 live time, 100 one day forward) and back. Linear without a
// dead zone: the leftmost knob position is the minimum, the middle 0, the rightmost the maximum.
struct QXSliderMeetingPlannerGeometry {
    double width = 0;
    double height = 0;
    double knobDiameter = 11;
    double minValue = -100;
    double maxValue = 100;

    QRectF guideFrame() const;
    double minX() const;
    double maxX() const;
    double midX() const;
    // A slider too narrow for any track (maxX - minX <= 0) answers 0 for every position, and
    // places the knob in the middle, so that no division by zero reaches the planned time.
    bool hasTrack() const;
    double mousePointToDouble(double x) const;
    double doubleToMousePoint(double value) const;
    // The knob's frame for a value; mirrored for right-to-left interfaces.
    QRectF knobFrame(double value, bool rightToLeft) const;
    // The value for a pointer at x in the slider (the knob's centre under the pointer), negated
    // right to left so that the right half stays the past there.
    double valueAtPointer(double x, bool rightToLeft) const;
};
