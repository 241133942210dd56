/*
 * Checks how clock times are written and when a widget's timeline shows them. The formatter tests
 * set a format, apply it and read the text of a fixed instant, in the local zone or a city's. The
 * format test changes the process environment to show which setting decides between 12 and 24
 * hours, and restores it afterwards. The timeline test moves a fake clock within one minute and
 * expects the same entries.
 */
#include "platform/core/Clock.h"
#include "platform/time/DateFormatter.h"
#include "platform/time/Locale.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "widgets/clocks-common/ProviderWithIntent.h"
#include "widgets/clocks-common/TimeFormmatter.h"

#include <gtest/gtest.h>

using namespace clockwidgets;

namespace {
const platform::Date fourteenFiveUtc(1768399500); // 2026-01-14 14:05 UTC
} // namespace

TEST(TimeFormmatter, WritesEachTimeFormat)
{
    const platform::ScopedLocaleAndTimeZone scope("en_US", "UTC");
    // Created after the scope, so it takes the test's locale and zone. Its text is the expectation
    // for both the system and the unknown format, which must therefore read alike.
    platform::DateFormatter shortTime;
    shortTime.setTimeStyle(platform::DateFormatter::Style::Short);
    struct Case {
        TimeFormat format;
        QString expected;
    };
    const Case cases[] = {
        { TimeFormat::twelvehours, "2:05" },
        { TimeFormat::twelvehoursampm, "2:05 PM" },
        { TimeFormat::twentyfourhours, "14:05" },
        { TimeFormat::system, shortTime.stringFromDate(fourteenFiveUtc) },
        { TimeFormat::unknown, shortTime.stringFromDate(fourteenFiveUtc) },
    };
    for (const auto& c : cases) {
        TimeFormmatter formatter;
        formatter.timeformat = c.format;
        // The format field is assigned first, applied second, and the text is read last.
        formatter.applyTimeFormat();
        EXPECT_EQ(formatter.timeText(fourteenFiveUtc), c.expected) << int(c.format);
    }
    // The zone of a database city; a key the database lacks keeps the local zone.
    TimeFormmatter paris;
    paris.timeformat = TimeFormat::twentyfourhours;
    paris.applyTimeFormat();
    // 14:05 UTC becomes 15:05, as Paris is one hour ahead in January.
    paris.setTimeZoneNamed(QString("Europe/Paris"));
    EXPECT_EQ(paris.timeText(fourteenFiveUtc), "15:05");
    TimeFormmatter local;
    // Twelve hours earlier is 02:05 in the local zone, here UTC.
    EXPECT_EQ(local.amPmTextForCityKey(fourteenFiveUtc - 12 * 3600, QString("OS Time")), "AM");
    EXPECT_EQ(local.amPmTextForCityKey(fourteenFiveUtc, QString("Kolkata, India")), "PM"); // 19:35
    EXPECT_EQ(
        local.shortDateTextForCityKey(fourteenFiveUtc + 11 * 3600, QString("Kolkata, India")), "1/15/26");
}

TEST(TimeFormats, FollowTheDesktopsTimeLocaleAsTheProgramDoes)
{
    struct Case {
        const char* locale;
        TimeFormat format;
        TimeFormat cycle;
        const char* posix;
    };
    // The hour cycle is the time locale's (LC_TIME here), whatever ICU's default locale; "C" is 24-hour
    // as in the program.
    const Case cases[] = {
        { "en_US", TimeFormat::twelvehoursampm, TimeFormat::twelvehours, "en_US_POSIX" },
        { "de_DE", TimeFormat::twentyfourhours, TimeFormat::twentyfourhours, "de_DE_POSIX" },
        { "fr_FR", TimeFormat::twentyfourhours, TimeFormat::twentyfourhours, "fr_FR_POSIX" },
        { "C", TimeFormat::twentyfourhours, TimeFormat::twentyfourhours, "en_US_POSIX" },
    };
    // LC_ALL overrides LC_TIME, so it has to be cleared for the loop's values to count. Both are
    // saved first because the environment belongs to the whole process and would leak into later
    // tests.
    const QByteArray allBefore = qgetenv("LC_ALL"), timeBefore = qgetenv("LC_TIME");
    qunsetenv("LC_ALL");
    for (const auto& c : cases) {
        const QByteArray time = QByteArray(c.locale) + ".UTF-8";
        qputenv("LC_TIME", time);
        // For "C" the ICU locale is en_US, a 12-hour one, so a 24-hour result can come from
        // LC_TIME alone. The POSIX identifier follows the ICU locale instead, hence en_US_POSIX.
        const platform::ScopedLocaleAndTimeZone scope(qstrcmp(c.locale, "C") == 0 ? "en_US" : c.locale, "UTC");
        EXPECT_EQ(TimeFormats::systemTimeFormat(), c.format) << c.locale;
        EXPECT_EQ(TimeFormats::systemHourCycle(), c.cycle) << c.locale;
        EXPECT_EQ(TimeFormmatter::posixLocale(), c.posix);
        // The widget code and the platform locale must reach the same answer about the 24-hour
        // clock.
        EXPECT_EQ(TimeFormats::systemHourCycle() == TimeFormat::twentyfourhours,
            platform::Locale::uses24HourClock(platform::Locale::timeFormatIdentifier()))
            << c.locale;
    }
    // A null value means the variable was not set at all, which differs from set but empty, so it
    // is removed rather than written back.
    for (const auto& [name, value] : { std::pair { "LC_ALL", allBefore }, std::pair { "LC_TIME", timeBefore } }) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    EXPECT_EQ(TimeFormats::allCases().size(), 5);
}

TEST(ProviderWithIntent, TimelineStartsAtTheMinuteWithThreeEntries)
{
    const double tenFifteen = 1772446500; // 2026-03-02 10:15:00 UTC
    const platform::IntentValues configuration { { "theme", 3 } };
    // Both seconds round down to 10:15:00, giving entries at :00, :20 and :40. At 45 seconds all
    // three already lie in the past, and the timeline still starts at the minute.
    for (double second : { 7.0, 45.0 }) {
        const platform::ScopedFakeClock clock(platform::Date(tenFifteen + second));
        const auto timeline = ProviderWithIntent::timeline(configuration);
        ASSERT_EQ(timeline.entries.size(), 3);
        EXPECT_EQ(timeline.entries[0].date, platform::Date(tenFifteen));
        EXPECT_EQ(timeline.entries[1].date, platform::Date(tenFifteen + 20));
        EXPECT_EQ(timeline.entries[2].date, platform::Date(tenFifteen + 40));
        EXPECT_EQ(timeline.entries[2].configuration, configuration);
        // A new timeline is due once the last entry has been reached.
        EXPECT_EQ(timeline.policy.kind, platform::ReloadPolicy::Kind::AtEnd);
    }
    // Unlike the timeline, the placeholder keeps the exact second, 10:15:07, and carries no
    // configuration.
    const platform::ScopedFakeClock clock(platform::Date(tenFifteen + 7));
    EXPECT_FALSE(ProviderWithIntent::placeholder().configuration);
    EXPECT_EQ(ProviderWithIntent::placeholder().date, platform::Date(tenFifteen + 7));
    EXPECT_EQ(ProviderWithIntent::snapshot(configuration).configuration, configuration);
}
