#pragma once

#include <QColor>
#include <QList>
#include <functional>

// The scale of a business-hours light strip of height h: one local day of a clock is u points
// wide (96 lights of 15 minutes, s points each), r points per minute, and the strip's centre is
// the window date. Day i is the i-th whole day of minutes since 1970 (u points each, day 1
// starting at 0), moved by the clock's offset from UTC so that every strip shows the same instant
// at its centre.
struct QXSliderRangeMeetingPlannerGeometry {
    static constexpr int numberOfLedPerDay = 96;
    static constexpr int extraHiddenUnits = 2;
    // The strip moves only when the window date moved more than this since it last moved.
    static constexpr double moveThresholdSeconds = 60;

    explicit QXSliderRangeMeetingPlannerGeometry(double stripHeight);

    double height = 1;
    double dayWidth = 96; // u
    double lightWidth = 1; // s
    double pointsPerMinute = 1.0 / 15; // r

    // Whole days covering a strip of that width, plus two spare ones.
    int poolSize(double stripWidth) const;
    // Panning distance in points for a window date (whole minutes since 1970 times r).
    double panForDate(double windowDate) const;
    // Left edge of day i before the 2-point gap, for a clock `utcOffsetSeconds` from UTC at that
    // day, with the strip's centre at `centre`.
    double position(double index, double windowDate, double centre, double utcOffsetSeconds) const;
    // The UTC midnight of day i (its local midnight is that instant minus the clock's offset).
    double utcMidnightForIndex(double index) const;
    // The day index whose UTC midnight is that of the instant.
    double indexForInstant(double seconds) const;
    // Where day i is drawn (x of its first light) and how wide, for a day of `lights` lights.
    double dayX(double index, double windowDate, double centre, double utcOffsetSeconds) const;
    double dayLayerWidth(int lights) const { return lights * height - 4; }
    // Width of one light as the day's image spreads them: ceil(day width / lights).
    double lightStep(int lights) const;

    static bool shouldMove(double lastMovingDate, double windowDate);
    // 4 lights per hour of that day: 96, or 92 / 100 across a one-hour daylight-saving change.
    static int lightsForDayLength(double seconds);
    // Light colour of a status; the muted variant for days other than the user's planned day.
    static QColor colorForLed(int status, bool isSameDay);
};
