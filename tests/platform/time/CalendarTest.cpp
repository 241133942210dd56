/*
 * Checks calendar arithmetic against fixed moments. The utc helper builds each expected moment
 * from UTC wall-clock values, and gregorianIn gives a calendar in a named zone, so a test compares
 * what a zone's clock shows with a moment that does not depend on the machine's settings. The last
 * test instead sets the default locale and zone, and does so before it asks for the current
 * calendar.
 */
#include "platform/time/Calendar.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"

#include <gtest/gtest.h>

using platform::Calendar;
using platform::Date;
using platform::DateComponents;
using platform::TimeZone;

namespace {

Date utc(int year, int month, int day, int hour = 0, int minute = 0)
{
    Calendar calendar = Calendar::gregorian();
    calendar.setTimeZone(TimeZone::utc());
    DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    c.hour = hour;
    c.minute = minute;
    // The result is dereferenced directly, so the values passed in must form a date.
    return *calendar.dateFromComponents(c);
}

// The zone name must be one that TimeZone::named knows, since its result is dereferenced directly.
Calendar gregorianIn(const char* zone)
{
    Calendar calendar = Calendar::gregorian();
    calendar.setTimeZone(*TimeZone::named(QString::fromLatin1(zone)));
    return calendar;
}

} // namespace

TEST(PlatformCalendar, ComponentsFollowTheCalendarZone)
{
    const Date date = utc(2024, 3, 10, 23, 30); // a Sunday
    const Calendar tokyo = gregorianIn("Asia/Tokyo");
    // Tokyo is nine hours ahead, so 23:30 on Sunday the 10th is 08:30 on Monday the 11th there.
    // Weekdays count from Sunday as 1, which makes Monday 2.
    EXPECT_EQ(tokyo.component(platform::CalendarUnitDay, date), 11);
    EXPECT_EQ(tokyo.component(platform::CalendarUnitWeekday, date), 2);
    EXPECT_EQ(tokyo.component(platform::CalendarUnitHour, date), 8);
    EXPECT_EQ(tokyo.component(platform::CalendarUnitMonth, date), 3);
    EXPECT_EQ(tokyo.component(platform::CalendarUnitQuarter, date), 1);
    const DateComponents c
        = tokyo.components(platform::CalendarUnitYear | platform::CalendarUnitMinute, date);
    EXPECT_EQ(c.year, 2024);
    EXPECT_EQ(c.minute, 30);
    // Only the units asked for are filled in; the day was not among them.
    EXPECT_FALSE(c.day.has_value());
}

TEST(PlatformCalendar, LenientComponentsRollOver)
{
    Calendar calendar = gregorianIn("UTC");
    DateComponents c;
    c.year = 2023;
    c.month = 13;
    c.day = 32;
    // Month 13 of 2023 is January 2024, and its day 32 is 1 February.
    EXPECT_EQ(calendar.dateFromComponents(c), utc(2024, 2, 1));
    DateComponents withZone;
    withZone.year = 2024;
    withZone.month = 1;
    withZone.day = 1;
    withZone.timeZone = TimeZone::fixedOffset(3600);
    // A zone in the components wins over the calendar's own: midnight at one hour ahead of UTC is
    // 23:00 UTC the day before.
    EXPECT_EQ(calendar.dateFromComponents(withZone), utc(2023, 12, 31, 23));
}

TEST(PlatformCalendar, StartOfDayWhenMidnightIsSkipped)
{
    // São Paulo moved its clocks from 00:00 to 01:00 on 4 November 2018.
    const Calendar saoPaulo = gregorianIn("America/Sao_Paulo");
    const Date noon = utc(2018, 11, 4, 15); // 13:00 local (UTC-2)
    EXPECT_EQ(saoPaulo.startOfDay(noon), utc(2018, 11, 4, 3)); // 01:00 local, UTC-2
    const Calendar paris = gregorianIn("Europe/Paris");
    // Paris changes its clocks after midnight that day, so the day still starts at the winter
    // offset of one hour, although the moment passed in is already at two.
    EXPECT_EQ(paris.startOfDay(utc(2024, 3, 31, 12)), utc(2024, 3, 30, 23));
}

TEST(PlatformCalendar, AddingAndDifferences)
{
    const Calendar paris = gregorianIn("Europe/Paris");
    // A day across the spring change keeps the wall time: 23 hours later.
    const Date before = utc(2024, 3, 30, 11);
    // 11:00 UTC is noon in Paris. Noon the next day is at UTC+2, which is 10:00 UTC.
    EXPECT_EQ(paris.dateByAdding(platform::CalendarUnitDay, 1, before), utc(2024, 3, 31, 10));
    // February has no 31st, so the day is cut to the 29th and does not roll over into March.
    EXPECT_EQ(paris.dateByAdding(platform::CalendarUnitMonth, 1, utc(2024, 1, 31, 11)), utc(2024, 2, 29, 11));
    EXPECT_EQ(paris.difference(platform::CalendarUnitDay, utc(2024, 3, 1), utc(2024, 3, 31)), 30);
    EXPECT_EQ(paris.difference(platform::CalendarUnitDay, utc(2024, 3, 31), utc(2024, 3, 1)), -30);
    // Thirty days are four whole weeks and two days; the rest is dropped.
    EXPECT_EQ(paris.difference(platform::CalendarUnitWeekOfYear, utc(2024, 3, 1), utc(2024, 3, 31)), 4);
    // One day short of two months, so only one counts.
    EXPECT_EQ(paris.difference(platform::CalendarUnitMonth, utc(2024, 1, 15), utc(2024, 3, 14)), 1);
    EXPECT_EQ(paris.numberOfDaysInMonth(utc(2024, 2, 10)), 29);
    EXPECT_EQ(paris.numberOfDaysInMonth(utc(2023, 2, 10)), 28);
}

TEST(PlatformCalendar, WeekNumbersFollowFirstWeekdayAndMinimumDays)
{
    const Date jan3 = utc(2021, 1, 3, 12); // a Sunday
    Calendar calendar = Calendar::iso8601();
    calendar.setTimeZone(TimeZone::utc());
    // ISO weeks start on Monday and need four days in the new year. The week from 28 December has
    // only three in 2021, so it remains week 53 of 2020.
    EXPECT_EQ(calendar.component(platform::CalendarUnitWeekOfYear, jan3), 53);
    calendar.setFirstWeekday(1);
    calendar.setMinimumDaysInFirstWeek(1);
    // With Sunday first and one day enough, week 1 ends on Saturday 2 January and the 3rd opens
    // week 2.
    EXPECT_EQ(calendar.component(platform::CalendarUnitWeekOfYear, jan3), 2);
    EXPECT_EQ(calendar.firstWeekday(), 1);
    EXPECT_EQ(calendar.minimumDaysInFirstWeek(), 1);
}

TEST(PlatformCalendar, CopiesAreIndependent)
{
    Calendar a = gregorianIn("UTC");
    const int first = a.firstWeekday();
    Calendar b = a;
    b.setTimeZone(*TimeZone::named(QStringLiteral("Asia/Kolkata")));
    // Picks a value that differs from the original whatever the default is, so a shared state
    // would show up in the last check.
    b.setFirstWeekday(first == 2 ? 3 : 2);
    EXPECT_EQ(a.timeZone().identifier(), QStringLiteral("UTC"));
    EXPECT_EQ(b.timeZone().identifier(), QStringLiteral("Asia/Kolkata"));
    EXPECT_EQ(a.firstWeekday(), first);
}

TEST(PlatformCalendar, CurrentCalendarFollowsTheDefaultLocaleAndZone)
{
    platform::ScopedLocaleAndTimeZone scope(
        QStringLiteral("ja_JP@calendar=japanese"), QStringLiteral("Asia/Tokyo"));
    const Calendar calendar = Calendar::current();
    EXPECT_EQ(calendar.identifier(), QStringLiteral("japanese"));
    EXPECT_EQ(calendar.timeZone().identifier(), QStringLiteral("Asia/Tokyo"));
    // Reiwa 1 is 2019, so 2024 is year 6; the era's year is returned, not the Gregorian one.
    EXPECT_EQ(calendar.component(platform::CalendarUnitYear, utc(2024, 6, 1)), 6); // Reiwa 6
}
