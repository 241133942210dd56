#include "widgets/calendar/CalendarDates.h"

namespace calendarwidget {

using platform::Calendar;
using platform::Date;

namespace {

// The start of the day after the one that starts at `dayStart`. Calendar addition keeps the wall
// time, so from a day that begins at 01:00 (its midnight skipped) it lands at 01:00; the start
// of that day is taken again to get the next day's real first moment.
std::optional<Date> nextDayStart(const Calendar& calendar, Date dayStart)
{
    const auto next = calendar.dateByAdding(platform::CalendarUnitDay, 1, dayStart);
    if (!next || *next <= dayStart)
        return std::nullopt;
    // Most days begin at midnight; only then is the answer already the day's start.
    const auto time = calendar.components(
        platform::CalendarUnitHour | platform::CalendarUnitMinute | platform::CalendarUnitSecond, *next);
    if (time.hour == 0 && time.minute == 0 && time.second == 0) {
        // A repeated midnight is taken at its first occurrence.
        const auto before = calendar.components(platform::CalendarUnitDay, *next - 3600);
        if (before.day != calendar.component(platform::CalendarUnitDay, *next))
            return *next;
    }
    return calendar.startOfDay(*next);
}

} // namespace

QList<Date> CalendarDates::matchingDates(
    const Calendar& calendar, const DateInterval& interval, const MatchingComponents& components)
{
    QList<Date> dates { interval.start };
    std::optional<Date> day = calendar.startOfDay(interval.start);
    // A month has at most a few dozen days; the bound only guards against a calendar that never
    // reaches the end.
    for (int guard = 0; day && guard < 400; ++guard) {
        if (*day > interval.start) {
            if (*day >= interval.end)
                break;
            const auto fields
                = calendar.components(platform::CalendarUnitDay | platform::CalendarUnitWeekday, *day);
            if ((!components.day || fields.day == components.day)
                && (!components.weekday || fields.weekday == components.weekday))
                dates.append(*day);
        }
        day = nextDayStart(calendar, *day);
    }
    return dates;
}

std::optional<DateInterval> CalendarDates::monthInterval(const Calendar& calendar, Date date)
{
    const auto fields = calendar.components(
        platform::CalendarUnitEra | platform::CalendarUnitYear | platform::CalendarUnitMonth, date);
    platform::DateComponents first;
    first.era = fields.era;
    first.year = fields.year;
    first.month = fields.month;
    first.day = 1;
    first.hour = 12; // a noon is never skipped; the day's start is taken from it
    const auto noon = calendar.dateFromComponents(first);
    if (!noon)
        return std::nullopt;
    const Date start = calendar.startOfDay(*noon);
    const auto nextNoon = calendar.dateByAdding(platform::CalendarUnitMonth, 1, *noon);
    if (!nextNoon || *nextNoon <= start)
        return std::nullopt;
    return DateInterval { start, calendar.startOfDay(*nextNoon) };
}

std::optional<DateInterval> CalendarDates::weekInterval(const Calendar& calendar, Date date)
{
    const Date dayStart = calendar.startOfDay(date);
    const int weekday = calendar.component(platform::CalendarUnitWeekday, dayStart);
    const int back = (weekday - calendar.firstWeekday() + 7) % 7;
    // From noon, so that stepping back over a clock change still lands inside the wanted day.
    const auto startNoon = calendar.dateByAdding(platform::CalendarUnitDay, -back, dayStart + 12 * 3600.0);
    if (!startNoon)
        return std::nullopt;
    const auto endNoon = calendar.dateByAdding(platform::CalendarUnitDay, 7, *startNoon);
    if (!endNoon)
        return std::nullopt;
    return DateInterval { calendar.startOfDay(*startNoon), calendar.startOfDay(*endNoon) };
}

Date CalendarDates::startOfMonthAdding(Date date, int n)
{
    return startOfMonthAdding(Calendar::current(), date, n);
}

Date CalendarDates::startOfMonthAdding(const Calendar& calendar, Date date, int n)
{
    const auto month = monthInterval(calendar, date);
    if (!month)
        return Date::now();
    const auto moved = calendar.dateByAdding(platform::CalendarUnitMonth, n, month->start);
    if (!moved)
        return Date::now();
    return *moved;
}

bool CalendarDates::isSameDay(const Calendar& calendar, Date a, Date b)
{
    const unsigned units = platform::CalendarUnitEra | platform::CalendarUnitYear
        | platform::CalendarUnitMonth | platform::CalendarUnitDay;
    const auto left = calendar.components(units, a);
    const auto right = calendar.components(units, b);
    return left.era == right.era && left.year == right.year && left.month == right.month
        && left.day == right.day;
}

} // namespace calendarwidget
