#pragma once

// The planned-time offset of the meeting planner. All zero means live time.
//   doubleTimeValue                  slider position, -100 (one day back) to 100 (one day ahead)
//   doubleRealTimeValue              signed minutes derived from the slider, rounded up to the step
//   doubleDateValue                  day shift in seconds, a multiple of 86400
//   doubleRealTimeScrubRightValue    length of the planned range in minutes, a multiple of the step
//   dateIncludingTimeScrubRightValue end of the planned range, seconds since 1970
struct MeetingPlannerOffset {
    static constexpr double stepMinutes = 15.0;
    static constexpr double shiftStepMinutes = 30.0;
    static constexpr double secondsPerDay = 86400.0;

    double doubleTimeValue = 0;
    double doubleRealTimeValue = 0;
    double doubleDateValue = 0;
    double doubleRealTimeScrubRightValue = 0;
    double dateIncludingTimeScrubRightValue = 0;

    // Unsigned minutes for a slider position with the given step: whole hours of the position
    // plus its remaining minutes rounded up to the step.
    static double incrementedRealTimeValue(double sliderPosition, double step);
    // floor(value / step) x step.
    static double roundWithnearest(double value, double step);

    bool isLiveTime() const
    {
        return doubleTimeValue == 0 && doubleRealTimeValue == 0 && doubleDateValue == 0
            && doubleRealTimeScrubRightValue == 0;
    }
};
