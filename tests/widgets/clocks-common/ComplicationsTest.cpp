/*
 * Checks the short texts and the working-hours status shown for a city next to its clock. Each
 * test first sets the locale and system zone through a scoped object, since phrases, offsets and
 * day words depend on them, and then asks for a text at a fixed instant. Where "today" matters, a
 * fake clock supplies the current moment separately from the date being described. City keys are
 * looked up in the built-in database, so the expected values rest on its zones and days off.
 */
#include "platform/core/Clock.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "widgets/clocks-common/QXMessagesObjectSwift.h"
#include "widgets/clocks-common/WorkingHours.h"
#include "widgets/clocks-common/ZVComplicationsModel.h"

#include <gtest/gtest.h>

using namespace clockwidgets;

namespace {
// Named because a no-break space looks like an ordinary one in source, and the comparisons below
// tell them apart.
const QString nbsp = QString(QChar(0x00A0));
// Paris is at 01:00 and Kolkata at 05:30 at this instant, both still on Wednesday.
const platform::Date wednesdayMidnightUtc(1768348800); // 2026-01-14 00:00 UTC
const std::optional<QString> paris = QString("Paris, France");
const std::optional<QString> kolkata = QString("Kolkata, India");
} // namespace

TEST(QXMessagesObjectSwift, PhrasesByLanguage)
{
    struct Case {
        const char* locale;
        QString behindSeveral, behindOne, aheadSeveral, aheadOne, minutesAhead, minutesBehind, unit;
    };
    // Spacing and word order are compared exactly and vary within a language: French has an
    // ordinary space in "3 h de moins" but a no-break space in "3 h de plus", and Japanese has
    // none. Norwegian has no phrases of its own here and gets the English ones.
    const Case cases[] = {
        { "pt_BR", "3 horas a menos", "1 hora a menos", "3 horas a mais", "1 hora a mais", "5h30min a mais",
            "5h30min a menos", "CET +1" + nbsp + "h" },
        { "de_DE", "minus 3 Stunden", "minus 1 Stunde", "plus 3 Stunden", "plus 1 Stunde",
            "plus 5 Std. 30 Min.", "minus 5 Std. 30 Min.", "CET +1" + nbsp + "Std." },
        { "he_IL", "3 שעות אחורה", "1 שעות אחורה", "3 שעות קדימה", "שעה 1 קדימה", "5:30 קדימה", "5:30 אחורה",
            "CET +1" + nbsp + "שעה" },
        { "fr_FR", "3 h de moins", "1 h de moins", "3" + nbsp + "h de plus", "1" + nbsp + "h de plus",
            "5" + nbsp + "h 30" + nbsp + "mn de plus", "5" + nbsp + "h 30" + nbsp + "mn de moins",
            "CET +1" + nbsp + "h" },
        { "ja_JP", "-3時間", "-1時間", "+3時間", "+1時間", "+5時間30分", "-5時間30分", "CET +1時間" },
        { "en_GB", "3 hours behind", "1 hour behind", "3 hours ahead", "1 hour ahead", "5h 30m ahead",
            "5h 30m behind", "CET +1" + nbsp + "h" },
        { "nb_NO", "3 hours behind", "1 hour behind", "3 hours ahead", "1 hour ahead", "5h 30m ahead",
            "5h 30m behind", "CET +1" + nbsp + "h" },
    };
    for (const auto& c : cases) {
        const platform::ScopedLocaleAndTimeZone scope(c.locale, "UTC");
        // The numbers arrive as finished text, and singular and plural are separate functions, so
        // the caller must pick the right one.
        EXPECT_EQ(QXMessagesObjectSwift::translateHoursBehind("3"), c.behindSeveral) << c.locale;
        EXPECT_EQ(QXMessagesObjectSwift::translateHourBehind("1"), c.behindOne) << c.locale;
        EXPECT_EQ(QXMessagesObjectSwift::translateHoursAhead("3"), c.aheadSeveral) << c.locale;
        EXPECT_EQ(QXMessagesObjectSwift::translateHourAhead("1"), c.aheadOne) << c.locale;
        EXPECT_EQ(QXMessagesObjectSwift::translateHoursMinutesAhead("5", "30"), c.minutesAhead) << c.locale;
        EXPECT_EQ(QXMessagesObjectSwift::translateHoursMinutesBehind("5", "30"), c.minutesBehind) << c.locale;
        EXPECT_EQ(QXMessagesObjectSwift::translateHours("CET +1"), c.unit) << c.locale;
    }
    // The script and region are dropped from the locale, leaving the bare language.
    const platform::ScopedLocaleAndTimeZone scope("zh_Hans_CN", "UTC");
    EXPECT_EQ(QXMessagesObjectSwift::languageCode(), "zh");
}

TEST(ZVComplicationsModel, TimeOffsetPhrases)
{
    struct Case {
        const char* systemZone;
        std::optional<QString> city;
        QString expected;
    };
    // The phrase is the city's offset minus the system's: Paris at +1 seen from New York at -5 is
    // 6 hours ahead, and from Tokyo at +9 it is 8 behind. An equal offset, "OS Time" and no city
    // all give an empty text.
    const Case cases[] = {
        { "America/New_York", paris, "6 hours ahead" },
        { "Europe/London", paris, "1 hour ahead" },
        { "UTC", kolkata, "5h 30m ahead" },
        { "Asia/Kolkata", QString("London, United Kingdom"), "5h 30m behind" },
        { "Asia/Tokyo", paris, "8 hours behind" },
        { "Europe/Paris", paris, "" },
        { "Europe/Paris", QString("OS Time"), "" },
        { "Europe/Paris", std::nullopt, "" },
    };
    for (const auto& c : cases) {
        const platform::ScopedLocaleAndTimeZone scope("en_US", c.systemZone);
        // Value 3 selects the offset phrase.
        EXPECT_EQ(ZVComplicationsModel::complicationTextValueCityKeyDate(3, c.city, wednesdayMidnightUtc),
            c.expected)
            << c.systemZone << " " << c.city.value_or("none").toStdString();
    }
}

TEST(ZVComplicationsModel, TextsOfEachValue)
{
    const platform::ScopedLocaleAndTimeZone scope("en_US", "Europe/Paris");
    // The current moment is 01:00 on Wednesday in Paris, while the described date is 14:05 that
    // day; "Today" compares the two.
    const platform::ScopedFakeClock clock(wednesdayMidnightUtc);
    const platform::Date thirteenFiveUtc = wednesdayMidnightUtc + 13 * 3600 + 5 * 60; // 14:05 in Paris
    struct Case {
        int value;
        std::optional<QString> city;
        QString expected;
    };
    // Value 2 takes what follows the last comma of the key, or the whole key if it has none. The
    // reference-zone values write the difference from that zone: Kolkata against CET is 5:30 - 1 =
    // 4:30, Paris against PST is 1 + 8 = 9, and Tehran against MSK is 3:30 - 3 = 0:30. A city at
    // the reference's own offset shows the abbreviation alone.
    const Case cases[] = {
        { 0, paris, "" },
        { 1, paris, "" },
        { 2, paris, "France" },
        { 2, QString("OS Time"), "OS Time" },
        { 2, QString("Indianapolis, Indiana, United States"), "United States" },
        { 2, std::nullopt, "" },
        { 4, paris, "" },
        { 6, paris, "" },
        { 7, paris, "" },
        { 21, paris, "" },
        { -1, paris, "" },
        { 5, paris, "Today" },
        { 8, paris, "Wednesday" },
        { 9, paris, "2:05 PM" },
        { 10, paris, "14:05" },
        { 10, kolkata, "18:35" },
        { 10, QString("OS Time"), "14:05" },
        { 17, kolkata, "UTC +5:30" + nbsp + "h" },
        { 18, paris, "CET" },
        { 18, kolkata, "CET +4:30" + nbsp + "h" },
        { 11, paris, "PST +9" + nbsp + "h" },
        { 19, QString("Tehran, Iran"), "MSK +0:30" + nbsp + "h" },
        { 15, QString("Reykjavik, Iceland"), "GMT" },
        { 20, paris, "1/14/26" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZVComplicationsModel::complicationTextValueCityKeyDate(c.value, c.city, thirteenFiveUtc),
            c.expected)
            << c.value << " " << c.city.value_or("none").toStdString();
    // Daylight saving time changes the reference's abbreviation.
    const platform::Date july(1784030400); // 2026-07-14 12:00 UTC
    // The fake clock still stands in January, so the abbreviation must follow the date passed in,
    // not the current moment.
    EXPECT_EQ(ZVComplicationsModel::complicationTextValueCityKeyDate(18, paris, july), "CEST");
}

TEST(ZVComplicationsModel, DayWordAcrossMidnight)
{
    // The month boundary matters: 28 February and 1 March must count as neighbouring days, which
    // comparing day numbers alone would miss.
    const platform::ScopedLocaleAndTimeZone scope("en_US", "Europe/Paris");
    // 00:30 on 1 March in Paris is 23:30 on 28 February in Reykjavik and 05:00 in Kolkata.
    const platform::Date lateFebruary(1772321400);
    const platform::ScopedFakeClock clock(lateFebruary);
    EXPECT_EQ(
        ZVComplicationsModel::dayWordCityKeyDate(QString("Reykjavik, Iceland"), lateFebruary), "Yesterday");
    EXPECT_EQ(ZVComplicationsModel::dayWordCityKeyDate(kolkata, lateFebruary), "Today");
    // From New York it is 18:30 on 28 February, so the same Kolkata morning is now a day ahead.
    // This scope is nested in the Paris one and is destroyed before it.
    const platform::ScopedLocaleAndTimeZone fromNewYork("en_US", "America/New_York");
    EXPECT_EQ(ZVComplicationsModel::dayWordCityKeyDate(kolkata, lateFebruary), "Tomorrow");
}

TEST(WorkingHours, StatusByHalfHourAndDaysOff)
{
    const platform::ScopedLocaleAndTimeZone scope("en_US", "UTC");
    // One entry per half hour of the day, 24 * 2 = 48, keyed by the hour with ".0" or ".5".
    const auto table = WorkingHours::defaultTable();
    EXPECT_EQ(table.size(), 48);
    EXPECT_EQ(table.value("8.5"), 2);
    EXPECT_EQ(table.value("9.0"), 0);
    EXPECT_EQ(table.value("23.5"), 2);
    struct Case {
        int hour, minute; // in Paris, on a Wednesday
        int status;
    };
    // Pairs of minutes on both sides of each change: status 0 runs from 9:00 to 16:59, 1 from
    // 17:00 to 19:59, and 2 covers the rest. 9:29 still belongs to the "9.0" entry.
    const Case cases[] = { { 8, 59, 2 }, { 9, 0, 0 }, { 9, 29, 0 }, { 16, 59, 0 }, { 17, 0, 1 },
        { 19, 59, 1 }, { 20, 0, 2 }, { 0, 0, 2 } };
    for (const auto& c : cases) {
        // Paris is one hour ahead of UTC in January, so 9:00 there is 08:00 UTC; hour 0 reaches
        // back to 23:00 UTC on Tuesday.
        const platform::Date date = wednesdayMidnightUtc + (c.hour - 1) * 3600 + c.minute * 60;
        EXPECT_EQ(WorkingHours::businessHoursStatusCityKeyDate(paris, date), c.status)
            << c.hour << ":" << c.minute;
    }
    // Noon UTC is 13:00 in Paris, which the hours alone would give status 0; the 2 comes from
    // Saturday being a day off there.
    const platform::Date saturdayNoon(1768651200);
    EXPECT_EQ(WorkingHours::businessHoursStatusCityKeyDate(paris, saturdayNoon), 2);
    // Without a city there is no day-off test: the system zone's hours alone.
    EXPECT_EQ(WorkingHours::businessHoursStatusCityKeyDate(std::nullopt, saturdayNoon), 0);
    // The calendar's zone decides which half hour an instant falls in, so it is set before the
    // keys are asked for.
    platform::Calendar calendar = platform::Calendar::gregorian();
    calendar.setTimeZone(platform::TimeZone::utc());
    EXPECT_EQ(WorkingHours::halfHourKeyFor(wednesdayMidnightUtc + 9 * 3600 + 30 * 60, calendar), "9.5");
    // Weekdays count from Sunday as 1, which makes Saturday 7, the same numbering as in the
    // days-off lists.
    EXPECT_EQ(WorkingHours::weekdayNumberTextAtCalendar(saturdayNoon, calendar), "7");
}
