/*
 * Chooses the month to show and supplies the look of each day, leaving the layout to CalendarView.
 * body() reads the calendar and today once and captures them in the content function, which the
 * grid calls back for every cell; the overloads taking only a day read both afresh.
 */
#include "widgets/calendar/MiniCalendar.h"

#include "platform/time/Calendar.h"
#include "widgets/calendar/CalendarDates.h"
#include "widgets/calendar/GridText.h"
#include "widgets/calendar/MonthViews.h"

#include <algorithm>

namespace calendarwidget {

using platform::Date;
using platform::WKView;

Date MiniCalendar::shownMonthStart() const
{
    return CalendarDates::startOfMonthAdding(date, offset);
}

WKView MiniCalendar::body() const
{
    const platform::Calendar calendar = platform::Calendar::current();
    const Date shown = CalendarDates::startOfMonthAdding(calendar, date, offset);
    // The current calendar always has a month around a real date; should it not, the month of the
    // moment itself is shown rather than nothing.
    const auto month = CalendarDates::monthInterval(calendar, shown);
    const DateInterval interval = month ? *month : DateInterval { shown, shown + 1 };
    auto shared = std::make_shared<const platform::Calendar>(calendar);
    const DateInterval today = todayInterval(calendar);
    const MiniCalendar copy = *this;
    // Captures by value, so the content function does not depend on this object's lifetime; copies
    // of the function share one calendar.
    return CalendarView {
        interval, fontname, fontsize, isBold, weekenddayColor, showMonth, showWeekday,
        [copy, shared, today](Date day) { return copy.dayCell(*shared, today, day); }
    }.body();
}

DateInterval MiniCalendar::todayInterval(const platform::Calendar& calendar)
{
    const Date start = calendar.startOfDay(Date::now());
    // Steps from the middle of the day so that a clock change near midnight cannot lead to the
    // wrong date. On a 25-hour day, twelve hours after midnight may read 11:00; a day later is
    // 11:00 tomorrow, whose start is the end of today.
    const auto next = calendar.dateByAdding(platform::CalendarUnitDay, 1, start + 12 * 3600.0);
    return { start, next ? calendar.startOfDay(*next) : start + 86400.0 };
}

WKView MiniCalendar::dayCell(Date day) const
{
    const platform::Calendar calendar = platform::Calendar::current();
    return dayCell(calendar, todayInterval(calendar), day);
}

WKView MiniCalendar::todayMark(Date day) const
{
    return todayMark(todayInterval(platform::Calendar::current()), day);
}

WKView MiniCalendar::dayCell(const platform::Calendar& calendar, const DateInterval& today, Date day) const
{
    // The end is exclusive: the first moment of tomorrow is no longer today.
    const bool isToday = day >= today.start && day < today.end;
    // Plain digits whatever the locale's numbering system.
    const QString number = QString::number(calendar.component(platform::CalendarUnitDay, day));
    WKView text = GridText::make(
        number, { fontsize, isBold ? platform::FontWeight::Bold : platform::FontWeight::Regular });
    if (isToday)
        text = text.foregroundColor(currentDayColor);
    else if (weekenddayColor)
        text = text.foregroundColor(*weekenddayColor);
    // Ordered from back to front, so the number is drawn over the highlight.
    return WKView::zstack({ WKView::rectangle(platform::ViewColor::clear()), todayMark(today, day), text });
}

WKView MiniCalendar::todayMark(const DateInterval& today, Date day) const
{
    if (day < today.start || day >= today.end)
        return WKView::empty();
    const platform::ViewColor fill = higlightDayColor.value_or(platform::ViewColor::primaryLabel());
    // Two points narrower than the cell and ten taller, reaching into the rows above and below.
    return WKView::roundedRectangle(highlightRadius(), fill).padding({ -5, 1, -5, 1 });
}

double MiniCalendar::highlightRadius() const
{
    // At 12 points the radius is 4.8; the floor takes over below 2.5 points.
    return std::max(0.4 * fontsize, 1.0);
}

} // namespace calendarwidget
