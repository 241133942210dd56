/*
 * Pins the exact text the formatter gives for clock times, Mars sol dates, military letters,
 * locale words and digits. A test picks a locale with useLocale, which makes the shared engine and
 * formatter rebuild, then asks the formatter for a string and compares it character for character.
 * Dates are built in UTC, so a calendar in another zone is what shifts the hour shown. Formatter
 * and engine are shared by the whole process, and the base fixture puts them back after each test.
 */
#include "tests/app/core/time/TimeTestFixture.h"
#include "app/core/time/ZVMars.h"

using platform::Date;
using platform::TimeZone;
using F = QXDateTimeFormatter;
using zvtest::utcDate;

class QXDateTimeFormatterTest : public zvtest::TimeEngineTest { };

// Seconds appear only when ShowSeconds and the includeSeconds argument agree, or when
// OverrideActive and OverrideSeconds come together. OverrideSeconds alone leaves 13:07:05 as 1:07,
// and so does ShowSeconds with includeSeconds false.
TEST_F(QXDateTimeFormatterTest, ClockTimesByLanguageAndOptions)
{
    const struct {
        const char* locale;
        // When several formats are asked for at once, UnixTime wins over MarsSolDate and ShowAMPM.
        // The last row is midnight, 1704067200, plus 13 h 7 min 5 s, which is 47225 seconds,
        // giving 1704114425.
        quint32 options;
        int hour, minute, second;
        bool includeSeconds;
        // Where the day period stands depends on the language: before the time in Japanese,
        // Chinese and Korean, with a space only in Korean, and after it in English and Hebrew. The
        // Hebrew row with MilitaryLetter shows the day period and no letter.
        const char* expected;
    } cases[] = {
        { "en_US", F::ShowAMPM, 13, 7, 5, false, "1:07 PM" },
        { "en_US", F::ShowAMPM, 12, 0, 0, false, "12:00 PM" },
        { "en_US", F::ShowAMPM, 11, 59, 0, false, "11:59 AM" },
        { "en_US", F::ShowAMPM, 0, 5, 0, false, "12:05 AM" },
        { "en_US", 0, 0, 5, 0, false, "12:05" },
        { "en_US", F::Use24Hour, 0, 5, 0, false, "00:05" },
        { "en_US", 0, 13, 7, 5, false, "1:07" },
        { "en_US", F::ShowSeconds, 13, 7, 5, false, "1:07" },
        { "en_US", F::ShowSeconds, 13, 7, 5, true, "1:07:05" },
        { "en_US", F::OverrideActive | F::OverrideSeconds, 13, 7, 5, false, "1:07:05" },
        { "en_US", F::OverrideSeconds, 13, 7, 5, false, "1:07" },
        { "en_US", F::HideSeparators | F::ShowSeconds | F::Use24Hour, 13, 7, 5, true, "130705" },
        { "ja_JP", F::ShowAMPM, 13, 7, 5, false, "午後1:07" },
        { "ja_JP", F::ShowAMPM, 9, 30, 0, false, "午前9:30" },
        { "ko_KR", F::ShowAMPM, 13, 7, 5, false, "오후 1:07" },
        { "zh_CN", F::ShowAMPM, 13, 7, 5, false, "下午1:07" },
        { "he_IL", F::ShowAMPM, 13, 7, 5, false, "1:07 אחה״צ" },
        { "he_IL", F::ShowAMPM | F::MilitaryLetter, 13, 7, 5, true, "1:07 אחה״צ" },
        { "he_IL", F::ShowAMPM | F::ShowSeconds, 13, 7, 5, true, "1:07:05 אחה״צ" },
        { "ar_EG", F::Use24Hour, 13, 7, 5, false, "١٣:٠٧" },
        { "en_US", F::UnixTime | F::MarsSolDate | F::ShowAMPM, 13, 7, 5, false, "1704114425" },
    };
    // A UTC calendar keeps the hour of the row as the hour shown, so a row fails only for its
    // options or locale.
    const platform::Calendar utc = calendarIn(QStringLiteral("UTC"));
    for (const auto& c : cases) {
        useLocale(QString::fromUtf8(c.locale));
        const Date date = utcDate(2024, 1, 1, c.hour, c.minute, c.second);
        EXPECT_EQ(
            formatter().timeForForCalendarWithOptionsIncludeSeconds(date, utc, c.options, c.includeSeconds),
            QString::fromUtf8(c.expected))
            << c.locale << " " << c.options;
    }
}

// The hour comes from the zone of the calendar passed in, not from the system zone, which is UTC
// here. 13:07 UTC plus 5:30 is 18:37 in Kolkata, and plus 9 hours is 22:07 in Tokyo, shown as
// 10:07 PM.
TEST_F(QXDateTimeFormatterTest, ClockTimeFollowsTheClockCalendarZone)
{
    useLocale(QStringLiteral("en_US"));
    const Date date = utcDate(2024, 1, 1, 13, 7);
    EXPECT_EQ(formatter().stringLabelTimeForForCalendarWithOptions(
                  date, calendarIn(QStringLiteral("Asia/Kolkata")), F::Use24Hour),
        QStringLiteral("18:37"));
    EXPECT_EQ(formatter().stringLabelTimeForForCalendarWithOptions(
                  date, calendarIn(QStringLiteral("Asia/Tokyo")), F::ShowAMPM),
        QStringLiteral("10:07 PM"));
}

// German writes decimals with a comma, so this locale would show at once if these two technical
// formats began to follow the locale.
TEST_F(QXDateTimeFormatterTest, MarsSolDateAndUnixTimeUseAPoint)
{
    useLocale(QStringLiteral("de_DE"));
    const Date date = utcDate(2024, 1, 1);
    const platform::Calendar utc = calendarIn(QStringLiteral("UTC"));
    EXPECT_EQ(formatter().timeForForCalendarWithOptionsIncludeSeconds(date, utc, F::MarsSolDate, false),
        QStringLiteral("53322.593"));
    // OverrideSeconds lengthens the sol date from three decimals to five, about one second of
    // resolution. It works here without OverrideActive, unlike in the clock times above.
    EXPECT_EQ(formatter().timeForForCalendarWithOptionsIncludeSeconds(
                  date, utc, F::MarsSolDate | F::OverrideSeconds, false),
        QStringLiteral("53322.59307"));
    // Unix time is rounded, not cut: 1704067200.6 reads 1704067201.
    EXPECT_EQ(formatter().timeForForCalendarWithOptionsIncludeSeconds(date + 0.6, utc, F::UnixTime, false),
        QStringLiteral("1704067201"));
}

// The offset is cut toward zero to whole hours before the letter is chosen. So -1800 s is 0 and
// gives Z, 19800 s is 5 and gives E, and -12600 s is -3 and gives P. The letters skip J, which
// stands for the reference zone, so +10 is K.
TEST_F(QXDateTimeFormatterTest, MilitaryLetters)
{
    useLocale(QStringLiteral("en_US"));
    // This has to follow useLocale, which clears the reference zone. Without it the two +9 rows
    // would have no reference to match.
    engine().setCurrentReferenceTimeZone(TimeZone::named(QStringLiteral("Asia/Tokyo")));
    const struct {
        TimeZone zone;
        const char* letter;
    } cases[] = {
        { *TimeZone::named(QStringLiteral("Asia/Tokyo")), "J" },
        { TimeZone::fixedOffset(9 * 3600), "J" }, // the reference zone's offset takes precedence
        { TimeZone::utc(), "Z" },
        { TimeZone::fixedOffset(-1800), "Z" },
        { TimeZone::fixedOffset(3600), "A" },
        { TimeZone::fixedOffset(19800), "E" },
        { TimeZone::fixedOffset(10 * 3600), "K" },
        { TimeZone::fixedOffset(12 * 3600), "M" },
        { TimeZone::fixedOffset(12 * 3600 + 2700), "M" },
        { TimeZone::fixedOffset(13 * 3600), "" },
        { TimeZone::fixedOffset(-3600), "N" },
        { TimeZone::fixedOffset(-12600), "P" },
        { TimeZone::fixedOffset(-12 * 3600), "Y" },
        { TimeZone::fixedOffset(-13 * 3600), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatter().fromTimeZoneToMilitaryZone(c.zone), QString::fromLatin1(c.letter))
            << c.zone.identifier().toStdString();
    // The letter is taken from the calendar's zone and joins the time without a space. Kolkata's
    // 5:30 counts as 5, hence E after 18:37.
    const platform::Calendar delhi = calendarIn(QStringLiteral("Asia/Kolkata"));
    EXPECT_EQ(formatter().timeForForCalendarWithOptionsIncludeSeconds(
                  utcDate(2024, 1, 1, 13, 7), delhi, F::Use24Hour | F::MilitaryLetter, false),
        QStringLiteral("18:37E"));
}

// Each change of locale within the test must reach the words straight away, so nothing cached from
// the previous language may survive useLocale. The region is dropped from the identifier: fr_CA
// reads fr.
TEST_F(QXDateTimeFormatterTest, LocaleWordsFollowTheLocale)
{
    useLocale(QStringLiteral("fr_CA"));
    EXPECT_EQ(formatter().localeIdentifier(), QStringLiteral("fr"));
    EXPECT_EQ(formatter().localizedToday(), QStringLiteral("Aujourd’hui"));
    EXPECT_EQ(formatter().localizedYesterday(), QStringLiteral("Hier"));
    EXPECT_EQ(formatter().localizedSameDay(), QStringLiteral("le même jour"));
    EXPECT_EQ(formatter().calendarWeekTranslated(), QStringLiteral("SC"));
    useLocale(QStringLiteral("de_DE"));
    EXPECT_EQ(formatter().localizedTomorrow(), QStringLiteral("Morgen"));
    EXPECT_EQ(formatter().toTranslated(), QStringLiteral("bis"));
    useLocale(QStringLiteral("en_GB"));
    EXPECT_EQ(formatter().localizedToday(), QStringLiteral("Today"));
    // Four entries in a fixed order: morning then afternoon, each first with a leading space and
    // then without.
    EXPECT_EQ(formatter().ampmSymbolsArray(),
        (QStringList {
            QStringLiteral(" am"), QStringLiteral("am"), QStringLiteral(" pm"), QStringLiteral("pm") }));
}

TEST_F(QXDateTimeFormatterTest, LocaleDigitsAndCountries)
{
    useLocale(QStringLiteral("ar_EG"));
    EXPECT_EQ(formatter().convertDigitToLocaleTwoDigit(7), QStringLiteral("٠٧"));
    // The fraction is dropped rather than rounded, so 12.9 gives 12 in Arabic digits.
    EXPECT_EQ(formatter().convertDigitToLocaleWithMinimumIntegerDigit(12.9f, 0), QStringLiteral("١٢"));
    useLocale(QStringLiteral("en_US"));
    EXPECT_EQ(formatter().convertDigitToLocaleFromDate(utcDate(2025, 3, 3, 9)), QStringLiteral("3"));
    // The language in the result need not be the main one of the country: DE gives en_DE while FR
    // gives fr_FR. A code that matches no country falls back to en_US.
    EXPECT_EQ(QXDateTimeFormatter::localeForCountryCode(QStringLiteral("DE")), QStringLiteral("en_DE"));
    EXPECT_EQ(QXDateTimeFormatter::localeForCountryCode(QStringLiteral("FR")), QStringLiteral("fr_FR"));
    EXPECT_EQ(QXDateTimeFormatter::localeForCountryCode(QStringLiteral("XX")), QStringLiteral("en_US"));
    // The abbreviation depends on the date as well as on the zone, as New York keeps daylight time
    // in July and standard time in January.
    const TimeZone newYork = *TimeZone::named(QStringLiteral("America/New_York"));
    EXPECT_EQ(QXDateTimeFormatter::localizedShortTimeZoneforTimeZoneForLocaleAtDate(
                  newYork, QStringLiteral("en_US"), utcDate(2024, 7, 1)),
        QStringLiteral("EDT"));
    EXPECT_EQ(QXDateTimeFormatter::localizedShortTimeZoneforTimeZoneForLocaleAtDate(
                  newYork, QStringLiteral("en_US"), utcDate(2024, 1, 1)),
        QStringLiteral("EST"));
}
