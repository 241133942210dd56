/*
 * Checks the offsets, daylight saving state, next change and short names of zones that are looked
 * up by name or built from a fixed offset. Two instants in 2024, one in New York's winter and one
 * in its summer, bring out both sides of a zone's rules. Lookup by name gives an optional, which
 * is empty for an unknown or null name.
 */
#include "platform/time/TimeZone.h"
#include "platform/core/Clock.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"

#include <gtest/gtest.h>

using platform::Date;
using platform::TimeZone;

namespace {
const Date kJanuary2024(1704067200.0); // 2024-01-01 00:00 UTC
const Date kJuly2024(1719792000.0); // 2024-07-01 00:00 UTC
} // namespace

TEST(PlatformTimeZone, NamedFixedAndUnknownZones)
{
    EXPECT_FALSE(TimeZone::named(QStringLiteral("Mars/Olympus")).has_value());
    EXPECT_FALSE(TimeZone::named(QString()).has_value());
    const auto kolkata = TimeZone::named(QStringLiteral("Asia/Kolkata"));
    ASSERT_TRUE(kolkata);
    EXPECT_EQ(kolkata->secondsFromGMT(kJanuary2024), 19800);
    // Offsets are seconds east of GMT, so west is negative: 12600 is 3 hours and 30 minutes, which
    // the identifier shows as "-0330".
    const TimeZone west = TimeZone::fixedOffset(-12600);
    EXPECT_EQ(west.secondsFromGMT(kJuly2024), -12600);
    EXPECT_EQ(west.identifier(), QStringLiteral("GMT-0330"));
    // A fixed offset never changes, so there is no next transition to report.
    EXPECT_FALSE(west.nextTransition(kJanuary2024).has_value());
    EXPECT_EQ(TimeZone::utc().secondsFromGMT(kJuly2024), 0);
}

TEST(PlatformTimeZone, DaylightSavingAndTransitions)
{
    const auto newYork = *TimeZone::named(QStringLiteral("America/New_York"));
    EXPECT_FALSE(newYork.isDaylightSavingTime(kJanuary2024));
    EXPECT_TRUE(newYork.isDaylightSavingTime(kJuly2024));
    EXPECT_EQ(newYork.secondsFromGMT(kJanuary2024), -5 * 3600);
    EXPECT_EQ(newYork.secondsFromGMT(kJuly2024), -4 * 3600);
    // 10 March 2024, 02:00 EST = 07:00 UTC.
    EXPECT_EQ(newYork.nextTransition(kJanuary2024), Date(1710054000.0));
    // Without a date argument the offset is the one in force now, so the clock is pinned to July
    // to get the summer value.
    platform::ScopedFakeClock clock(kJuly2024);
    EXPECT_EQ(newYork.secondsFromGMT(), -4 * 3600);
}

TEST(PlatformTimeZone, ShortNamesInTheLocale)
{
    const auto newYork = *TimeZone::named(QStringLiteral("America/New_York"));
    EXPECT_EQ(newYork.shortStandardName(QStringLiteral("en_US")), QStringLiteral("EST"));
    EXPECT_EQ(newYork.shortDaylightName(QStringLiteral("en_US")), QStringLiteral("EDT"));
    // Without a short name in the language the localized offset stands in.
    const auto paris = *TimeZone::named(QStringLiteral("Europe/Paris"));
    EXPECT_EQ(paris.shortStandardName(QStringLiteral("en_US")), QStringLiteral("GMT+1"));
    EXPECT_EQ(paris.shortDaylightName(QStringLiteral("en_US")), QStringLiteral("GMT+2"));
    // The language also picks the prefix: French writes UTC where English writes GMT.
    EXPECT_EQ(paris.shortDaylightName(QStringLiteral("fr_FR")), QStringLiteral("UTC+2"));
}

TEST(PlatformTimeZone, SystemZoneIsTheScopedDefault)
{
    {
        // The null locale is passed because only the zone matters to this test.
        platform::ScopedLocaleAndTimeZone scope(QString(), QStringLiteral("Asia/Tokyo"));
        EXPECT_EQ(TimeZone::system().identifier(), QStringLiteral("Asia/Tokyo"));
    }
    // Compares with Tokyo alone, so it relies on the default outside the scope being some other
    // zone.
    EXPECT_NE(TimeZone::system().identifier(), QStringLiteral("Asia/Tokyo"));
}
