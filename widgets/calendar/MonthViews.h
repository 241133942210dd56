#pragma once

#include "platform/time/Calendar.h"
#include "platform/widgetkit/WKView.h"
#include "widgets/calendar/CalendarDates.h"

#include <functional>
#include <optional>

namespace calendarwidget {

// The view of one day's cell; it is also asked for the cells that only keep their place.
using DayContent = std::function<platform::WKView(platform::Date)>;

// The four generic views of a month grid: seven columns starting on the user's first weekday,
// a title, a row of weekday initials and six week rows. They know nothing of how a day looks
// (the caller's content does) and show no week numbers. Every one reads the user's current
// calendar when its body is built.

// One month: the month in which the interval begins.
struct CalendarView {
    DateInterval interval;
    QString fontname;
    double fontsize = 12;
    bool isBold = false;
    std::optional<platform::ViewColor> weekenddayColor;
    bool showMonth = true;
    bool showWeekday = true;
    DayContent content;

    QList<platform::Date> monthStarts(const platform::Calendar& calendar) const;
    platform::WKView body() const;
};

struct MonthView {
    // The room between the rows of the month, where today's highlight reaches; see body().
    static constexpr double rowSpacing = 3;

    platform::Date month;
    QString fontname;
    double fontsize = 12;
    bool isBold = false;
    std::optional<platform::ViewColor> weekenddayColor;
    bool showMonth = true;
    bool showWeekday = true;
    DayContent content;

    // One date per week row: the month's first day, then each first weekday inside the month.
    QList<platform::Date> weekStarts(const platform::Calendar& calendar) const;
    // "MMMM", or "MMMM yyyy" for a January, in the user's locale.
    QString monthTitleText(const platform::Calendar& calendar) const;
    platform::WKView monthTitle(const platform::Calendar& calendar) const;
    platform::WKView body() const;
    platform::WKView body(const platform::Calendar& calendar) const;
};

// One week row; without a week, a filler row as tall as a day row that draws nothing.
struct WeekView {
    std::optional<platform::Date> week;
    DayContent content;

    QList<platform::Date> weekDates(const platform::Calendar& calendar) const;
    platform::WKView body(const platform::Calendar& calendar) const;
};

// The row of weekday initials above the grid, one per column.
struct WeekViewDay {
    platform::Date week;
    DayContent content;
    QString fontname;
    double fontsize = 12;
    bool isBold = false;
    std::optional<platform::ViewColor> weekenddayColor;

    QList<platform::Date> weekDates(const platform::Calendar& calendar) const;
    // The first user-perceived character of each date's abbreviated weekday name.
    QStringList initials(const platform::Calendar& calendar) const;
    platform::WKView body(const platform::Calendar& calendar) const;
};

} // namespace calendarwidget
