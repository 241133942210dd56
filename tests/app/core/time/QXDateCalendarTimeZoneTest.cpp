/*
 * Checks the date engine's calendar arithmetic: quarters, week numbers, day spans, indexes counted
 * from an origin month, working-hour keys and time zones. A test first fixes the locale, and where
 * it matters the zone, through useLocale, then changes calendar settings and asks the shared
 * engine. Settings are changed between calls on the same engine, so the answers must follow the
 * new value at once. Expected dates are written in UTC, so a local midnight appears as a shifted
 * hour. The last test follows the notices sent when the reference zone or the locale changes.
 */
#include "platform/core/NotificationCenter.h"
#include "tests/app/core/time/TimeTestFixture.h"

#include <QStringList>

using platform::Date;
using platform::TimeZone;
using zvtest::utcDate;

// Adds nothing to the shared fixture; it only gives these tests their own suite name.
class QXDateCalendarTimeZoneTest : public zvtest::TimeEngineTest { };

TEST_F(QXDateCalendarTimeZoneTest, QuartersFromTheConfiguredStartMonth)
{
    useLocale(QStringLiteral("en_US"));
    const struct {
        // Counts months from zero, whereas the month fields below count from one: 3 means April
        // and 11 means December.
        qint64 start;
        int month;
        int day;
        qint64 quarter;
        qint64 firstMonthOfQuarter1;
        qint64 firstMonthOfQuarter4;
    } cases[] = {
        { 0, 2, 15, 1, 1, 10 },
        { 0, 12, 15, 4, 1, 10 },
        { 3, 5, 15, 1, 4, 1 },
        { 3, 2, 15, 4, 4, 1 },
        { 9, 12, 15, 1, 10, 7 },
        { 9, 2, 15, 2, 10, 7 },
        { 11, 1, 20, 1, 12, 9 },
        { 11, 12, 1, 1, 12, 9 },
        { 11, 11, 30, 4, 12, 9 },
    };
    // The quarter comes from the months passed since the start month, wrapped at twelve. For start
    // 11 and January that is one month, so quarter 1; for start 3 and February it is ten months,
    // so quarter 4.
    for (const auto& c : cases) {
        calendarSettings()->setCalendarYearlyQuarterStart(c.start);
        const Date date = utcDate(2024, c.month, c.day, 12);
        EXPECT_EQ(engine().quarterForDate(date), c.quarter) << c.start << " " << c.month;
        EXPECT_EQ(engine().firstMonthInQuarter(1), c.firstMonthOfQuarter1) << c.start;
        EXPECT_EQ(engine().firstMonthInQuarter(4), c.firstMonthOfQuarter4) << c.start;
    }
    // A missing date gives -1, which cannot be mistaken for a quarter from 1 to 4.
    EXPECT_EQ(engine().quarterForDate(std::nullopt), -1);
}

// A step counts from the start of the quarter that holds the date, not from the date itself. With
// a December start, 20 January 2024 lies in the quarter begun on 1 December 2023, so one step
// gives 1 March. The time of day is dropped.
TEST_F(QXDateCalendarTimeZoneTest, QuarterStepsLandOnTheFirstDayOfAQuarter)
{
    useLocale(QStringLiteral("en_US"));
    const struct {
        qint64 start;
        Date from;
        qint64 steps;
        Date expected;
    } cases[] = {
        { 11, utcDate(2024, 1, 20, 15), 1, utcDate(2024, 3, 1) },
        { 0, utcDate(2024, 5, 31, 15), 1, utcDate(2024, 7, 1) },
        { 0, utcDate(2024, 5, 31, 15), -1, utcDate(2024, 1, 1) },
        { 3, utcDate(2024, 2, 10), 2, utcDate(2024, 7, 1) },
    };
    for (const auto& c : cases) {
        calendarSettings()->setCalendarYearlyQuarterStart(c.start);
        EXPECT_EQ(engine().dateByAddingUnitValueToDateOptions(platform::CalendarUnitQuarter, c.steps, c.from),
            c.expected)
            << c.start;
    }
}

// Moves a date into the last month of its calendar quarter. A plain change of month on 31 May
// would ask for 31 June, which rolls over to 1 July and so into the next quarter.
TEST_F(QXDateCalendarTimeZoneTest, AdjustedQuarterDateNeverRollsIntoTheNextMonth)
{
    useLocale(QStringLiteral("en_US"));
    // The 31st moved into June or September must stay in that month (quarters 2 and 3).
    for (const auto& [date, month] : { std::pair { utcDate(2024, 5, 31, 10), 6 },
             std::pair { utcDate(2024, 8, 31, 10), 9 }, std::pair { utcDate(2024, 12, 31, 10), 12 } }) {
        const auto adjusted = engine().adjustedDateForQuarter(date);
        // The result is optional, so this check comes before its month and year are read.
        ASSERT_TRUE(adjusted);
        EXPECT_EQ(engine().monthForDate(adjusted), month);
        EXPECT_EQ(engine().yearForDate(adjusted), 2024);
    }
}

// One date has three right answers, depending on the numbering. The week from 27 December to 2
// January has only two days in 2021. US numbering still calls it week 1, so 3 January falls in
// week 2. With a four-day minimum it belongs to 2020, so a Sunday start makes 3 January the first
// day of week 1, and a Monday start leaves it at the end of week 53.
TEST_F(QXDateCalendarTimeZoneTest, WeekNumbersOfThirdJanuary2021)
{
    useLocale(QStringLiteral("en_US"));
    const Date date = utcDate(2021, 1, 3, 12); // a Sunday
    const struct {
        qint64 standard;
        qint64 startWeekOn;
        // The first case also stores 4 but expects week 2, so the minimum has no effect under US
        // numbering.
        qint64 minimumDays;
        qint64 week;
    } cases[] = {
        { 1, 1, 4, 2 }, // US numbering, weeks from Sunday
        { 0, 2, 4, 53 }, // ISO-8601 with Monday weeks
        { 0, 1, 4, 1 }, // ISO numbering following a Sunday week start
    };
    for (const auto& c : cases) {
        calendarSettings()->setCalendarWeekStyleStandard(c.standard);
        calendarSettings()->setCalendarStartWeekOn(c.startWeekOn);
        calendarSettings()->setCalendarWeekMinimumDays(c.minimumDays);
        EXPECT_EQ(engine().weekNumberForDate(date), c.week) << c.standard << " " << c.startWeekOn;
    }
}

TEST_F(QXDateCalendarTimeZoneTest, WeekStartAndDayCounting)
{
    useLocale(QStringLiteral("en_US"));
    // Weekdays count from Sunday as 1, so 2 is Monday; 0 leaves the choice to the locale.
    calendarSettings()->setCalendarStartWeekOn(2);
    EXPECT_EQ(engine().calendarStartingDay(), 2);
    EXPECT_EQ(engine().numberOfDaysToBeginningOfTheWeek(utcDate(2025, 3, 2, 18)), 6); // Sunday
    EXPECT_EQ(engine().numberOfDaysToBeginningOfTheWeek(utcDate(2025, 3, 3, 8)), 0); // Monday
    // Goes back to Monday but keeps the time of day, 08:00.
    EXPECT_EQ(engine().firstDayDateOfTheWeekForDate(utcDate(2025, 3, 6, 8)), utcDate(2025, 3, 3, 8));
    calendarSettings()->setCalendarStartWeekOn(0);
    EXPECT_EQ(engine().calendarStartingDay(), 1); // en_US weeks start on Sunday

    // Counts calendar days, not spans of 24 hours: two minutes across midnight make one day.
    EXPECT_EQ(
        engine().numberOfDaysBetweenDateAAndDateB(utcDate(2025, 3, 3, 23, 59), utcDate(2025, 3, 4, 0, 1)), 1);
    // Only two days and four hours lie between these moments, yet three midnights are crossed, so
    // the result is -3.
    EXPECT_EQ(engine().numberOfDaysBetweenDateAAndDateB(utcDate(2025, 3, 4), utcDate(2025, 3, 1, 20)), -3);
    EXPECT_EQ(engine().numberOfDaysBetweenDateAAndDateB(std::nullopt, utcDate(2025, 3, 4)), -1);
    // Only completed months count: from 31 January to 1 March one month is complete, although the
    // month numbers differ by two.
    EXPECT_EQ(engine().numberOfMontshBetweenDateAAndDateB(utcDate(2025, 1, 31), utcDate(2025, 3, 1)), 1);
    EXPECT_TRUE(engine().isDateToday(utcDate(2025, 3, 3, 23, 59)));
    EXPECT_FALSE(engine().isDateToday(utcDate(2025, 3, 4)));
}

TEST_F(QXDateCalendarTimeZoneTest, DaysCoveredByAnEvent)
{
    useLocale(QStringLiteral("en_US"), QStringLiteral("Europe/Paris"));
    // Paris is one hour ahead of UTC on these March days, so taking 3600 seconds off turns a Paris
    // clock time into the right moment.
    const auto paris = [](int day, int hour) { return utcDate(2025, 3, day, hour) - 3600; };
    const struct {
        Date start;
        Date end;
        QList<Date> days;
    } cases[] = {
        { paris(10, 10), paris(10, 10), { paris(10, 0) } },
        { paris(1, 0), paris(3, 0), { paris(1, 0), paris(2, 0) } },
        { paris(1, 0), paris(2, 0), { paris(1, 0) } },
        { paris(5, 9), paris(4, 9), {} },
    };
    // The end is exclusive when it falls on midnight: 1 March 00:00 to 3 March 00:00 covers the
    // 1st and 2nd only. An event without length still covers its day, and an end before the start
    // gives an empty list.
    for (const auto& c : cases) {
        const auto days = engine().daysFromDateToDate(c.start, c.end);
        ASSERT_TRUE(days);
        EXPECT_EQ(*days, c.days);
    }
    // A missing date gives no list at all, which differs from the empty list for a reversed span.
    EXPECT_FALSE(engine().daysFromDateToDate(std::nullopt, paris(1, 0)));
}

TEST_F(QXDateCalendarTimeZoneTest, IndexesFromTheOrigin)
{
    useLocale(QStringLiteral("en_US"), QStringLiteral("America/New_York"));
    // West of UTC the origin is the first of December 1969.
    const Date origin = utcDate(1969, 12, 1, 5);
    EXPECT_EQ(engine().monthIntegerToMonthDate(0), origin);
    // December 1969 is month 0 in this zone, so February 1970 is month 2.
    EXPECT_EQ(engine().numberOfMonthFromRefForDate(utcDate(1970, 2, 10, 12)), 2);
    EXPECT_EQ(engine().monthIntegerToMonthDate(2), utcDate(1970, 2, 1, 5));
    // Days are counted from the same origin: 31 days after 1 December is 1 January, at local
    // midnight.
    EXPECT_EQ(engine().dateForNumberOfDaySince1970(31), utcDate(1970, 1, 1, 5));
    EXPECT_EQ(engine().numberOfWeekFromRefForDate(utcDate(1969, 12, 15, 12)), 2);
    EXPECT_EQ(engine().numberOfWeekFromRefForDate(std::nullopt), -1);
    useLocale(QStringLiteral("en_US"), QStringLiteral("Asia/Tokyo"));
    // In Tokyo the epoch already falls on 1 January 1970, so month 0 is January; its local
    // midnight is 15:00 UTC on the day before.
    EXPECT_EQ(engine().monthIntegerToMonthDate(0), utcDate(1969, 12, 31, 15));
}

TEST_F(QXDateCalendarTimeZoneTest, StartOfDayWhereMidnightDoesNotExist)
{
    useLocale(QStringLiteral("pt_BR"), QStringLiteral("America/Sao_Paulo"));
    // Clocks jumped from 00:00 to 01:00 on 4 November 2018: the day starts at 01:00 (03:00 UTC).
    EXPECT_EQ(engine().roundDate(utcDate(2018, 11, 4, 15)), utcDate(2018, 11, 4, 3));
    EXPECT_FALSE(engine().roundDate(std::nullopt));
}

TEST_F(QXDateCalendarTimeZoneTest, WorkingHoursKeysAlwaysUseAPoint)
{
    // German writes decimals with a comma. The keys must not follow the locale, or the same hour
    // would have a different key under another language.
    useLocale(QStringLiteral("de_DE"));
    const struct {
        int hour;
        int minute;
        const char* key;
    } cases[]
        = { { 9, 29, "9.0" }, { 9, 30, "9.5" }, { 17, 0, "17.0" }, { 0, 59, "0.5" }, { 23, 45, "23.5" } };
    // Minutes are cut down to the half hour, not rounded: 9:29 gives "9.0" and 0:59 gives "0.5".
    for (const auto& c : cases) {
        platform::DateComponents components;
        components.hour = c.hour;
        components.minute = c.minute;
        EXPECT_EQ(
            QXDateCalendarTimeZone::workingHoursKeyForComponents(components), QString::fromLatin1(c.key));
    }
    // The way back from a key: the fraction becomes minutes, so 9.5 is 09:30, placed on 1 January
    // 1970.
    EXPECT_EQ(engine().workingHourKeyForInteger(9.5f), utcDate(1970, 1, 1, 9, 30));
    EXPECT_EQ(engine().workingHourKeyForInteger(17.0f), utcDate(1970, 1, 1, 17, 0));
}

TEST_F(QXDateCalendarTimeZoneTest, ZonesFromStoredNames)
{
    // A winter date, because the offset of Europe/Paris depends on the season and is 3600 only
    // outside summer time.
    const Date date = utcDate(2025, 1, 15);
    // After "GMT:" comes a number of hours that may have a fraction: -3.5 * 3600 = -12600 seconds.
    // Unknown and empty names give no zone.
    const struct {
        const char* name;
        std::optional<int> offset;
    } cases[] = { { "GMT:-3.5", -12600 }, { "GMT:5.5", 19800 }, { "GMT:0", 0 }, { "Europe/Paris", 3600 },
        { "Nowhere/Town", std::nullopt }, { "", std::nullopt } };
    for (const auto& c : cases) {
        const auto zone = QXDateCalendarTimeZone::timezoneWithName(QString::fromLatin1(c.name));
        // Fatal on a mismatch, so the offset read below exists whenever the zone does.
        ASSERT_EQ(zone.has_value(), c.offset.has_value()) << c.name;
        if (zone) {
            EXPECT_EQ(zone->secondsFromGMT(date), *c.offset) << c.name;
        }
    }
    EXPECT_EQ(QXDateCalendarTimeZone::timezoneWithName(QStringLiteral("Europe/Paris"))->identifier(),
        QStringLiteral("Europe/Paris"));
}

TEST_F(QXDateCalendarTimeZoneTest, ReferenceZoneChangesRebuildAndNotify)
{
    useLocale(QStringLiteral("en_US"), QStringLiteral("Europe/Paris"));
    QObject receiver;
    QStringList notices;
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const char* name :
        { "QXFormatterToUpdate", "QXForceUpdateCalendar", "QXForceUpdateWorldClockComplication" })
        center.addObserver(&receiver, QString::fromLatin1(name),
            [&notices](const platform::Notification& n) { notices.append(n.name); });

    // Three hours east of the system zone: today's date runs three hours ahead.
    engine().setCurrentReferenceTimeZone(TimeZone::named(QStringLiteral("Europe/Moscow")));
    EXPECT_EQ(engine().currentTimeZone().identifier(), QStringLiteral("Europe/Moscow"));
    EXPECT_EQ(engine().calendar().timeZone().identifier(), QStringLiteral("Europe/Moscow"));
    EXPECT_EQ(engine().todayDate(), utcDate(2025, 3, 3, 11));
    // Takes off the two hours between Moscow (UTC+3) and Paris (UTC+1), which gives the same
    // moment that todayDate returns once the reference zone is dropped.
    EXPECT_EQ(engine().dateToSystemDate(engine().todayDate()), utcDate(2025, 3, 3, 9));

    // Forgets the notices from the first change, so the list below belongs to the return to the
    // system zone alone.
    notices.clear();
    engine().setCurrentReferenceTimeZone(std::nullopt);
    // The order is checked as well: formatters are told before the calendar, and the calendar
    // before the world clock.
    EXPECT_EQ(notices,
        (QStringList { QStringLiteral("QXFormatterToUpdate"), QStringLiteral("QXForceUpdateCalendar"),
            QStringLiteral("QXForceUpdateWorldClockComplication") }));
    EXPECT_EQ(engine().currentTimeZone().identifier(), QStringLiteral("Europe/Paris"));
    EXPECT_EQ(engine().todayDate(), utcDate(2025, 3, 3, 9));

    // The time source's locale notice rebuilds with the week start read afresh.
    calendarSettings()->setCalendarStartWeekOn(4);
    // Cleared after the setting is changed, so that only notices caused by the locale notice are
    // counted.
    notices.clear();
    center.post(QStringLiteral("QXLocaleDidUpdate"));
    EXPECT_EQ(engine().calendar().firstWeekday(), 4);
    EXPECT_EQ(notices.size(), 3);
}
