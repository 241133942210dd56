#pragma once

#include "platform/core/Date.h"
#include "platform/time/Calendar.h"

#include <QList>
#include <optional>

namespace calendarwidget {

// A span of time from start (included) to end (excluded).
struct DateInterval {
    platform::Date start;
    platform::Date end;
    bool operator==(const DateInterval&) const = default;
};

// The fields a date must have to match; unset fields match any date. Every match of the widget is
// at 00:00:00, so the time of day is not among them: a day matches at its first moment.
struct MatchingComponents {
    std::optional<int> day; // of the month
    std::optional<int> weekday; // 1 Sunday ... 7 Saturday
};

// The month arithmetic of the calendar widget, always on the calendar it is given (the views pass
// the user's current one).
class CalendarDates {
public:
    // The interval's start, then every midnight strictly after it and before its end whose day
    // matches. A midnight that a clock change skips is the day's first valid moment; one that
    // occurs twice is its first occurrence.
    static QList<platform::Date> matchingDates(const platform::Calendar& calendar,
        const DateInterval& interval, const MatchingComponents& components);
    // The calendar month containing the date: its first day's start to the next month's first.
    static std::optional<DateInterval> monthInterval(const platform::Calendar& calendar, platform::Date date);
    // The week containing the date, beginning on the calendar's first weekday.
    static std::optional<DateInterval> weekInterval(const platform::Calendar& calendar, platform::Date date);
    // The start of the month containing the date, moved by n months (calendar addition, so the
    // year changes past December); now when the calendar gives no such date.
    static platform::Date startOfMonthAdding(platform::Date date, int n);
    static platform::Date startOfMonthAdding(const platform::Calendar& calendar, platform::Date date, int n);
    // Whether two dates fall on the same calendar day.
    static bool isSameDay(const platform::Calendar& calendar, platform::Date a, platform::Date b);
};

} // namespace calendarwidget
