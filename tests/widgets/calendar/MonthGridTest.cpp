/*
 * Checks the calendar arithmetic behind the month grid: which rows a month has, which days a row
 * holds, where months and weeks begin, and what the title and the weekday initials say. Each test
 * puts a locale and a time zone in force first and fetches Calendar::current() or builds dates
 * only afterwards, because local() and ymd() both work in the zone of that moment. The views are
 * asked directly for their dates and texts and are not drawn. Expected moments are written as
 * wall-clock text, so an hour gained or lost at a clock change shows up.
 */
#include "platform/core/Clock.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "widgets/calendar/CalendarDates.h"
#include "widgets/calendar/MiniCalendar.h"
#include "widgets/calendar/MonthViews.h"

#include <gtest/gtest.h>

using namespace calendarwidget;
using platform::Calendar;
using platform::Date;

namespace {

// A wall-clock moment in the current zone.
Date local(int year, int month, int day, int hour = 12, int minute = 0)
{
    platform::DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    c.hour = hour;
    c.minute = minute;
    // The result is dereferenced without a check, so callers have to pass fields the calendar can
    // turn into a moment.
    return *Calendar::current().dateFromComponents(c);
}

// The text includes hour and minute so that a day starting at 01:00 can be told from one starting
// at midnight. The zone in force must be the one the date was built in, or the same moment reads
// differently.
QString ymd(Date date)
{
    const auto c = Calendar::current().components(platform::CalendarUnitYear | platform::CalendarUnitMonth
            | platform::CalendarUnitDay | platform::CalendarUnitHour | platform::CalendarUnitMinute,
        date);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d", *c.year, *c.month, *c.day, *c.hour, *c.minute);
}

} // namespace

// Rows of a month: the first day, then every first weekday inside it. Months picked for each row
// count with Monday first (en_GB) and Sunday first (en_US).
TEST(MonthGrid, WeekRowsFollowTheFirstWeekday)
{
    struct Case {
        const char* locale;
        int year, month;
        int rows;
        const char* firstRowDays; // the day numbers of the first row, blanks as "-"
    };
    // March 2026 shows what the first weekday does. With Monday first, Sunday the 1st ends its row
    // and rows start on 1, 2, 9, 16, 23 and 30, six in all. With Sunday first they start on 1, 8,
    // 15, 22 and 29, five in all.
    const Case cases[] = {
        { "en_GB", 2027, 2, 4, "1 2 3 4 5 6 7" }, // February 2027 starts on a Monday
        { "en_US", 2026, 2, 4, "1 2 3 4 5 6 7" }, // February 2026 starts on a Sunday
        { "en_GB", 2026, 3, 6, "- - - - - - 1" }, // March 2026: Sunday 1st, Tuesday 31st
        { "en_US", 2026, 3, 5, "1 2 3 4 5 6 7" },
        { "en_US", 2026, 8, 6, "- - - - - - 1" }, // August 2026: Saturday 1st, Monday 31st
        { "en_GB", 2026, 8, 6, "- - - - - 1 2" },
        { "de_DE", 2026, 6, 5, "1 2 3 4 5 6 7" }, // June 2026 starts on a Monday
        { "en_US", 2026, 6, 5, "- 1 2 3 4 5 6" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.year) + "-" + std::to_string(c.month));
        const platform::ScopedLocaleAndTimeZone scope(c.locale, "Europe/Berlin");
        const Calendar calendar = Calendar::current();
        // The view gets the 17th, not the 1st, so weekStarts() has to find the beginning of the
        // month by itself.
        const MonthView month { local(c.year, c.month, 17), {}, 12, true, {}, true, true, {} };
        const QList<Date> starts = month.weekStarts(calendar);
        ASSERT_EQ(starts.size(), c.rows);
        EXPECT_EQ(ymd(starts.first()), QString::asprintf("%04d-%02d-01 00:00", c.year, c.month));
        // Index 0 is left out because the 1st may fall on any weekday.
        for (qsizetype i = 1; i < starts.size(); ++i)
            EXPECT_EQ(calendar.component(platform::CalendarUnitWeekday, starts[i]), calendar.firstWeekday());
        // A start in the middle of a week still yields the whole week around it. For March 2026 in
        // en_GB, Sunday the 1st gives 23 February to 1 March, and the six February days become "-"
        // below.
        const QList<Date> firstRow = WeekView { starts.first(), {} }.weekDates(calendar);
        ASSERT_EQ(firstRow.size(), 7);
        QStringList days;
        for (const Date& d : firstRow)
            days.append(calendar.component(platform::CalendarUnitMonth, d) == c.month
                    ? QString::number(calendar.component(platform::CalendarUnitDay, d))
                    : QStringLiteral("-"));
        EXPECT_EQ(days.join(' '), QString::fromLatin1(c.firstRowDays));
        // The initials above the grid show the same seven days as the first row.
        const WeekViewDay initials { starts.first(), {}, {}, 12, true, {} };
        EXPECT_EQ(initials.weekDates(calendar), firstRow);
    }
}

TEST(MonthGrid, InitialsStartWithTheUsersFirstWeekday)
{
    const Date march17 = Date(1773748800); // 2026-03-17 12:00 UTC
    {
        const platform::ScopedLocaleAndTimeZone scope("en_US", "America/New_York");
        const Calendar calendar = Calendar::current();
        // The date is a Tuesday, but the row must cover the week around it; seven days counted
        // from the date itself would read TWTFSSM.
        const WeekViewDay row { march17, {}, {}, 12, true, {} };
        EXPECT_EQ(row.initials(calendar).join(""), "SMTWTFS");
    }
    {
        const platform::ScopedLocaleAndTimeZone scope("de_DE", "Europe/Berlin");
        const Calendar calendar = Calendar::current();
        const WeekViewDay row { march17, {}, {}, 12, true, {} };
        // Montag to Sonntag give MDMDFSS, so the same Tuesday now yields a row that begins on
        // Monday.
        EXPECT_EQ(row.initials(calendar).join(""), "MDMDFSS");
    }
}

// Midnights across clock changes that happen at midnight: the skipped midnight's day starts at
// 01:00, and no day is listed twice or lost.
TEST(MonthGrid, MatchingDatesAcrossMidnightClockChanges)
{
    struct Case {
        const char* zone;
        int year, month;
        int changeDay;
        const char* changeDayStart;
    };
    // Where the day starts at 01:00, the clock jumps from midnight to one o'clock and the day has
    // 23 hours. In the other rows 23:00 comes twice on the day before, and the change day itself
    // has an ordinary midnight.
    const Case cases[] = {
        { "America/Santiago", 2026, 9, 6, "2026-09-06 01:00" }, // midnight skipped
        { "America/Santiago", 2026, 4, 5, "2026-04-05 00:00" }, // 23:00 of the 4th repeated
        { "Asia/Beirut", 2026, 3, 29, "2026-03-29 01:00" },
        { "Asia/Beirut", 2026, 10, 25, "2026-10-25 00:00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone + std::string(" ") + std::to_string(c.month));
        const platform::ScopedLocaleAndTimeZone scope("en_US", c.zone);
        const Calendar calendar = Calendar::current();
        const auto month = CalendarDates::monthInterval(calendar, local(c.year, c.month, 15));
        ASSERT_TRUE(month);
        // With the empty third argument the list holds one date per day, at the day's first
        // moment. Steps of 86400 seconds would drift: from 01:00 on 6 September in Santiago they
        // lead to 01:00 on the 7th, not to midnight.
        const QList<Date> days = CalendarDates::matchingDates(calendar, *month, {});
        // An equal count also means that no day of the next month is listed, and it keeps the
        // index by changeDay below in range.
        ASSERT_EQ(days.size(), calendar.numberOfDaysInMonth(month->start));
        for (qsizetype i = 0; i < days.size(); ++i)
            EXPECT_EQ(calendar.component(platform::CalendarUnitDay, days[i]), i + 1);
        EXPECT_EQ(ymd(days[c.changeDay - 1]), QString::fromLatin1(c.changeDayStart));
        // The week holding the change still has its seven days.
        const auto week = CalendarDates::weekInterval(calendar, days[c.changeDay - 1]);
        ASSERT_TRUE(week);
        // Each change day is a Sunday and so opens its week here. The week of 6 September in
        // Santiago starts at 01:00 and lasts 167 hours, in which whole days of 24 hours would fit
        // only six times.
        EXPECT_EQ(CalendarDates::matchingDates(calendar, *week, {}).size(), 7);
    }
}

TEST(MonthGrid, StartOfMonthMovesByCalendarMonths)
{
    const platform::ScopedLocaleAndTimeZone scope("en_US", "Europe/Paris");
    struct Case {
        int year, month, day, hour;
        int n;
        const char* expected;
    };
    // The day and the hour are dropped even for n = 0. One month on from 31 January must be
    // February, not an overflow into March, and two months back from the very first moment of
    // February 2026 must be December 2025, not a month earlier.
    const Case cases[] = {
        { 2026, 1, 31, 10, 1, "2026-02-01 00:00" },
        { 2026, 1, 31, 10, -1, "2025-12-01 00:00" },
        { 2026, 1, 31, 10, 0, "2026-01-01 00:00" },
        { 2026, 3, 17, 9, 12, "2027-03-01 00:00" },
        { 2026, 3, 17, 9, -12, "2025-03-01 00:00" },
        { 2026, 11, 2, 9, 2, "2027-01-01 00:00" },
        { 2026, 2, 1, 0, -2, "2025-12-01 00:00" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ymd(CalendarDates::startOfMonthAdding(local(c.year, c.month, c.day, c.hour), c.n)),
            QString::fromLatin1(c.expected))
            << c.year << "-" << c.month << " " << c.n;
}

TEST(MonthGrid, CalendarViewShowsTheMonthItsIntervalBeginsIn)
{
    const platform::ScopedLocaleAndTimeZone scope("en_US", "Europe/Paris");
    const Calendar calendar = Calendar::current();
    // The end of the interval is the first moment of July, and July is not shown: the starts are
    // March, April, May and June.
    const CalendarView view { { local(2026, 3, 1, 0), local(2026, 7, 1, 0) }, {}, 12, true, {}, true, true,
        {} };
    const QList<Date> starts = view.monthStarts(calendar);
    ASSERT_EQ(starts.size(), 4);
    EXPECT_EQ(ymd(starts.first()), "2026-03-01 00:00");
    EXPECT_EQ(ymd(starts.last()), "2026-06-01 00:00");
}

TEST(MonthGrid, TitleNamesTheYearOnlyInJanuary)
{
    struct Case {
        const char* locale;
        int year, month;
        const char* title;
    };
    const Case cases[] = {
        { "en_US", 2025, 1, "January 2025" },
        { "en_US", 2026, 3, "March" },
        { "de_DE", 2027, 1, "Januar 2027" },
        { "fr_FR", 2026, 12, "décembre" },
        // The format-context name, as the pattern is written: the genitive in Russian.
        { "ru_RU", 2026, 3, "марта" },
    };
    for (const Case& c : cases) {
        const platform::ScopedLocaleAndTimeZone scope(c.locale, "Europe/Paris");
        const Calendar calendar = Calendar::current();
        // The date is midnight on the 1st in Paris, which is still the last day of the month
        // before in UTC, so a title formatted in the wrong zone would name the wrong month.
        const MonthView month { local(c.year, c.month, 1, 0), {}, 12, true, {}, true, true, {} };
        EXPECT_EQ(month.monthTitleText(calendar), QString::fromUtf8(c.title)) << c.locale;
    }
}

// Offsets move the month across year ends; today is marked only where the clock says.
TEST(MiniCalendarMonth, OffsetAcrossYearEndsAndTodayFromTheClock)
{
    const platform::ScopedLocaleAndTimeZone scope("en_US", "Europe/Paris");
    // The clock stands in December 2026 so that an offset counted from the present instead of from
    // calendar.date is noticed: January 2026 with -1 would then give November 2026, not December
    // 2025.
    const platform::ScopedFakeClock clock(local(2026, 12, 20, 15));
    struct Case {
        int year, month;
        int offset;
        const char* shown;
    };
    // Thirteen months from December 2026 cross two year ends and reach January 2028.
    const Case cases[] = {
        { 2026, 12, 1, "2027-01-01 00:00" },
        { 2026, 12, 13, "2028-01-01 00:00" },
        { 2026, 1, -1, "2025-12-01 00:00" },
        { 2026, 3, -12, "2025-03-01 00:00" },
        { 2026, 3, 12, "2027-03-01 00:00" },
    };
    for (const Case& c : cases) {
        MiniCalendar calendar;
        calendar.offset = c.offset;
        calendar.date = local(c.year, c.month, 17);
        EXPECT_EQ(ymd(calendar.shownMonthStart()), QString::fromLatin1(c.shown));
    }
    MiniCalendar calendar;
    calendar.currentDayColor = QColor(Qt::white);
    // The whole date decides, not the time of day: midnight of the 20th is marked while the clock
    // says 15:00, but neither the next day nor the same day a year earlier is.
    EXPECT_FALSE(calendar.todayMark(local(2026, 12, 20, 0)).isEmpty());
    EXPECT_TRUE(calendar.todayMark(local(2026, 12, 21, 0)).isEmpty());
    EXPECT_TRUE(calendar.todayMark(local(2025, 12, 20, 0)).isEmpty());
    // Both results agree with 0.4 times the font size and a lower bound of 1: size 2 would give
    // 0.8 and is raised to 1, size 12 gives 4.8.
    calendar.fontsize = 2;
    EXPECT_EQ(calendar.highlightRadius(), 1.0);
    calendar.fontsize = 12;
    EXPECT_DOUBLE_EQ(calendar.highlightRadius(), 4.8);
}
