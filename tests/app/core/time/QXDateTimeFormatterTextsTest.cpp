#include "tests/app/core/time/TimeTestFixture.h"

using platform::Date;
using platform::TimeZone;
using zvtest::utcDate;

class QXDateTimeFormatterTextsTest : public zvtest::TimeEngineTest { };

// The settings build up from step to step. The order of the parts is fixed: city with a colon,
// week number in brackets, weekday, date, time.
TEST_F(QXDateTimeFormatterTextsTest, MenuBarLine)
{
    useLocale(QStringLiteral("en_GB"));
    const Date date = utcDate(2025, 3, 3, 9, 5);
    RBPrefTimeFormatModel* clock = clockSettings();
    EXPECT_EQ(formatter().stringLabelTimeWithDateFormMenubar(date), QStringLiteral("9:05"));
    clock->setShowDayOfTheWeek(1);
    clock->setShowDate(1);
    // Two spaces part the time from the line when the date is shown, and one space when only the
    // weekday stands before it.
    EXPECT_EQ(formatter().stringLabelTimeWithDateFormMenubar(date), QStringLiteral("Mon 3 Mar  9:05"));
    clock->setShowDate(0);
    EXPECT_EQ(formatter().stringLabelTimeWithDateFormMenubar(date), QStringLiteral("Mon 9:05"));
    clock->setShowWeek(1);
    clock->setUse24h(1);
    // 3 March 2025 is 63 days after Monday 30 December 2024, where week 1 began, so nine full
    // weeks have passed and it is in week 10. The 24-hour setting also pads the hour to 09.
    EXPECT_EQ(formatter().stringLabelTimeWithDateFormMenubar(date), QStringLiteral("(10) Mon 09:05"));
    clock->setShowCityName(1);
    // The city text is held by the formatter itself, while the setting only decides whether it is
    // shown.
    formatter().setCurrentReferenceTimeZoneCity(QStringLiteral("London"));
    EXPECT_EQ(formatter().stringLabelTimeWithDateFormMenubar(date), QStringLiteral("London: (10) Mon 09:05"));
    // A change of locale leaves the clock settings alone: the weekday, the city and the 24-hour
    // form carry over, and only the order of day and month turns to Mar 3.
    useLocale(QStringLiteral("en_US"));
    clock->setShowDate(1);
    clock->setShowWeek(0);
    clock->setDisplayTimeWithSeconds(1);
    EXPECT_EQ(
        formatter().stringLabelTimeWithDateFormMenubar(date), QStringLiteral("London: Mon Mar 3  09:05:00"));
    useLocale(QStringLiteral("hi_IN"));
    clock->setShowCityName(0);
    const QString hindi = formatter().stringLabelTimeWithDateFormMenubar(date);
    // Date, weekday and time are all on here, yet the double space used in the English lines must
    // not appear in Hindi.
    EXPECT_FALSE(hindi.contains(QStringLiteral("  "))) << hindi.toStdString();
}

// The quarter letters are worked out by the program from the chosen start month, while the rest of
// the pattern keeps its usual meaning. Text in quotes has to come through untouched, even when it
// begins with a Q as in 'Quarter'.
TEST_F(QXDateTimeFormatterTextsTest, CustomFormatsWithQuartersAndWeeks)
{
    useLocale(QStringLiteral("en_US"));
    RBPrefTimeFormatModel* clock = clockSettings();
    clock->setCustomFormatDate(1);
    const Date may = utcDate(2024, 5, 15, 14, 30);
    const struct {
        // The results fit months counted from 0 for January. May is 4: with start 3 it is one
        // month in, quarter 1; with start 0 it is four months in, quarter 2; with start 9 it is
        // seven months in after wrapping by twelve, quarter 3.
        qint64 quarterStart;
        // The number of letters sets the form: Q gives 2, QQ gives 02, QQQ gives Q2 and QQQQ gives
        // 2nd quarter. A small q reads as a number as well.
        const char* pattern;
        // The two dates on the 31st guard the end of a month: 31 May must stay in quarter 2 and 31
        // August in quarter 3, without sliding into the month after.
        Date date;
        const char* expected;
    } cases[] = {
        { 3, "yyyy QQQ", may, "2024 Q1" },
        { 0, "yyyy QQQ", may, "2024 Q2" },
        { 0, "Q", may, "2" },
        { 0, "QQ/yy", may, "02/24" },
        { 0, "QQQQ", may, "2nd quarter" },
        { 9, "'Quarter' q, yyyy", may, "Quarter 3, 2024" },
        { 0, "QQQ", utcDate(2024, 5, 31, 12), "Q2" },
        { 0, "QQQ", utcDate(2024, 8, 31, 12), "Q3" },
        { 0, "'W'ww QQQ", may, "W20 Q2" },
        { 0, "'W'ww", may, "W20" },
    };
    for (const auto& c : cases) {
        // Both settings are written before each row, so no row depends on the start month or
        // pattern of the one before.
        calendarSettings()->setCalendarYearlyQuarterStart(c.quarterStart);
        clock->setCustomFormatDateString(QString::fromUtf8(c.pattern));
        EXPECT_EQ(formatter().stringLabelTimeWithDateFormMenubar(c.date), QString::fromUtf8(c.expected))
            << c.pattern;
    }
}

TEST_F(QXDateTimeFormatterTextsTest, CustomFormatWeekLettersTakeTheProgramsWeekOnlyWithAQuarter)
{
    useLocale(QStringLiteral("en_US"));
    RBPrefTimeFormatModel* clock = clockSettings();
    clock->setCustomFormatDate(1);
    // 3 January 2021 is week 2 in US numbering, while ISO numbering with Monday weeks calls it 53.
    calendarSettings()->setCalendarWeekStyleStandard(0);
    // With weeks from Monday, 3 January 2021 is the last day of the week that began on 28
    // December. That week has three days in 2021: too few under a four-day minimum, so it stays
    // week 53, but enough when one day will do, so it is week 1.
    calendarSettings()->setCalendarStartWeekOn(2);
    const Date date = utcDate(2021, 1, 3, 12);
    // The same date and settings are formatted twice, and only the added Q in the second pattern
    // changes who numbers the week.
    clock->setCustomFormatDateString(QStringLiteral("'Week' ww"));
    const QString platformWeek = formatter().stringLabelTimeWithDateFormMenubar(date);
    clock->setCustomFormatDateString(QStringLiteral("'Week' ww Q"));
    EXPECT_EQ(formatter().stringLabelTimeWithDateFormMenubar(date), QStringLiteral("Week 53 1"));
    // The platform numbers weeks by the calendar's own minimum days (1 in en_US).
    EXPECT_EQ(platformWeek, QStringLiteral("Week 01"));
    // Custom formatting is still switched on here. With no pattern to apply, the line goes back to
    // the ordinary clock text.
    clock->setCustomFormatDateString(QString());
    EXPECT_EQ(formatter().stringLabelTimeWithDateFormMenubar(date), QStringLiteral("12:00"));
}

// The Korean day period must replace only what the letter a produced. The city and the quoted text
// both contain PM and AM as bait, so a plain search and replace over the finished line would
// damage them.
TEST_F(QXDateTimeFormatterTextsTest, AMPMCorrectionStaysInsideTheAMPMField)
{
    useLocale(QStringLiteral("ko_KR"));
    RBPrefTimeFormatModel* clock = clockSettings();
    clock->setCustomFormatDate(1);
    clock->setCustomFormatDateString(QStringLiteral("'PM AM' h:mm a"));
    clock->setShowCityName(1);
    formatter().setCurrentReferenceTimeZoneCity(QStringLiteral("PAMPLONA PM"));
    EXPECT_EQ(formatter().stringLabelTimeWithDateFormMenubar(utcDate(2024, 1, 1, 13, 7)),
        QStringLiteral("PAMPLONA PM: PM AM 1:07 오후"));
    // The morning case is needed too, since the afternoon one cannot show that the other symbol is
    // kept to its field.
    EXPECT_EQ(formatter().stringLabelTimeWithDateFormMenubar(utcDate(2024, 1, 1, 9, 7)),
        QStringLiteral("PAMPLONA PM: PM AM 9:07 오전"));
}

TEST_F(QXDateTimeFormatterTextsTest, NamesAndLabels)
{
    useLocale(QStringLiteral("en_GB"));
    // Months count from 0 and wrap at twelve, so 12 is January again.
    EXPECT_EQ(formatter().stringMonthFromInteger(0), QStringLiteral("January"));
    EXPECT_EQ(formatter().stringMonthFromInteger(12), QStringLiteral("January"));
    EXPECT_EQ(formatter().stringMonthFromInteger(11), QStringLiteral("December"));
    // Weekdays count from 1 for Sunday and wrap at seven in both directions: 8 is Sunday again and
    // 0 is Saturday.
    EXPECT_EQ(formatter().stringWeekDayFromInteger(1), QStringLiteral("Sun"));
    EXPECT_EQ(formatter().stringWeekDayFromInteger(8), QStringLiteral("Sun"));
    EXPECT_EQ(formatter().stringWeekDayFromInteger(0), QStringLiteral("Sat"));
    EXPECT_EQ(formatter().stringFullWeekDayFromInteger(2), QStringLiteral("Monday"));
    const Date date = utcDate(2025, 3, 3, 9);
    EXPECT_EQ(formatter().stringWeekDayFromDate(date), QStringLiteral("Mon"));
    EXPECT_EQ(formatter().stringLabelDate(date), QStringLiteral("Mon, 3 Mar"));
    EXPECT_EQ(formatter().stringLabelMonthYearFromDate(date), QStringLiteral("March 2025"));
    EXPECT_EQ(formatter().stringLabelShortMonthYearFromDate(date), QStringLiteral("Mar 2025"));
    EXPECT_EQ(formatter().stringLabelDayFromDate(date), QStringLiteral("3"));
    EXPECT_EQ(formatter().stringLabelDateLocalFormatForDate(date), QStringLiteral("Monday, 3 March 2025"));
    // The end shows its date only when it falls on another day. From 9:00, one hour more stays on
    // Monday, while plus 14 and plus 17 hours run from 23:00 to 2:00 on Tuesday.
    EXPECT_EQ(formatter().stringLabelRangeDateAndTimeEndDate(date, date + 3600),
        QStringLiteral("Mon, 3 Mar 9:00 to 10:00"));
    EXPECT_EQ(formatter().stringLabelRangeDateAndTimeEndDate(date + 14 * 3600, date + 17 * 3600),
        QStringLiteral("Mon, 3 Mar 11:00 to Tue, 4 Mar 2:00"));
    EXPECT_EQ(formatter().timeIntervalToString(5400), QStringLiteral("1 hour, 30 minutes"));
    // The hour is a decimal number, so 17.5 means half past five in the afternoon.
    EXPECT_EQ(
        formatter().stringWorkingHourTimeWithHourIntegerWithOptions(17.5f, QXDateTimeFormatter::Use24Hour),
        QStringLiteral("17:30"));
    // Only the two times are looked for, so the wording and the separator around them are left
    // free.
    const QString range = formatter().stringForHourIntervalFromDateToDate(date, date + 3600);
    EXPECT_TRUE(range.contains(QStringLiteral("09:00:00")) && range.contains(QStringLiteral("10:00:00")))
        << range.toStdString();
    useLocale(QStringLiteral("fr_FR"));
    EXPECT_EQ(formatter().stringLabelDate(date), QStringLiteral("lun. 3 mars"));
}

// Minutes are written only when there are some, so 3600 reads +1 and 19800 reads +5:30. The sign
// has to be kept apart from the hour: -1800 has 0 hours and must still read -0:30. Seconds below a
// minute do not count, so 59 either way reads like no difference.
TEST_F(QXDateTimeFormatterTextsTest, ShortSignedDifferences)
{
    const struct {
        int offset;
        const char* text;
    } cases[] = { { 19800, "+5:30" }, { -12600, "-3:30" }, { 3600, "+1" }, { -1800, "-0:30" }, { 0, "" },
        { 59, "" }, { -59, "" }, { -36000, "-10" }, { 45 * 60, "+0:45" } };
    const Date date = utcDate(2024, 7, 1);
    for (const auto& c : cases)
        EXPECT_EQ(QXDateTimeFormatter::diffTimeZoneAFromTimezoneBAtDate(
                      TimeZone::fixedOffset(c.offset), TimeZone::utc(), date),
            QString::fromLatin1(c.text))
            << c.offset;
    // Offsets are taken at the date: New York is 5 hours behind London in January and in July.
    const TimeZone newYork = *TimeZone::named(QStringLiteral("America/New_York"));
    const TimeZone london = *TimeZone::named(QStringLiteral("Europe/London"));
    EXPECT_EQ(
        QXDateTimeFormatter::integerDiffTimeZoneAFromTimezoneBAtDate(newYork, london, utcDate(2024, 1, 1)),
        -18000);
    // On 20 March 2024 New York has already moved to daylight time and London has not, so the gap
    // is four hours for those weeks instead of five.
    EXPECT_EQ(
        QXDateTimeFormatter::integerDiffTimeZoneAFromTimezoneBAtDate(newYork, london, utcDate(2024, 3, 20)),
        -14400);
}

// Whole hours use the full word with its singular and plural, and a part of an hour switches to
// short units. In German, half an hour still names its 0 hours. Hindi has no phrase of its own in
// these rows and takes the English one.
TEST_F(QXDateTimeFormatterTextsTest, DifferencePhrasesByLanguage)
{
    const struct {
        const char* locale;
        int seconds;
        const char* phrase;
    } cases[] = {
        { "fr_FR", -3600, "1\u00A0h de moins" },
        { "fr_FR", -7200, "2\u00A0h de moins" },
        { "fr_FR", 19800, "5\u00A0h 30\u00A0mn de plus" },
        { "es_ES", -3600, "1 hora menos" },
        { "es_ES", -7200, "2 horas menos" },
        { "es_ES", 3600, "1 hora más" },
        { "es_ES", -5400, "1 h y 30 min menos" },
        { "de_DE", -3600, "minus 1 Stunde" },
        { "de_DE", 10800, "plus 3 Stunden" },
        { "de_DE", -1800, "minus 0 Std. 30 Min." },
        { "en_US", 19800, "5h 30m ahead" },
        { "en_US", -3600, "1 hour behind" },
        { "en_US", 0, "" },
        { "hi_IN", -7200, "2 hours behind" },
    };
    for (const auto& c : cases) {
        useLocale(QString::fromLatin1(c.locale));
        EXPECT_EQ(formatter().stringFromTimeInterval(c.seconds), QString::fromUtf8(c.phrase))
            << c.locale << " " << c.seconds;
    }
    // The second argument makes Berlin the system zone. As useLocale leaves no reference zone set,
    // the difference is measured from Berlin, and London is one hour behind it in January.
    useLocale(QStringLiteral("de_DE"), QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(formatter().diffTimeFromReferenceTimezoneAtDate(
                  *TimeZone::named(QStringLiteral("Europe/London")), utcDate(2024, 1, 1)),
        QStringLiteral("minus 1 Stunde"));
}
