#pragma once

#include "platform/core/Date.h"
#include "platform/time/Calendar.h"
#include "platform/time/DateComponents.h"
#include "platform/time/TimeZone.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <utility>

// The calendars the whole program computes with, and the calendar arithmetic other parts need:
// day starts, week numbers in the user's style, quarters from a configurable first month, day,
// week, month and quarter steps, indexes counted from a fixed origin, working-hours keys and the
// shift of dates between the system zone and the reference zone (the menu-bar clock's zone, or
// the system zone when there is none). Main thread only; the calendars are shared.
class QXDateCalendarTimeZone : public QObject {
    Q_OBJECT
public:
    using Date = platform::Date;
    using OptionalDate = std::optional<platform::Date>;

    static constexpr const char* forceUpdateCalendarNotice = "QXForceUpdateCalendar";

    static QXDateCalendarTimeZone& sharedInstance();

    // Calendars and zones.
    const platform::Calendar& calendar() const { return m_calendar; }
    const platform::Calendar& calendarForUTC() const { return m_calendarForUTC; }
    // The current calendar on the system zone, in which the calendar store hands out all-day
    // events and the desktop's calendar application reads a day.
    const platform::Calendar& systemCalendar() const { return m_systemCalendar; }
    const platform::TimeZone& currentTimeZone() const { return m_currentTimeZone; }
    const platform::TimeZone& currentReferenceTimeZone() const { return m_currentReferenceTimeZone; }
    QString locale() const; // the current locale's identifier, read afresh
    // Stores the zone (none: the system zone), rebuilds and posts the three update notices.
    void setCurrentReferenceTimeZone(const std::optional<platform::TimeZone>& zone);
    qint64 calendarStartingDay() const;
    static platform::TimeZone utcTimeZone();

    // The user's calendar options. The calendar settings model pushes them in when it loads and
    // whenever they change; the engine itself never reads the settings.
    static constexpr qint64 defaultMinimumDays = 4;
    void setCalendarStartWeekOn(qint64 weekday); // 0: the locale's
    void setCalendarYearlyQuarterStart(qint64 month) { m_calendarYearlyQuarterStart = month; }
    void setCalendarWeekStyleStandard(qint64 standard) { m_calendarWeekStyleStandard = standard; }
    void setCalendarWeekMinimumDays(qint64 days) { m_calendarWeekMinimumDays = days; }
    // A zone from a stored name: "GMT:<hours>" gives a fixed offset, anything else a database zone.
    static std::optional<platform::TimeZone> timezoneWithName(const QString& name);

    // Parts of a date in the current calendar; -1 for no date.
    qint64 dayForDate(OptionalDate date) const;
    qint64 monthForDate(OptionalDate date) const;
    qint64 yearForDate(OptionalDate date) const;
    qint64 weekDayForDate(OptionalDate date) const;
    qint64 quarterForDate(OptionalDate date) const;
    qint64 daysInMonthForDate(OptionalDate date) const;
    qint64 monthYearForDate(OptionalDate date) const; // month * 10000 + year

    // The same in a given calendar (a clock's own).
    qint64 dayForDateForCalendar(Date date, const platform::Calendar& calendar) const;
    qint64 monthForDateForCalendar(Date date, const platform::Calendar& calendar) const;
    qint64 yearForDateForCalendar(Date date, const platform::Calendar& calendar) const;
    qint64 weekDayForDateForCalendar(Date date, const platform::Calendar& calendar) const;
    qint64 quarterForDateForCalendar(Date date, const platform::Calendar& calendar) const;
    qint64 daysInMonthForDateForCalendar(Date date, const platform::Calendar& calendar) const;
    qint64 yearmonthdayForDateForCalendar(Date date, const platform::Calendar& calendar) const;
    platform::DateComponents timeComponentsForDateForCalendar(
        Date date, const platform::Calendar& calendar) const;
    // Era, year, month, day and weekday in the current calendar, with the current zone.
    platform::DateComponents componentsForDate(Date date) const;
    float floatFromDate(Date date) const; // hour + minute / 60

    // Week numbers.
    qint64 weekNumberForDate(Date date) const;
    qint64 weekNumberUSForDate(Date date) const;
    qint64 weekNumberISO8601ForDate(Date date) const;

    // Quarters.
    qint64 firstMonthInQuarter(qint64 quarter) const;
    qint64 firstMonthInQuarterForCalendar(qint64 quarter, const platform::Calendar& calendar) const;
    // The date moved into the last month of its configured quarter, so that a formatter counting
    // quarters from January prints the configured quarter.
    OptionalDate adjustedDateForQuarter(Date date) const;

    // Day boundaries and steps.
    OptionalDate roundDate(OptionalDate date) const;
    OptionalDate roundDateUTC(OptionalDate date) const;
    OptionalDate firstDayOfTheMonthForDate(Date date) const;
    OptionalDate firstDayDateOfTheMonthForDate(Date date) const;
    qint64 numberOfDaysToBeginningOfTheWeek(Date date) const;
    OptionalDate firstDayDateOfTheWeekForDate(Date date) const;
    // The calendar's addition; the quarter unit steps from the first day of the configured quarter.
    OptionalDate dateByAddingUnitValueToDateOptions(
        platform::CalendarUnit unit, qint64 value, Date date, unsigned options = 0) const;
    OptionalDate nextDay(Date date) const;
    OptionalDate previousDay(Date date) const;
    OptionalDate nextDaysForNumberOfDays(Date date, qint64 days) const;
    OptionalDate previousDayForNumberOfDays(Date date, qint64 days) const;
    // The day starts an event from `start` to `end` covers; none when either is missing.
    std::optional<QList<Date>> daysFromDateToDate(OptionalDate start, OptionalDate end) const;
    // The start, in `to`, of the calendar date that `date` falls on in `from`.
    static OptionalDate startOfSameDay(
        Date date, const platform::Calendar& from, const platform::Calendar& to);
    // An all-day event's start and end in the reference zone: the store hands it over from the
    // system zone's midnight of its first day to that of the day after its last, and its days are
    // those dates whatever the zone.
    std::optional<std::pair<Date, Date>> allDayEventBounds(Date start, Date end) const;

    // Counting, from day starts; -1 when either date is missing.
    qint64 numberOfDaysBetweenDateAAndDateB(OptionalDate a, OptionalDate b) const;
    qint64 numberOfWeeksBetweenDateAAndDateB(OptionalDate a, OptionalDate b) const;
    qint64 numberOfMontshBetweenDateAAndDateB(OptionalDate a, OptionalDate b) const;
    bool isDateToday(Date date) const;
    qint64 numberOfWeekFromRefForDate(OptionalDate date);
    qint64 numberOfMonthFromRefForDate(OptionalDate date);
    OptionalDate weekIntegerToWeekDate(qint64 weeks);
    OptionalDate monthIntegerToMonthDate(qint64 months);
    OptionalDate dateForNumberOfDaySince1970(qint64 days);

    // Reference-zone shifting with the zones' present offsets.
    Date dateToCurrentTimeZoneDate(Date date) const;
    Date adjustDateToCurrentTimeZoneDate(Date date) const { return dateToCurrentTimeZoneDate(date); }
    Date dateToSystemDate(Date date) const;
    Date dateToCurrentTimeZoneWithIntervalDate(double seconds) const;
    Date dateToSystemWithIntervalDate(double seconds) const;
    Date todayDate() const;
    double todayDateTimeInterval() const;
    double dateTimeIntervalForDate(Date date) const;

    // Working-hours keys, always written with "." ("9.0", "9.5", "17.0").
    static QString workingHoursKeyForComponents(const platform::DateComponents& components);
    Date workingHourKeyForInteger(float hours) const;

    static float daysToSeconds(float days) { return days * 24 * 60 * 60; }
    static float hoursToSeconds(float hours) { return hours * 60 * 60; }
    static float minutesToSeconds(float minutes) { return minutes * 60; }

    // The rebuild of the calendars, and the same followed by the update notices.
    void localeCalendarTimeZoneDidChange();
    void localFormatDidChanged();

private:
    QXDateCalendarTimeZone();
    Date refStartingDate();
    qint64 quarterStartSetting() const;
    double referenceShift() const;

    platform::TimeZone m_currentReferenceTimeZone;
    platform::TimeZone m_currentTimeZone;
    platform::Calendar m_calendar;
    platform::Calendar m_calendarForUTC;
    platform::Calendar m_systemCalendar;
    mutable platform::Calendar m_iso8601Calendar;
    std::optional<Date> m_refStartingDate;
    mutable std::optional<std::pair<double, double>> m_cachedDay; // [start, next start) of one day
    qint64 m_calendarStartWeekOn = 0;
    qint64 m_calendarYearlyQuarterStart = 0;
    qint64 m_calendarWeekStyleStandard = 1;
    qint64 m_calendarWeekMinimumDays = defaultMinimumDays;
};
