// The per-clock time object: its zone and calendars, and the working-hours light across a day,
// judged in the clock's own zone for the table and weekly days off and by the reference day for
// holidays.
#include "app/core/support/WorldClockRecord.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/worldclocks/ZVClockUnitClockTimeZoneObject.h"
#include "tests/app/core/worldclocks/WorldClocksFixture.h"

#include <gtest/gtest.h>

using zvtest::cityEntry;
using zvtest::utc;

namespace {

QVariantMap allBusinessHours()
{
    QVariantMap table;
    for (int half = 0; half < 48; ++half)
        table.insert(WorldClockRecord::workingHoursKeyForHours(half / 2.0), 0);
    return table;
}

} // namespace

class ClockTimeZoneObjectTest : public WorldClocksFixture {
protected:
    LedStatus::Value led(const QString& id, platform::Date date)
    {
        const auto clock = ZVWorldClocksModel::sharedInstance().timeZoneObjectForBundleIdentifier(id);
        return clock ? clock->ledColorForDate(date.secondsSince1970) : LedStatus::Unknown;
    }
};

TEST_F(ClockTimeZoneObjectTest, DefaultTableAcrossADayInTheClocksOwnZone)
{
    modelWith({ { "tokyo",
        cityEntry("Tokyo", "Asia/Tokyo",
            { { "WorkingHours", ZVUCPreferences::defaultBusinessHours(std::nullopt) } }) } });
    // Monday 3 March 2025 in Tokyo (UTC+9): local hour h is UTC hour h - 9.
    const struct {
        int localHour, minute;
        LedStatus::Value status;
    } cases[] = { { 0, 0, LedStatus::DoNotDisturb }, { 8, 59, LedStatus::DoNotDisturb },
        { 9, 0, LedStatus::BusinessHours }, { 9, 30, LedStatus::BusinessHours },
        { 16, 59, LedStatus::BusinessHours }, { 17, 0, LedStatus::OutsideBusinessHours },
        { 19, 59, LedStatus::OutsideBusinessHours }, { 20, 0, LedStatus::DoNotDisturb },
        { 23, 59, LedStatus::DoNotDisturb } };
    const platform::Date localMidnight = utc(2025, 3, 2, 15);
    for (const auto& c : cases)
        EXPECT_EQ(led("tokyo", localMidnight + c.localHour * 3600.0 + c.minute * 60.0), c.status)
            << c.localHour << ":" << c.minute;
}

TEST_F(ClockTimeZoneObjectTest, WeeklyDaysOffAreJudgedInTheClocksOwnZone)
{
    modelWith(
        { { "ny", cityEntry("New York", "America/New_York", { { "WorkingHours", allBusinessHours() } }) },
            { "utc",
                cityEntry("Here", "UTC",
                    { { "WorkingHours", allBusinessHours() }, { "Weekly_Days_Off", "" } }) } });
    // Friday 7 March 2025, 20:00 in New York is already Saturday in UTC.
    EXPECT_EQ(led("ny", utc(2025, 3, 8, 1)), LedStatus::BusinessHours);
    EXPECT_EQ(led("ny", utc(2025, 3, 8, 15)), LedStatus::DoNotDisturb);
    EXPECT_EQ(led("ny", utc(2025, 3, 10, 3, 59)), LedStatus::DoNotDisturb); // Sunday 23:59 local (after DST)
    EXPECT_EQ(led("ny", utc(2025, 3, 10, 4)), LedStatus::BusinessHours); // Monday 00:00 local
    EXPECT_EQ(led("utc", utc(2025, 3, 8, 15)), LedStatus::BusinessHours); // no days off at all
}

TEST_F(ClockTimeZoneObjectTest, AHolidayDarkensTheWholeReferenceDay)
{
    QVariantMap table = allBusinessHours();
    table.insert("12.0", 1);
    table.insert("13.0", 2);
    const QVariantMap holidays { { WorldClockRecord::holidayKeyForDayStart(utc(2025, 3, 4)), "Holiday" } };
    modelWith({ { "tokyo",
        cityEntry("Tokyo", "Asia/Tokyo", { { "WorkingHours", table }, { "CustomHolidays", holidays } }) } });

    // The reference zone is UTC: Tuesday 4 March UTC runs from 09:00 Tuesday to 09:00 Wednesday in Tokyo.
    EXPECT_EQ(led("tokyo", utc(2025, 3, 3, 23, 30)), LedStatus::BusinessHours); // Tokyo 08:30 Tue, UTC Monday
    EXPECT_EQ(led("tokyo", utc(2025, 3, 4, 0, 30)), LedStatus::DoNotDisturb); // Tokyo 09:30 Tue
    EXPECT_EQ(led("tokyo", utc(2025, 3, 4, 3, 0)), LedStatus::DoNotDisturb); // status 1 raised to 2
    EXPECT_EQ(led("tokyo", utc(2025, 3, 4, 4, 0)), LedStatus::DoNotDisturb); // already 2
    EXPECT_EQ(led("tokyo", utc(2025, 3, 4, 23, 30)), LedStatus::DoNotDisturb); // Tokyo 08:30 Wed
    EXPECT_EQ(led("tokyo", utc(2025, 3, 5, 0, 30)), LedStatus::BusinessHours);

    const auto clock = ZVWorldClocksModel::sharedInstance().timeZoneObjectForBundleIdentifier("tokyo");
    EXPECT_TRUE(clock->isHoliday(utc(2025, 3, 4, 12).secondsSince1970));
    EXPECT_FALSE(clock->isHoliday(utc(2025, 3, 3, 12).secondsSince1970));
}

// A holiday is stored under the start of its day in the menu-bar clock's zone of the moment it
// was entered; with another clock in the menu bar (or none) it stays on its date.
TEST_F(ClockTimeZoneObjectTest, AHolidayStaysOnItsDateWhicheverClockIsInTheMenuBar)
{
    auto& engine = QXDateCalendarTimeZone::sharedInstance();
    const double tokyoChristmas = utc(2026, 12, 24, 15).secondsSince1970; // 25 December begins in Tokyo
    const double utcChristmas = utc(2026, 12, 25).secondsSince1970;
    struct Case {
        double storedUnder; // the day start the holiday was entered with
        const char* shownWith; // the menu-bar clock's zone now; "" for none (UTC here)
    } cases[] = { { tokyoChristmas, "" }, { tokyoChristmas, "America/Los_Angeles" },
        { utcChristmas, "Asia/Tokyo" }, { utcChristmas, "America/Los_Angeles" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storedUnder << " " << c.shownWith);
        const QString key = WorldClockRecord::holidayKeyForDayStart(platform::Date(c.storedUnder));
        const QVariantMap holidays { { key, "Christmas" } };
        modelWith({ { "tokyo", cityEntry("Tokyo", "Asia/Tokyo", { { "CustomHolidays", holidays } }) },
            { "la", cityEntry("Los Angeles", "America/Los_Angeles") } });
        const QString zone = QString::fromLatin1(c.shownWith);
        engine.setCurrentReferenceTimeZone(
            zone.isEmpty() ? std::nullopt : QXDateCalendarTimeZone::timezoneWithName(zone));
        const auto startOf = [&](int dayOfMonth) {
            platform::DateComponents d;
            d.year = 2026;
            d.month = 12;
            d.day = dayOfMonth;
            return *engine.calendar().dateFromComponents(d);
        };
        const auto& model = ZVWorldClocksModel::sharedInstance();
        EXPECT_EQ(model.holidayKeyForDay(holidays, startOf(25)), std::optional<QString>(key));
        EXPECT_EQ(model.holidayKeyForDay(holidays, startOf(24)), std::nullopt);
        EXPECT_EQ(model.holidayKeyForDay(holidays, startOf(26)), std::nullopt);
        const auto clock = model.timeZoneObjectForBundleIdentifier("tokyo");
        EXPECT_TRUE(clock->isHoliday(startOf(25).secondsSince1970 + 43200));
        EXPECT_FALSE(clock->isHoliday(startOf(24).secondsSince1970 + 43200));
    }
    engine.setCurrentReferenceTimeZone(std::nullopt);
}

TEST_F(ClockTimeZoneObjectTest, HalfHoursMissingFromATableAreBusinessHours)
{
    QVariantMap partial { { "9.0", 1 } };
    modelWith(
        { { "partial", cityEntry("P", "UTC", { { "WorkingHours", partial }, { "Weekly_Days_Off", "" } }) } });
    EXPECT_EQ(led("partial", utc(2025, 3, 3, 9, 10)), LedStatus::OutsideBusinessHours);
    EXPECT_EQ(led("partial", utc(2025, 3, 3, 9, 40)), LedStatus::BusinessHours); // no entry for 9.5
}

// No id (the settings preview): the fallback Paris record in Paris's zone, lit as a new clock of
// Paris is, with its weekend off, so that it agrees with a Paris clock of the list.
TEST_F(ClockTimeZoneObjectTest, TheClockWithoutAnIdIsParisWithTheDefaultHours)
{
    modelWith({ { "paris",
        cityEntry("Paris", "Europe/Paris",
            { { "WorkingHours", ZVUCPreferences::defaultBusinessHours(std::nullopt) } }) } });
    const auto unnamed = ZVWorldClocksModel::sharedInstance().timeZoneObjectForBundleIdentifier(QString());
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->modelData().value("City").toString(), "Paris");
    EXPECT_EQ(unnamed->unitClockTimeZone().identifier(), "Europe/Paris");
    // Paris is UTC+1 in March before the change to summer time.
    const struct {
        platform::Date date;
        LedStatus::Value status;
    } cases[] = { { utc(2025, 3, 4, 2, 30), LedStatus::DoNotDisturb }, // Tuesday 03:30
        { utc(2025, 3, 4, 9), LedStatus::BusinessHours }, // Tuesday 10:00
        { utc(2025, 3, 4, 17), LedStatus::OutsideBusinessHours }, // Tuesday 18:00
        { utc(2025, 3, 8, 11), LedStatus::DoNotDisturb } }; // Saturday 12:00
    for (const auto& c : cases) {
        EXPECT_EQ(unnamed->ledColorForDate(c.date.secondsSince1970), c.status) << c.date.secondsSince1970;
        EXPECT_EQ(unnamed->ledColorForDate(c.date.secondsSince1970), led("paris", c.date));
    }
}

TEST_F(ClockTimeZoneObjectTest, ZonesOfEarthAndMarsClocks)
{
    modelWith({ { "mars", cityEntry("Jezero", "MTC", { { "isOnMars", 1 } }) },
        { "lost", cityEntry("Lost", "Nowhere/Unknown") }, { "gmt", cityEntry("Offset", "GMT:5.5") },
        { "kolkata", cityEntry("Kolkata", "Asia/Kolkata") } });
    ZVWorldClocksModel& model = ZVWorldClocksModel::sharedInstance();

    const auto mars = model.timeZoneObjectForBundleIdentifier("mars");
    EXPECT_EQ(mars->unitClockTimeZone().secondsFromGMT(), 0);
    EXPECT_EQ(mars->unitClockMarsTimeZone(), "MTC");
    EXPECT_EQ(
        model.timeZoneObjectForBundleIdentifier("lost")->unitClockTimeZone(), platform::TimeZone::system());
    EXPECT_EQ(model.timeZoneObjectForBundleIdentifier("gmt")->unitClockTimeZone().secondsFromGMT(), 19800);
    EXPECT_TRUE(model.timeZoneObjectForBundleIdentifier("kolkata")->unitClockMarsTimeZone().isNull());

    const auto kolkata = model.timeZoneObjectForBundleIdentifier("kolkata");
    const platform::Date date = utc(2025, 3, 3, 8, 35);
    EXPECT_EQ(kolkata->unitClockCalendar().component(platform::CalendarUnitHour, date), 14);
    EXPECT_EQ(kolkata->unitClockCalendarGregorian().component(platform::CalendarUnitMinute, date), 5);
    kolkata->unitClockUSPosixFormatterPlus().setDateFormat("EEE HH:mm");
    EXPECT_EQ(kolkata->unitClockUSPosixFormatterPlus().stringFromDate(date), "Mon 14:05");
}
