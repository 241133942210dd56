#pragma once

#include <QRectF>

// The planned range drawn over the light strips: 15 minutes are `refCityHeight` points wide (the
// height of a row's city name; 20 in the touch strip). At range 0 the knob is d = 4 R + 28 wide,
// centred on the planned time; a range grows it to the right only, its left edge staying d / 2
// before the planned time.
struct QXSliderRangeKnobGeometry {
    static constexpr double touchBarRefCityHeight = 20;
    // The frame's side bands; the trailing one holds the grip.
    static constexpr double gripBandWidth = 14;

    explicit QXSliderRangeKnobGeometry(double refCityHeight);

    double refCityHeight = 20;
    double knobWidth = 108; // d
    double pointsPerMinute = 20.0 / 15; // p

    // Width and offset of the knob's centre from the planned time for a range in minutes.
    double widthForRange(double minutes) const;
    double centreOffsetForRange(double minutes) const;
    // The knob's (and each row overlay's) frame in a container whose centre is the planned time;
    // right to left it grows to the left.
    QRectF frameInContainer(double minutes, const QSizeF& container, bool rightToLeft) const;
    // The longest range (whole steps of 15 minutes, never below 0) whose knob still ends the right
    // margin plus 2 % of the container before the container's trailing edge. The knob's origin is
    // its left edge (its right edge right to left).
    double cappedRange(double minutes, double containerWidth, double knobOrigin, bool rightToLeft) const;
    double rightMargin(double containerWidth) const;
    // A drag of `distance` points from a range of `rememberedMinutes`: whole row heights only,
    // 15 minutes each, never below 0.
    double rangeAfterDrag(double rememberedMinutes, double distance) const;
    // Whether a press at `fromCentre` points from the container's centre grabs the range: on the
    // extension or on the trailing band of the bare knob, where the grip is drawn.
    bool isOnExtension(double fromCentre, bool rightToLeft) const;
    // The overlay's end clock shows once the overlay is wider than 1.4 d.
    bool showsEndClock(double overlayWidth) const { return overlayWidth > 1.4 * knobWidth; }
};
