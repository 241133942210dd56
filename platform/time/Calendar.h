#pragma once

#include "platform/core/Date.h"
#include "platform/time/DateComponents.h"
#include "platform/time/TimeZone.h"

#include <QString>
#include <memory>
#include <optional>

#include <unicode/uversion.h>
U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace platform {

// A calendar (current, Gregorian or ISO-8601) with its first weekday, minimum days in the first
// week and time zone. A value: copies are independent. Not for concurrent use: the ICU calendar
// inside keeps the last date it computed.
class Calendar {
public:
    // The calendar of the current locale (ICU's default locale) on the system zone.
    static Calendar current();
    static Calendar gregorian();
    static Calendar iso8601();

    Calendar(const Calendar& other);
    Calendar& operator=(const Calendar& other);
    Calendar(Calendar&&) noexcept;
    Calendar& operator=(Calendar&&) noexcept;
    ~Calendar();

    QString identifier() const; // "gregorian", "iso8601", "japanese", ...
    int firstWeekday() const; // 1 Sunday ... 7 Saturday
    void setFirstWeekday(int weekday);
    int minimumDaysInFirstWeek() const;
    void setMinimumDaysInFirstWeek(int days);
    TimeZone timeZone() const;
    void setTimeZone(const TimeZone& zone);

    // One field of the date (month 1 to 12; quarter computed from the month).
    int component(CalendarUnit unit, Date date) const;
    // The fields named by `units` (an OR of CalendarUnit values).
    DateComponents components(unsigned units, Date date) const;
    // The date of the given fields, read leniently (a 13th month is January of the next year);
    // unset fields take their first value (year 1970, month 1, day 1, hour 0 ...).
    std::optional<Date> dateFromComponents(const DateComponents& components) const;
    // The first moment of the day that contains the date, also on days whose midnight is skipped
    // by a clock change (then the first valid time after it).
    Date startOfDay(Date date) const;
    std::optional<Date> dateByAdding(CalendarUnit unit, int value, Date date) const;
    // Whole units from `from` to `to` (negative when `to` is earlier).
    int difference(CalendarUnit unit, Date from, Date to) const;
    int numberOfDaysInMonth(Date date) const;

    const icu::Calendar& icuCalendar() const { return *m_calendar; }

private:
    explicit Calendar(std::unique_ptr<icu::Calendar> calendar);
    int fieldOfSetTime(CalendarUnit unit) const;
    std::unique_ptr<icu::Calendar> m_calendar;
};

} // namespace platform
