/*
 * Turns instants into calendar fields and back by driving one ICU calendar held in m_calendar.
 * Questions about an instant first set it on that shared calendar, even from const methods, and
 * then read or move it, so nothing may be assumed about the time an earlier call left there.
 * Building an instant from fields happens on a clone instead, which keeps cleared fields and
 * special options out of the shared calendar. Months count from 1 outside and from 0 inside ICU.
 */
#include "platform/time/Calendar.h"

#include "platform/time/IcuString.h"
#include "platform/time/SystemTimeZones.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>

namespace platform {

using namespace icuconv;

namespace {

// ICU has no field for quarters, so that unit gives nullopt and the callers work it out from
// months. A value that is not exactly one unit, such as two units ORed together, falls out of the
// switch to the same result.
std::optional<UCalendarDateFields> icuField(CalendarUnit unit)
{
    switch (unit) {
    case CalendarUnitEra:
        return UCAL_ERA;
    case CalendarUnitYear:
        return UCAL_YEAR;
    case CalendarUnitMonth:
        return UCAL_MONTH;
    case CalendarUnitDay:
        return UCAL_DATE;
    case CalendarUnitHour:
        return UCAL_HOUR_OF_DAY;
    case CalendarUnitMinute:
        return UCAL_MINUTE;
    case CalendarUnitSecond:
        return UCAL_SECOND;
    case CalendarUnitWeekday:
        return UCAL_DAY_OF_WEEK;
    case CalendarUnitWeekdayOrdinal:
        return UCAL_DAY_OF_WEEK_IN_MONTH;
    case CalendarUnitWeekOfMonth:
        return UCAL_WEEK_OF_MONTH;
    case CalendarUnitWeekOfYear:
        return UCAL_WEEK_OF_YEAR;
    case CalendarUnitYearForWeekOfYear:
        return UCAL_YEAR_WOY;
    case CalendarUnitQuarter:
        return std::nullopt;
    }
    return std::nullopt;
}

std::unique_ptr<icu::Calendar> makeCalendar(const icu::Locale& locale, bool gregorian)
{
    // createDefault() copies ICU's default zone, so that default has to be settled first. The copy
    // is then owned by the calendar it is passed to.
    SystemTimeZones::ensureDefaultZone();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar;
    if (gregorian)
        calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createDefault(), locale, status);
    else
        calendar.reset(icu::Calendar::createInstance(icu::TimeZone::createDefault(), locale, status));
    if (U_FAILURE(status) || !calendar) {
        // ICU calls do nothing when handed a status that already reports failure, so it is reset
        // before falling back to a Gregorian calendar in ICU's default zone and locale.
        status = U_ZERO_ERROR;
        calendar = std::make_unique<icu::GregorianCalendar>(status);
    }
    return calendar;
}

} // namespace

Calendar::Calendar(std::unique_ptr<icu::Calendar> calendar)
    : m_calendar(std::move(calendar))
{
}

Calendar Calendar::current()
{
    return Calendar(makeCalendar(icu::Locale::getDefault(), false));
}

Calendar Calendar::gregorian()
{
    return Calendar(makeCalendar(icu::Locale::getDefault(), true));
}

Calendar Calendar::iso8601()
{
    icu::Locale locale = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    locale.setKeywordValue("calendar", "iso8601", status);
    Calendar calendar(makeCalendar(locale, false));
    // ISO 8601 weeks start on Monday and the first week holds at least four days.
    calendar.setFirstWeekday(2);
    // January 1, 2021 was a Friday: its week has three days in 2021, fewer than four, so it counts
    // as week 53 of 2020.
    calendar.setMinimumDaysInFirstWeek(4);
    return calendar;
}

Calendar::Calendar(const Calendar& other)
    : m_calendar(other.m_calendar->clone())
{
}

Calendar& Calendar::operator=(const Calendar& other)
{
    if (this != &other)
        m_calendar.reset(other.m_calendar->clone());
    return *this;
}

// A move leaves the source with a null calendar. After that it may be assigned to or destroyed,
// but not queried or copied, since the pointer is dereferenced unchecked.
Calendar::Calendar(Calendar&&) noexcept = default;
Calendar& Calendar::operator=(Calendar&&) noexcept = default;
Calendar::~Calendar() = default;

QString Calendar::identifier() const
{
    return QString::fromUtf8(m_calendar->getType());
}

int Calendar::firstWeekday() const
{
    return m_calendar->getFirstDayOfWeek();
}

void Calendar::setFirstWeekday(int weekday)
{
    if (weekday >= 1 && weekday <= 7)
        m_calendar->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(weekday));
}

int Calendar::minimumDaysInFirstWeek() const
{
    return m_calendar->getMinimalDaysInFirstWeek();
}

void Calendar::setMinimumDaysInFirstWeek(int days)
{
    if (days >= 1 && days <= 7)
        m_calendar->setMinimalDaysInFirstWeek(static_cast<uint8_t>(days));
}

TimeZone Calendar::timeZone() const
{
    return TimeZone::fromIcuZone(m_calendar->getTimeZone());
}

void Calendar::setTimeZone(const TimeZone& zone)
{
    m_calendar->setTimeZone(zone.icuZone());
}

int Calendar::component(CalendarUnit unit, Date date) const
{
    UErrorCode status = U_ZERO_ERROR;
    m_calendar->setTime(toUDate(date.secondsSince1970), status);
    return U_SUCCESS(status) ? fieldOfSetTime(unit) : 0;
}

// Reads a field of the instant already set on m_calendar, so the caller must have called setTime
// first. ICU's September is 8, which gives month 9 and quarter 8 / 3 + 1 = 3.
int Calendar::fieldOfSetTime(CalendarUnit unit) const
{
    UErrorCode status = U_ZERO_ERROR;
    if (unit == CalendarUnitQuarter)
        return m_calendar->get(UCAL_MONTH, status) / 3 + 1;
    const auto field = icuField(unit);
    if (!field)
        return 0;
    const int value = m_calendar->get(*field, status);
    if (U_FAILURE(status))
        return 0;
    return *field == UCAL_MONTH ? value + 1 : value;
}

DateComponents Calendar::components(unsigned units, Date date) const
{
    DateComponents result;
    UErrorCode status = U_ZERO_ERROR;
    m_calendar->setTime(toUDate(date.secondsSince1970), status);
    if (U_FAILURE(status))
        return result;
    // One setTime for all fields: ICU computes every field once and then only reads them.
    const auto take = [&](CalendarUnit unit, std::optional<int>& slot) {
        // A field that was not asked for stays unset, while one that ICU fails to compute is set
        // to 0. Weekday ordinal and week of month have no slot here, so their bits are ignored.
        if (units & unit)
            slot = fieldOfSetTime(unit);
    };
    take(CalendarUnitEra, result.era);
    take(CalendarUnitYear, result.year);
    take(CalendarUnitMonth, result.month);
    take(CalendarUnitDay, result.day);
    take(CalendarUnitHour, result.hour);
    take(CalendarUnitMinute, result.minute);
    take(CalendarUnitSecond, result.second);
    take(CalendarUnitWeekday, result.weekday);
    take(CalendarUnitWeekOfYear, result.weekOfYear);
    take(CalendarUnitYearForWeekOfYear, result.yearForWeekOfYear);
    take(CalendarUnitQuarter, result.quarter);
    return result;
}

std::optional<Date> Calendar::dateFromComponents(const DateComponents& c) const
{
    std::unique_ptr<icu::Calendar> work(m_calendar->clone());
    if (c.timeZone)
        work->setTimeZone(c.timeZone->icuZone());
    // Drops the fields copied with the clone; otherwise the parts missing from c would be filled
    // from whatever instant the shared calendar last held.
    work->clear();
    work->setLenient(true);
    if (c.era)
        work->set(UCAL_ERA, *c.era);
    if (c.year)
        work->set(UCAL_YEAR, *c.year);
    // Month 13 becomes ICU month 12, which lenient reading rolls over into January of the next
    // year.
    if (c.month)
        work->set(UCAL_MONTH, *c.month - 1);
    if (c.day)
        work->set(UCAL_DATE, *c.day);
    work->set(UCAL_HOUR_OF_DAY, c.hour.value_or(0));
    work->set(UCAL_MINUTE, c.minute.value_or(0));
    work->set(UCAL_SECOND, c.second.value_or(0));
    UErrorCode status = U_ZERO_ERROR;
    const UDate when = work->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return Date(fromUDate(when));
}

Date Calendar::startOfDay(Date date) const
{
    UErrorCode status = U_ZERO_ERROR;
    m_calendar->setTime(toUDate(date.secondsSince1970), status);
    // The era is carried along with the year because years restart with each era in calendars such
    // as the Japanese one. A failure in any of these calls stays in status, so the check at the
    // end covers them.
    const int era = m_calendar->get(UCAL_ERA, status);
    const int year = m_calendar->get(UCAL_YEAR, status);
    const int month = m_calendar->get(UCAL_MONTH, status);
    const int day = m_calendar->get(UCAL_DATE, status);
    std::unique_ptr<icu::Calendar> work(m_calendar->clone());
    work->clear();
    // A midnight skipped by a clock change starts the day at the first valid time after it; a
    // repeated midnight starts it at its first occurrence.
    work->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    work->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    work->set(UCAL_ERA, era);
    work->set(UCAL_YEAR, year);
    work->set(UCAL_MONTH, month);
    work->set(UCAL_DATE, day);
    work->set(UCAL_HOUR_OF_DAY, 0);
    const UDate start = work->getTime(status);
    return U_SUCCESS(status) ? Date(fromUDate(start)) : date;
}

std::optional<Date> Calendar::dateByAdding(CalendarUnit unit, int value, Date date) const
{
    UErrorCode status = U_ZERO_ERROR;
    m_calendar->setTime(toUDate(date.secondsSince1970), status);
    // A quarter is added as three months, and a weekday as one day. ICU pins the day when the
    // target month is shorter: January 31 plus one month is the last day of February.
    if (unit == CalendarUnitQuarter)
        m_calendar->add(UCAL_MONTH, value * 3, status);
    else if (unit == CalendarUnitWeekday)
        m_calendar->add(UCAL_DATE, value, status);
    else if (const auto field = icuField(unit))
        m_calendar->add(*field, value, status);
    else
        return std::nullopt;
    const UDate result = m_calendar->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return Date(fromUDate(result));
}

int Calendar::difference(CalendarUnit unit, Date from, Date to) const
{
    std::optional<UCalendarDateFields> field = icuField(unit);
    int scale = 1;
    if (unit == CalendarUnitQuarter) {
        field = UCAL_MONTH;
        scale = 3;
    } else if (unit == CalendarUnitWeekday) {
        field = UCAL_DATE;
    }
    if (!field)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    m_calendar->setTime(toUDate(from.secondsSince1970), status);
    // fieldDifference also moves the calendar towards the end date, which is harmless because the
    // other queries set their own time first. Division drops the remainder towards zero: 7 months
    // are 2 quarters, and -7 months are -2.
    const int value = m_calendar->fieldDifference(toUDate(to.secondsSince1970), *field, status);
    return U_SUCCESS(status) ? value / scale : 0;
}

int Calendar::numberOfDaysInMonth(Date date) const
{
    UErrorCode status = U_ZERO_ERROR;
    m_calendar->setTime(toUDate(date.secondsSince1970), status);
    const int days = m_calendar->getActualMaximum(UCAL_DATE, status);
    return U_SUCCESS(status) ? days : 0;
}

} // namespace platform
