/*
 * Answers calendar questions (parts of a date, week and quarter numbers, day bounds, counts and
 * steps) in a chosen reference zone with the user's week and quarter settings. The work rests on a
 * set of calendars that localeCalendarTimeZoneDidChange rebuilds together, plus a cached day and a
 * cached starting date that are valid for those calendars alone. A change of zone or locale goes
 * through localFormatDidChanged, which drops the caches, rebuilds and only then posts notices.
 * Most methods take real instants and let the calendar apply the zone; the shifting methods near
 * the end instead move the instant itself, and the two kinds must not be combined.
 */
#include "app/core/time/QXDateCalendarTimeZone.h"

#include "app/core/support/ZVNotices.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/time/Locale.h"

#include <cmath>

using platform::Calendar;
using platform::CalendarUnit;
using platform::Date;
using platform::DateComponents;
using platform::TimeZone;

namespace {

// Indexed by the months passed since the configured quarter year began, counted from 0, so index 0
// is the first month of quarter 1 whichever month that is.
constexpr int kQuarterOfMonthIndex[12] = { 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4 };

} // namespace

QXDateCalendarTimeZone& QXDateCalendarTimeZone::sharedInstance()
{
    // Never deleted, so the observer registered in the constructor, which captures this, cannot
    // outlive its object.
    static QXDateCalendarTimeZone* instance = new QXDateCalendarTimeZone(); // lives until the process ends
    return *instance;
}

// m_currentTimeZone is copied from m_currentReferenceTimeZone, so the class has to declare the
// reference zone first: members are initialised in order of declaration, not in the order written
// here.
QXDateCalendarTimeZone::QXDateCalendarTimeZone()
    : m_currentReferenceTimeZone(TimeZone::system())
    , m_currentTimeZone(m_currentReferenceTimeZone)
    , m_calendar(Calendar::current())
    , m_calendarForUTC(Calendar::gregorian())
    , m_systemCalendar(Calendar::current())
    , m_iso8601Calendar(Calendar::iso8601())
{
    // Gives the calendars their zones and week start; the values in the initialiser list carry
    // neither. No notices are posted during construction.
    localeCalendarTimeZoneDidChange();
    platform::NotificationCenter::defaultCenter().addObserver(this,
        QString::fromLatin1(ZVNotices::localeDidUpdate),
        [this](const platform::Notification&) { localFormatDidChanged(); });
}

QString QXDateCalendarTimeZone::locale() const
{
    return platform::Locale::currentIdentifier();
}

void QXDateCalendarTimeZone::setCurrentReferenceTimeZone(const std::optional<TimeZone>& zone)
{
    // Without a zone, the system zone as it is at this moment becomes the reference.
    m_currentReferenceTimeZone = zone ? *zone : TimeZone::system();
    // Runs even when the zone is the same as before, so each call rebuilds the calendars and posts
    // the notices.
    localFormatDidChanged();
}

// A value outside 1 to 7 is stored as it is and means that the locale decides, through
// calendarStartingDay. The ISO calendar is not touched here, because it takes up the setting at
// its next week number.
void QXDateCalendarTimeZone::setCalendarStartWeekOn(qint64 weekday)
{
    if (weekday == m_calendarStartWeekOn)
        return;
    m_calendarStartWeekOn = weekday;
    m_cachedDay.reset();
    m_calendar.setFirstWeekday(static_cast<int>(calendarStartingDay()));
}

// The result uses the numbering of the calendar's weekday part, so the two can be subtracted
// directly, as numberOfDaysToBeginningOfTheWeek does.
qint64 QXDateCalendarTimeZone::calendarStartingDay() const
{
    if (m_calendarStartWeekOn >= 1 && m_calendarStartWeekOn <= 7)
        return m_calendarStartWeekOn;
    return Calendar::current().firstWeekday();
}

TimeZone QXDateCalendarTimeZone::utcTimeZone()
{
    return TimeZone::utc();
}

// A name of the form "GMT:hours" becomes a fixed offset without clock changes; other names, plain
// "GMT" included, are looked up by name.
std::optional<TimeZone> QXDateCalendarTimeZone::timezoneWithName(const QString& name)
{
    if (name.size() >= 3 && name.startsWith(QStringLiteral("GMT"))) {
        const QStringList parts = name.split(u':');
        if (parts.size() >= 2) {
            // Stored as hours with a fraction ("GMT:5.5"), always with "." as decimal separator.
            const float hours = parts.at(1).toFloat();
            // "GMT:5.5" gives 5.5 * 3600 = 19800 seconds. Half and quarter hours are exact in a
            // float, so the cast to int loses nothing for them. Text that is no number reads as 0.
            return TimeZone::fixedOffset(static_cast<int>(hours * 60 * 60));
        }
    }
    return TimeZone::named(name);
}

// Builds the whole set anew from the current locale, the week-start setting and the reference
// zone. It posts nothing, so callers outside localFormatDidChanged have to tell observers
// themselves.
void QXDateCalendarTimeZone::localeCalendarTimeZoneDidChange()
{
    m_cachedDay.reset();
    m_calendar = Calendar::current();
    m_calendar.setFirstWeekday(static_cast<int>(calendarStartingDay()));
    m_calendarForUTC = Calendar::gregorian();
    m_iso8601Calendar = Calendar::iso8601();
    // Has to come before the setTimeZone calls below, which pass this zone on to the calendars.
    m_currentTimeZone = m_currentReferenceTimeZone;
    m_calendar.setTimeZone(m_currentTimeZone);
    // Copied once the week start is set, so the two calendars differ in their zone alone.
    // allDayEventBounds relies on this when it carries a date from one to the other.
    m_systemCalendar = m_calendar;
    m_systemCalendar.setTimeZone(TimeZone::system());
    m_iso8601Calendar.setTimeZone(m_currentTimeZone);
    m_calendarForUTC.setTimeZone(TimeZone::utc());
}

// Must not post localeDidUpdate: the constructor made this method the observer of that notice, and
// it would call itself again.
void QXDateCalendarTimeZone::localFormatDidChanged()
{
    // The starting date was computed in the old zone and calendar; kept, it would shift the week
    // and month indexes counted from it.
    m_refStartingDate.reset();
    localeCalendarTimeZoneDidChange();
    auto& center = platform::NotificationCenter::defaultCenter();
    // Posted after the rebuild, so an observer that asks this object for a date gets an answer in
    // the new zone.
    center.post(QString::fromLatin1(ZVNotices::formatterToUpdate));
    center.post(QString::fromLatin1(forceUpdateCalendarNotice));
    center.post(QString::fromLatin1(ZVNotices::forceUpdateWorldClockComplication));
}

// Parts of a date.

qint64 QXDateCalendarTimeZone::dayForDate(OptionalDate date) const
{
    // -1 marks a missing date in this group of methods, which lets callers pass an optional date
    // without testing it first.
    return date ? dayForDateForCalendar(*date, m_calendar) : -1;
}

qint64 QXDateCalendarTimeZone::monthForDate(OptionalDate date) const
{
    return date ? monthForDateForCalendar(*date, m_calendar) : -1;
}

qint64 QXDateCalendarTimeZone::yearForDate(OptionalDate date) const
{
    return date ? yearForDateForCalendar(*date, m_calendar) : -1;
}

qint64 QXDateCalendarTimeZone::weekDayForDate(OptionalDate date) const
{
    return date ? weekDayForDateForCalendar(*date, m_calendar) : -1;
}

qint64 QXDateCalendarTimeZone::quarterForDate(OptionalDate date) const
{
    return date ? quarterForDateForCalendar(*date, m_calendar) : -1;
}

qint64 QXDateCalendarTimeZone::daysInMonthForDate(OptionalDate date) const
{
    return date ? daysInMonthForDateForCalendar(*date, m_calendar) : -1;
}

qint64 QXDateCalendarTimeZone::monthYearForDate(OptionalDate date) const
{
    // March 2024 gives 32024. This identifies a month but does not sort by time: December 2023
    // gives 122023, more than the 12024 of January 2024.
    return date ? monthForDate(date) * 10000 + yearForDate(date) : -1;
}

qint64 QXDateCalendarTimeZone::dayForDateForCalendar(Date date, const Calendar& calendar) const
{
    return calendar.component(platform::CalendarUnitDay, date);
}

qint64 QXDateCalendarTimeZone::monthForDateForCalendar(Date date, const Calendar& calendar) const
{
    return calendar.component(platform::CalendarUnitMonth, date);
}

qint64 QXDateCalendarTimeZone::yearForDateForCalendar(Date date, const Calendar& calendar) const
{
    return calendar.component(platform::CalendarUnitYear, date);
}

qint64 QXDateCalendarTimeZone::weekDayForDateForCalendar(Date date, const Calendar& calendar) const
{
    return calendar.component(platform::CalendarUnitWeekday, date);
}

// Counts the months by which quarter 1 starts after January: 0 starts it in January, 3 in April.
qint64 QXDateCalendarTimeZone::quarterStartSetting() const
{
    return m_calendarYearlyQuarterStart;
}

qint64 QXDateCalendarTimeZone::quarterForDateForCalendar(Date date, const Calendar& calendar) const
{
    // With a setting of 3, April gives 4 - 3 - 1 = 0 and so quarter 1, while February gives -2,
    // wraps to 10 and falls in quarter 4.
    qint64 i = monthForDateForCalendar(date, calendar) - quarterStartSetting() - 1;
    if (i < 0)
        i += 12;
    if (i > 12)
        i -= 12;
    // 0 means no quarter. A calendar with a thirteenth month gets it for that month, since 13 - 0
    // - 1 = 12 lies past the table.
    return i >= 0 && i < 12 ? kQuarterOfMonthIndex[i] : 0;
}

qint64 QXDateCalendarTimeZone::daysInMonthForDateForCalendar(Date date, const Calendar& calendar) const
{
    return calendar.numberOfDaysInMonth(date);
}

qint64 QXDateCalendarTimeZone::yearmonthdayForDateForCalendar(Date date, const Calendar& calendar) const
{
    const DateComponents c = calendar.components(
        platform::CalendarUnitYear | platform::CalendarUnitMonth | platform::CalendarUnitDay, date);
    // 9 March 2024 becomes 20240309, so within one era the numbers sort as the days do. The year
    // is widened before the multiplication to keep the product from overflowing an int.
    return qint64(*c.year) * 10000 + *c.month * 100 + *c.day;
}

DateComponents QXDateCalendarTimeZone::timeComponentsForDateForCalendar(
    Date date, const Calendar& calendar) const
{
    return calendar.components(
        platform::CalendarUnitHour | platform::CalendarUnitMinute | platform::CalendarUnitSecond, date);
}

DateComponents QXDateCalendarTimeZone::componentsForDate(Date date) const
{
    DateComponents c = m_calendar.components(platform::CalendarUnitEra | platform::CalendarUnitYear
            | platform::CalendarUnitMonth | platform::CalendarUnitDay | platform::CalendarUnitWeekday,
        date);
    // Attached so the components describe the same day when they are turned back into a date by a
    // calendar set to another zone.
    c.timeZone = m_currentTimeZone;
    return c;
}

float QXDateCalendarTimeZone::floatFromDate(Date date) const
{
    const DateComponents c = timeComponentsForDateForCalendar(date, m_calendar);
    // 14:45:59 gives 14.75: seconds are left out, so the value changes once a minute.
    return static_cast<float>(*c.hour) + static_cast<float>(*c.minute) / 60.0f;
}

// Week numbers.

qint64 QXDateCalendarTimeZone::weekNumberForDate(Date date) const
{
    // 1 selects the US numbering; any other value selects the ISO one.
    return m_calendarWeekStyleStandard == 1 ? weekNumberUSForDate(date) : weekNumberISO8601ForDate(date);
}

qint64 QXDateCalendarTimeZone::weekNumberUSForDate(Date date) const
{
    // Uses the main calendar, so the week start set by the user counts here too.
    const int week = m_calendar.component(platform::CalendarUnitWeekOfYear, date);
    return week > 53 ? 1 : week;
}

qint64 QXDateCalendarTimeZone::weekNumberISO8601ForDate(Date date) const
{
    // The ISO numbering follows the user's week start and minimum days, as last pushed in.
    m_iso8601Calendar.setFirstWeekday(static_cast<int>(calendarStartingDay()));
    // Set again before each reading because a rebuild replaces this calendar with a fresh one that
    // does not have the user's values.
    m_iso8601Calendar.setMinimumDaysInFirstWeek(static_cast<int>(m_calendarWeekMinimumDays));
    return m_iso8601Calendar.component(platform::CalendarUnitWeekOfYear, date);
}

// Quarters.

qint64 QXDateCalendarTimeZone::firstMonthInQuarter(qint64 quarter) const
{
    // The inverse of quarterForDate. With a setting of 3, quarter 1 gives 3 + 3 - 2 = 4, and
    // quarter 4 gives 13, which wraps to 1.
    qint64 first = quarterStartSetting() + 3 * quarter - 2;
    if (first > 12)
        first -= 12;
    return first;
}

// The calendar makes no difference; the answer depends on the quarter and the setting alone.
qint64 QXDateCalendarTimeZone::firstMonthInQuarterForCalendar(qint64 quarter, const Calendar&) const
{
    return firstMonthInQuarter(quarter);
}

// Moves the date to a month whose ordinary January-based quarter has the number of the configured
// one, so a standard date formatter prints the right quarter.
QXDateCalendarTimeZone::OptionalDate QXDateCalendarTimeZone::adjustedDateForQuarter(Date date) const
{
    DateComponents c = m_calendar.components(platform::CalendarUnitEra | platform::CalendarUnitYear
            | platform::CalendarUnitHour | platform::CalendarUnitMinute | platform::CalendarUnitSecond,
        date);
    // The day becomes 1 before the month changes: the 31st moved into a 30-day month would
    // otherwise roll into the next month and print the next quarter.
    c.day = 1;
    // With a setting of 3, 20 May lies in quarter 1 and becomes 1 March, which a formatter prints
    // as the first quarter. The year stays that of the date.
    c.month = static_cast<int>(quarterForDate(date) * 3);
    return m_calendar.dateFromComponents(c);
}

// Day boundaries and steps.

QXDateCalendarTimeZone::OptionalDate QXDateCalendarTimeZone::roundDate(OptionalDate date) const
{
    if (!date)
        return std::nullopt;
    // The tick asks for the start of today every second: the day's bounds are kept and computed
    // again only when a date falls outside them, or the zone, locale or calendar changes.
    const double seconds = date->timeIntervalSince1970();
    // The upper bound is excluded, because the next midnight already belongs to the following day.
    if (m_cachedDay && seconds >= m_cachedDay->first && seconds < m_cachedDay->second)
        return Date(m_cachedDay->first);
    const OptionalDate start = m_calendar.startOfDay(*date);
    if (!start)
        return std::nullopt;
    // A day lasts 23 to 25 hours, so 26 hours after its start always lies in the next day.
    const OptionalDate next = m_calendar.startOfDay(Date(start->timeIntervalSince1970() + 26 * 3600));
    // Bounds that do not enclose the date are not stored; the start is returned all the same and
    // the next call computes afresh.
    if (next && next->timeIntervalSince1970() > seconds)
        m_cachedDay = std::make_pair(start->timeIntervalSince1970(), next->timeIntervalSince1970());
    return start;
}

QXDateCalendarTimeZone::OptionalDate QXDateCalendarTimeZone::roundDateUTC(OptionalDate date) const
{
    if (!date)
        return std::nullopt;
    // Bypasses the cache, whose bounds belong to the reference zone's day and not to the UTC day.
    return m_calendarForUTC.startOfDay(*date);
}

QXDateCalendarTimeZone::OptionalDate QXDateCalendarTimeZone::firstDayOfTheMonthForDate(Date date) const
{
    // The era goes along with the year because some calendars restart their year count with each
    // era; without it the date could land in another one.
    DateComponents c = m_calendar.components(
        platform::CalendarUnitEra | platform::CalendarUnitYear | platform::CalendarUnitMonth, date);
    c.day = 1;
    return m_calendar.dateFromComponents(c);
}

QXDateCalendarTimeZone::OptionalDate QXDateCalendarTimeZone::firstDayDateOfTheMonthForDate(Date date) const
{
    const OptionalDate start = roundDate(date);
    if (!start)
        return std::nullopt;
    DateComponents c = componentsForDate(*start);
    c.day = 1;
    // The weekday still belongs to the original day and would contradict day 1: 16 May 2024 is a
    // Thursday, 1 May a Wednesday.
    c.weekday.reset();
    return m_calendar.dateFromComponents(c);
}

qint64 QXDateCalendarTimeZone::numberOfDaysToBeginningOfTheWeek(Date date) const
{
    // For weekday 1 and a week starting on 2 the difference is -1, which becomes 6: the day is the
    // last of its week. The result always lies between 0 and 6 for weekdays 1 to 7.
    qint64 days = weekDayForDate(roundDate(date)) - calendarStartingDay();
    if (days < 0)
        days += 7;
    return days;
}

QXDateCalendarTimeZone::OptionalDate QXDateCalendarTimeZone::firstDayDateOfTheWeekForDate(Date date) const
{
    // The date is not rounded first, so this does not by itself give the start of the day.
    return previousDayForNumberOfDays(date, numberOfDaysToBeginningOfTheWeek(date));
}

// The last parameter is ignored. For quarters the result is the first day of a quarter, not the
// date moved by three months, and a value of 0 gives the start of the current quarter.
QXDateCalendarTimeZone::OptionalDate QXDateCalendarTimeZone::dateByAddingUnitValueToDateOptions(
    CalendarUnit unit, qint64 value, Date date, unsigned) const
{
    if (unit != platform::CalendarUnitQuarter)
        return m_calendar.dateByAdding(unit, static_cast<int>(value), date);
    // Quarter steps start from the first day of the configured quarter holding the date, which
    // began in the previous year when the quarter straddles the new year.
    const qint64 month = monthForDate(date);
    const qint64 firstMonth = firstMonthInQuarter(quarterForDate(date));
    DateComponents c = m_calendar.components(platform::CalendarUnitEra | platform::CalendarUnitYear, date);
    // With a setting of 1, January 2025 lies in quarter 4, whose first month is November. 11 is
    // greater than 1, so the quarter began on 1 November 2024, and one step on is 1 February 2025.
    if (firstMonth > month)
        c.year = *c.year - 1;
    c.month = static_cast<int>(firstMonth);
    c.day = 1;
    const OptionalDate start = m_calendar.dateFromComponents(c);
    if (!start)
        return std::nullopt;
    return m_calendar.dateByAdding(platform::CalendarUnitMonth, static_cast<int>(value * 3), *start);
}

QXDateCalendarTimeZone::OptionalDate QXDateCalendarTimeZone::nextDay(Date date) const
{
    return nextDaysForNumberOfDays(date, 1);
}

QXDateCalendarTimeZone::OptionalDate QXDateCalendarTimeZone::previousDay(Date date) const
{
    return previousDayForNumberOfDays(date, 1);
}

QXDateCalendarTimeZone::OptionalDate QXDateCalendarTimeZone::nextDaysForNumberOfDays(
    Date date, qint64 days) const
{
    return m_calendar.dateByAdding(platform::CalendarUnitDay, static_cast<int>(days), date);
}

QXDateCalendarTimeZone::OptionalDate QXDateCalendarTimeZone::previousDayForNumberOfDays(
    Date date, qint64 days) const
{
    return m_calendar.dateByAdding(platform::CalendarUnitDay, static_cast<int>(-days), date);
}

// Lists the start of each day the span touches. A span of no length at midnight gives an empty
// list, while a missing date gives no list at all.
std::optional<QList<Date>> QXDateCalendarTimeZone::daysFromDateToDate(
    OptionalDate start, OptionalDate end) const
{
    if (!start || !end)
        return std::nullopt;
    OptionalDate day = roundDate(*start + 1.0);
    // The second taken off keeps an end at midnight from adding a day: from 1 March 22:00 to 3
    // March 00:00 the list holds 1 and 2 March.
    const OptionalDate last = roundDate(*end - 1.0);
    if (!day || !last)
        return std::nullopt;
    QList<Date> days;
    const double lastSeconds = dateTimeIntervalForDate(*last);
    // Both sides carry the same shift to the reference zone, so it has no influence on the
    // comparison.
    while (day && dateTimeIntervalForDate(*day) <= lastSeconds) {
        days.append(*day);
        // Steps by calendar day and not by 86400 seconds, so days of 23 or 25 hours are neither
        // skipped nor listed twice.
        day = nextDay(*day);
    }
    return days;
}

// Carries the date on the calendar page, not the instant, from one zone to another: 10 June in one
// is the start of 10 June in the other. Both calendars have to count years and months alike, as
// the numbers are copied over.
QXDateCalendarTimeZone::OptionalDate QXDateCalendarTimeZone::startOfSameDay(
    Date date, const Calendar& from, const Calendar& to)
{
    DateComponents day = from.components(platform::CalendarUnitEra | platform::CalendarUnitYear
            | platform::CalendarUnitMonth | platform::CalendarUnitDay,
        date);
    // Noon lies inside the day wherever a zone's clock change skips or repeats an hour.
    day.hour = 12;
    const OptionalDate noon = to.dateFromComponents(day);
    if (!noon)
        return std::nullopt;
    return to.startOfDay(*noon);
}

// Places an all-day event, whose bounds are read in the system zone, on the same days in the
// reference zone. An event from 10 June 00:00 to 11 June 00:00 covers 10 June alone, and an end
// before the start is treated as no length.
std::optional<std::pair<Date, Date>> QXDateCalendarTimeZone::allDayEventBounds(Date start, Date end) const
{
    const OptionalDate first = startOfSameDay(start, m_systemCalendar, m_calendar);
    // A day's event of no length still lies on its day.
    const OptionalDate last = startOfSameDay(end > start ? end - 1.0 : start, m_systemCalendar, m_calendar);
    if (!first || !last)
        return std::nullopt;
    const OptionalDate after = nextDay(*last);
    if (!after)
        return std::nullopt;
    // The second date is the start of the day after the event, so it lies outside the event.
    return std::make_pair(*first, *after);
}

// Counting.

qint64 QXDateCalendarTimeZone::numberOfDaysBetweenDateAAndDateB(OptionalDate a, OptionalDate b) const
{
    if (!a || !b)
        return -1;
    // Rounding both dates first counts midnights passed and not full 24 hours: from 23:00 to 01:00
    // is one day.
    return m_calendar.difference(platform::CalendarUnitDay, *roundDate(a), *roundDate(b));
}

qint64 QXDateCalendarTimeZone::numberOfWeeksBetweenDateAAndDateB(OptionalDate a, OptionalDate b) const
{
    if (!a || !b)
        return -1;
    return m_calendar.difference(platform::CalendarUnitWeekOfYear, *roundDate(a), *roundDate(b));
}

qint64 QXDateCalendarTimeZone::numberOfMontshBetweenDateAAndDateB(OptionalDate a, OptionalDate b) const
{
    if (!a || !b)
        return -1;
    return m_calendar.difference(platform::CalendarUnitMonth, *roundDate(a), *roundDate(b));
}

bool QXDateCalendarTimeZone::isDateToday(Date date) const
{
    // Uses the real present instant and not todayDate, whose shift would apply the reference zone
    // a second time on top of the calendar's.
    return numberOfDaysBetweenDateAAndDateB(date, platform::Clock::current().now()) == 0;
}

// The zero point of the week and month indexes, computed on first use. In a zone behind UTC the
// instant 0 falls on 31 December 1969, which makes this 1 December 1969 and not 1 January 1970, so
// an index is valid only until the zone changes.
Date QXDateCalendarTimeZone::refStartingDate()
{
    if (!m_refStartingDate) {
        const Date dayStart = m_calendar.startOfDay(Date(0));
        m_refStartingDate = firstDayOfTheMonthForDate(dayStart).value_or(dayStart);
    }
    return *m_refStartingDate;
}

qint64 QXDateCalendarTimeZone::numberOfWeekFromRefForDate(OptionalDate date)
{
    return date ? numberOfWeeksBetweenDateAAndDateB(refStartingDate(), date) : -1;
}

qint64 QXDateCalendarTimeZone::numberOfMonthFromRefForDate(OptionalDate date)
{
    return date ? numberOfMontshBetweenDateAAndDateB(refStartingDate(), date) : -1;
}

// Whole weeks are added to the starting date, so the result falls on that date's weekday, which
// need not be the first day of the week.
QXDateCalendarTimeZone::OptionalDate QXDateCalendarTimeZone::weekIntegerToWeekDate(qint64 weeks)
{
    return m_calendar.dateByAdding(
        platform::CalendarUnitWeekOfYear, static_cast<int>(weeks), refStartingDate());
}

QXDateCalendarTimeZone::OptionalDate QXDateCalendarTimeZone::monthIntegerToMonthDate(qint64 months)
{
    // Turns an index from numberOfMonthFromRefForDate back into its month: counted from 1 January
    // 1970, 13 gives 1 February 1971.
    return m_calendar.dateByAdding(platform::CalendarUnitMonth, static_cast<int>(months), refStartingDate());
}

QXDateCalendarTimeZone::OptionalDate QXDateCalendarTimeZone::dateForNumberOfDaySince1970(qint64 days)
{
    return m_calendar.dateByAdding(platform::CalendarUnitDay, static_cast<int>(days), refStartingDate());
}

// Reference-zone shifting.

double QXDateCalendarTimeZone::referenceShift() const
{
    // With the reference zone at +9 hours and the system at +2, this is 32400 - 7200 = 25200
    // seconds, and 0 when both have the same offset.
    return m_currentTimeZone.secondsFromGMT() - TimeZone::system().secondsFromGMT();
}

// The result reads as the reference zone's wall clock when it is displayed in the system zone. It
// is no longer the real instant, so it should not go back into the methods that use m_calendar.
Date QXDateCalendarTimeZone::dateToCurrentTimeZoneDate(Date date) const
{
    return date + referenceShift();
}

// Undoes dateToCurrentTimeZoneDate as long as neither zone's offset has changed between the two
// calls.
Date QXDateCalendarTimeZone::dateToSystemDate(Date date) const
{
    return date - referenceShift();
}

Date QXDateCalendarTimeZone::dateToCurrentTimeZoneWithIntervalDate(double seconds) const
{
    return dateToCurrentTimeZoneDate(Date(seconds));
}

Date QXDateCalendarTimeZone::dateToSystemWithIntervalDate(double seconds) const
{
    return dateToSystemDate(Date(seconds));
}

Date QXDateCalendarTimeZone::todayDate() const
{
    return dateToCurrentTimeZoneDate(platform::Clock::current().now());
}

double QXDateCalendarTimeZone::todayDateTimeInterval() const
{
    return todayDate().timeIntervalSince1970();
}

double QXDateCalendarTimeZone::dateTimeIntervalForDate(Date date) const
{
    // Seconds of the shifted date, not the true time since 1970; comparing them with unshifted
    // seconds is off by the shift.
    return dateToCurrentTimeZoneDate(date).timeIntervalSince1970();
}

// Working-hours keys.

QString QXDateCalendarTimeZone::workingHoursKeyForComponents(const DateComponents& components)
{
    // Rounds down to the half hour: 9:29 gives "9.0" and 9:45 gives "9.5". Missing parts count as
    // 0, so empty components give "0.0".
    const double hour = components.hour.value_or(0) + (components.minute.value_or(0) >= 30 ? 0.5 : 0.0);
    return QString::number(hour, 'f', 1); // "." whatever the user's locale: these are stored keys
}

// Places a number of hours on 1 January 1970 in UTC, away from the user's zone and its clock
// changes: 9.5 becomes 09:30 UTC.
Date QXDateCalendarTimeZone::workingHourKeyForInteger(float hours) const
{
    const float whole = std::floor(hours);
    DateComponents c;
    c.year = 1970;
    c.month = 1;
    c.day = 1;
    c.hour = static_cast<int>(whole);
    c.minute = static_cast<int>(std::trunc((hours - whole) * 60.0f));
    c.second = 0;
    // Should the calendar make no date of the parts, the answer is midnight UTC of that same day.
    return m_calendarForUTC.dateFromComponents(c).value_or(Date(0));
}
