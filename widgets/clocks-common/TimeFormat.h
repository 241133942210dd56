#pragma once

#include <QList>

namespace clockwidgets {

// How a clock widget writes times; the same values as the configuration's time format.
enum class TimeFormat { unknown = 0, system = 1, twelvehours = 2, twelvehoursampm = 3, twentyfourhours = 4 };

struct TimeFormats {
    static QList<TimeFormat> allCases();
    // The current locale's preferred hour pattern ("j"): 24-hour, 12-hour with AM/PM, or 12-hour.
    static TimeFormat systemTimeFormat();
    // The same pattern as an hour cycle: 24-hour or 12-hour.
    static TimeFormat systemHourCycle();
};

} // namespace clockwidgets
