#pragma once

#include "platform/time/TimeZone.h"

#include <optional>

namespace platform {

// Calendar units, with the platform's numeric values so that stored unit numbers keep their meaning.
enum CalendarUnit : unsigned {
    CalendarUnitEra = 1u << 1,
    CalendarUnitYear = 1u << 2,
    CalendarUnitMonth = 1u << 3,
    CalendarUnitDay = 1u << 4,
    CalendarUnitHour = 1u << 5,
    CalendarUnitMinute = 1u << 6,
    CalendarUnitSecond = 1u << 7,
    CalendarUnitWeekday = 1u << 9,
    CalendarUnitWeekdayOrdinal = 1u << 10,
    CalendarUnitQuarter = 1u << 11,
    CalendarUnitWeekOfMonth = 1u << 12,
    CalendarUnitWeekOfYear = 1u << 13,
    CalendarUnitYearForWeekOfYear = 1u << 14,
};

// The fields of a date in some calendar; an unset field is std::nullopt. Months run 1 to 12 and
// weekdays 1 (Sunday) to 7 (Saturday), as everywhere in the program.
struct DateComponents {
    std::optional<int> era;
    std::optional<int> year;
    std::optional<int> month;
    std::optional<int> day;
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;
    std::optional<int> weekday;
    std::optional<int> weekOfYear;
    std::optional<int> yearForWeekOfYear;
    std::optional<int> quarter;
    // When set, dates made from these components are read in this zone instead of the calendar's.
    std::optional<TimeZone> timeZone;
};

} // namespace platform
