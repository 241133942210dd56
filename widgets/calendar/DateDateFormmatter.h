#pragma once

#include "platform/time/Calendar.h"
#include "platform/time/DateFormatter.h"
#include "platform/time/TimeZone.h"
#include "widgets/calendar/DateStyle.h"

namespace calendarwidget {

// The two formatters of the date texts, set up by a date style. They keep the user's current
// locale, calendar and zone; the calendar and zone recorded here are not applied to them.
class DateDateFormmatter {
public:
    DateDateFormmatter();

    platform::DateFormatter dateFormatterTop;
    platform::DateFormatter dateFormatterBottom;
    platform::Calendar calendar;
    platform::TimeZone timeZone;
    // Setting it alone changes nothing; applyDateStyle puts it into effect.
    DateStyle dateformat = DateStyle::dayname;

    void applyDateStyle();
};

} // namespace calendarwidget
