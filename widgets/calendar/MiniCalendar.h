#pragma once

#include "platform/core/Date.h"
#include "platform/time/Calendar.h"
#include "platform/widgetkit/WKView.h"
#include "widgets/calendar/CalendarDates.h"
#include "widgets/calendar/MiniCalendarCurrentDayStyle.h"

#include <optional>

namespace calendarwidget {

// The month calendar the widget draws: the month `offset` months from the month of `date`, with
// the day numbers of that month and a rounded highlight behind today (by the clock, not by date).
struct MiniCalendar {
    int offset = 0;
    QString fontname;
    double fontsize = 12;
    bool isBold = true;
    MiniCalendarCurrentDayStyle currenDaySelectionStyle = MiniCalendarCurrentDayStyle::circlefull;
    std::optional<platform::ViewColor> weekenddayColor;
    platform::ViewColor currentDayColor;
    std::optional<platform::ViewColor> higlightDayColor;
    bool showMonth = true;
    bool showWeekday = true;
    std::optional<QImage> image;
    platform::Date date;

    // The first moment of the month shown.
    platform::Date shownMonthStart() const;
    platform::WKView body() const;
    platform::WKView dayCell(platform::Date day) const;
    platform::WKView todayMark(platform::Date day) const;
    // The same, on a calendar and a today (from its first moment to the next day's) that a whole
    // grid shares: reading the current calendar and the clock for each of its cells would cost
    // more than drawing them.
    platform::WKView dayCell(
        const platform::Calendar& calendar, const DateInterval& today, platform::Date day) const;
    platform::WKView todayMark(const DateInterval& today, platform::Date day) const;
    // Today by the clock, in the calendar.
    static DateInterval todayInterval(const platform::Calendar& calendar);
    // The larger of 0.4 × fontsize and one point.
    double highlightRadius() const;
};

} // namespace calendarwidget
