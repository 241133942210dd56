/*
 * Checks the text that date, number, interval and duration formatters produce, by configuring each
 * through its setters and comparing the result with literal strings. The date tests use fixed
 * instants, and a fake clock stands in where the answer depends on the present, so results do not
 * change with the day they run. Every formatter gets an explicit locale, and several tests change
 * a setting on a live formatter to prove that the next call follows it.
 */
#include "platform/time/DateFormatter.h"
#include "platform/core/Clock.h"
#include "platform/time/DateIntervalFormatter.h"
#include "platform/time/DurationFormatter.h"
#include "platform/time/NumberFormatter.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"

#include <gtest/gtest.h>

using platform::Date;
using platform::DateFormatter;
using platform::TimeZone;

namespace {
const Date kMarch3_2025(1740960000.0 + 9 * 3600); // Monday 2025-03-03 09:00 UTC
}

TEST(PlatformDateFormatter, PatternsTemplatesAndStyles)
{
    DateFormatter f;
    f.setLocale(QStringLiteral("en_US"));
    f.setTimeZone(TimeZone::utc());
    f.setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm EEE"));
    EXPECT_EQ(f.stringFromDate(kMarch3_2025), QStringLiteral("2025-03-03 09:00 Mon"));
    f.setTimeZone(*TimeZone::named(QStringLiteral("Asia/Tokyo")));
    EXPECT_EQ(f.stringFromDate(kMarch3_2025), QStringLiteral("2025-03-03 18:00 Mon"));
    // A template names the wanted fields and the locale decides their order and punctuation: day,
    // month, weekday becomes "EEE, MMM d" in en_US, while French keeps the day first.
    f.setLocalizedDateFormatFromTemplate(QStringLiteral("dMMMEEE"));
    EXPECT_EQ(f.dateFormat(), QStringLiteral("EEE, MMM d"));
    EXPECT_EQ(DateFormatter::dateFormatFromTemplate(QStringLiteral("dMMM"), QStringLiteral("fr_FR")),
        QStringLiteral("d MMM"));
    f.setLocale(QStringLiteral("de_DE"));
    // Setting a style after a pattern replaces the pattern. The zone is still Tokyo here, where
    // the instant is 18:00, so the date stays 3 March.
    f.setDateStyle(DateFormatter::Style::Full);
    EXPECT_EQ(f.stringFromDate(kMarch3_2025), QStringLiteral("Montag, 3. März 2025"));
}

TEST(PlatformDateFormatter, RelativeDayWordsStandAlone)
{
    // Relative words are measured from the clock, so it is pinned to the very instant that is
    // formatted: a shift of 0 is today and 86400 seconds is tomorrow.
    platform::ScopedFakeClock clock(kMarch3_2025);
    const struct {
        const char* locale;
        double shift;
        const char* word;
    } cases[] = { { "en_US", 0, "Today" }, { "en_US", 86400, "Tomorrow" }, { "en_US", -86400, "Yesterday" },
        { "fr_FR", 0, "Aujourd’hui" }, { "de_DE", -86400, "Gestern" }, { "es_ES", 86400, "Mañana" } };
    for (const auto& c : cases) {
        DateFormatter f;
        f.setLocale(QString::fromUtf8(c.locale));
        f.setDateStyle(DateFormatter::Style::Medium);
        f.setDoesRelativeDateFormatting(true);
        // Makes the word fit to stand alone as a label: French "aujourd’hui" is lower case within
        // a sentence but is expected here with a capital.
        f.setCapitalizationForStandalone(true);
        EXPECT_EQ(f.stringFromDate(kMarch3_2025 + c.shift), QString::fromUtf8(c.word)) << c.locale;
    }
}

TEST(PlatformDateFormatter, StrictParseConsumesTheWholeText)
{
    DateFormatter f;
    f.setLocale(QStringLiteral("en_US_POSIX"));
    f.setTimeZone(TimeZone::utc());
    f.setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    EXPECT_EQ(f.dateFromString(QStringLiteral("2025-03-03 09:00")), kMarch3_2025);
    // The pattern already matches the first 16 characters, so this fails only because text is left
    // over.
    EXPECT_FALSE(f.dateFromString(QStringLiteral("2025-03-03 09:00 and more")).has_value());
    // 30 February has to be refused; a lenient parse would roll it over to 2 March.
    EXPECT_FALSE(f.dateFromString(QStringLiteral("2025-02-30 09:00")).has_value());
    EXPECT_FALSE(f.dateFromString(QString()).has_value());
}

// Formatters are handed on from an owner that has gone to the next one of the same locale and
// pattern: what the first owner changed must not reach the next.
TEST(PlatformDateFormatter, NextOwnerPrintsItsOwnZonePatternAndCalendar)
{
    const Date newYear(1798761600.0 + 9 * 3600); // Friday 2027-01-01 09:00 UTC
    // The second round starts after the first round's formatters are gone, so each pattern is also
    // tried after the other owners have used and left theirs.
    for (int round = 0; round < 2; ++round) {
        {
            DateFormatter iso;
            iso.setLocale(QStringLiteral("en_US"));
            // The two calendars disagree on this day. ISO weeks start on Monday and belong to the
            // year holding their Thursday, 31 December 2026, which gives week 53; US weeks start
            // on Sunday and the one containing 1 January is week 1. Neither week formatter sets a
            // zone, and none is needed: where it is still 31 December, the week numbers are the
            // same.
            iso.setCalendar(platform::Calendar::iso8601());
            iso.setDateFormat(QStringLiteral("w"));
            EXPECT_EQ(iso.stringFromDate(newYear), QStringLiteral("53"));
        }
        {
            DateFormatter tokyo;
            tokyo.setLocale(QStringLiteral("en_US"));
            tokyo.setTimeZone(*TimeZone::named(QStringLiteral("Asia/Tokyo")));
            tokyo.setDateFormat(QStringLiteral("HH:mm"));
            EXPECT_EQ(tokyo.stringFromDate(newYear), QStringLiteral("18:00"));
            // This owner leaves with another pattern than it began with. If its formatter were
            // passed on as an "HH:mm" one without being reset, the next owner would print
            // "Friday", or 18:00 instead of 09:00.
            tokyo.setDateFormat(QStringLiteral("EEEE"));
            EXPECT_EQ(tokyo.stringFromDate(newYear), QStringLiteral("Friday"));
        }
        DateFormatter time;
        time.setLocale(QStringLiteral("en_US"));
        time.setTimeZone(TimeZone::utc());
        time.setDateFormat(QStringLiteral("HH:mm"));
        EXPECT_EQ(time.stringFromDate(newYear), QStringLiteral("09:00")) << round;
        DateFormatter week;
        week.setLocale(QStringLiteral("en_US"));
        week.setDateFormat(QStringLiteral("w"));
        EXPECT_EQ(week.stringFromDate(newYear), QStringLiteral("1")) << round;
    }
}

TEST(PlatformDateFormatter, Symbols)
{
    DateFormatter f;
    f.setLocale(QStringLiteral("en_US"));
    EXPECT_EQ(f.amSymbol(), QStringLiteral("AM"));
    EXPECT_EQ(f.pmSymbol(), QStringLiteral("PM"));
    EXPECT_EQ(f.weekdaySymbols().size(), 7);
    // The list starts on Sunday, so index 0 is Sunday and index 6 is Saturday.
    EXPECT_EQ(f.weekdaySymbols().first(), QStringLiteral("Sunday"));
    EXPECT_EQ(f.shortWeekdaySymbols().last(), QStringLiteral("Sat"));
    EXPECT_EQ(f.monthSymbols().first(), QStringLiteral("January"));
    EXPECT_EQ(f.shortMonthSymbols().size(), 12);
    // The symbols were already read in English, so this also shows that a new locale replaces
    // them.
    f.setLocale(QStringLiteral("ko_KR"));
    EXPECT_EQ(f.amSymbol(), QStringLiteral("오전"));
}

TEST(PlatformNumberFormatter, NativeDigitsAndMinimumDigits)
{
    platform::NumberFormatter f;
    f.setLocale(QStringLiteral("en_US"));
    f.setMinimumIntegerDigits(2);
    EXPECT_EQ(f.stringFromNumber(5), QStringLiteral("05"));
    // A minimum of 0 adds no padding, and the five digits come out without a grouping separator.
    f.setMinimumIntegerDigits(0);
    EXPECT_EQ(f.stringFromNumber(12345), QStringLiteral("12345"));
    f.setLocale(QStringLiteral("ar_EG"));
    f.setMinimumIntegerDigits(2);
    EXPECT_EQ(f.stringFromNumber(7), QStringLiteral("٠٧"));
    // The numbers keyword in the identifier selects Devanagari digits.
    f.setLocale(QStringLiteral("hi_IN@numbers=deva"));
    EXPECT_EQ(f.stringFromNumber(42), QStringLiteral("४२"));
}

TEST(PlatformIntervalAndDuration, RangesAndDurations)
{
    platform::DateIntervalFormatter range;
    range.setLocale(QStringLiteral("en_US"));
    range.setTimeZone(TimeZone::utc());
    range.setTimeStyle(DateFormatter::Style::Short);
    const QString text = range.stringFromDate(kMarch3_2025, kMarch3_2025 + 3600);
    // Only the start and the second hour are compared, which leaves the dash, the spacing and the
    // AM marker open. Starting with "9:00" also means that no date is printed first.
    EXPECT_TRUE(text.startsWith(QStringLiteral("9:00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("10:00"))) << text.toStdString();

    platform::DurationFormatter duration;
    duration.setLocale(QStringLiteral("en_US"));
    EXPECT_EQ(duration.stringFromTimeInterval(5400), QStringLiteral("1 hour, 30 minutes"));
    // Units that are zero are dropped: 7200 seconds is 2 hours and 0 minutes, and the minutes do
    // not appear. 5400 seconds leaves 1800 after the hour, hence 30 minutes.
    EXPECT_EQ(duration.stringFromTimeInterval(7200), QStringLiteral("2 hours"));
    EXPECT_EQ(duration.stringFromTimeInterval(300), QStringLiteral("5 minutes"));
    duration.setLocale(QStringLiteral("fr_FR"));
    EXPECT_EQ(duration.stringFromTimeInterval(3600), QStringLiteral("1\u00A0heure"));
}
