/*
 * Turns slider positions into unsigned stepped minutes, whose sign the caller restores, and floors
 * values to a step.
 */
#include "app/core/timesource/MeetingPlannerOffset.h"

#include <cmath>

double MeetingPlannerOffset::incrementedRealTimeValue(double sliderPosition, double step)
{
    const double hours = std::fabs(sliderPosition * 24.0 / 100.0);
    const double wholeHours = std::floor(hours);
    const double minutes = std::floor((hours - wholeHours) * 100.0 * 60.0 / 100.0);
    // Slider 1.5 is 0.36 hours: 21 whole minutes, raised to 30 by step 15.
    const double rounded = std::trunc(step * std::ceil(minutes / step));
    return wholeHours * 60.0 + rounded;
}

double MeetingPlannerOffset::roundWithnearest(double value, double step)
{
    return std::floor(value / step) * step;
}
