/*
 * Checks how a date turns into the one or two lines of text the date widget shows, and how the
 * style enumerations are stored. The tests that format text fix the locale and the time zone
 * through a scoped object before any date is formatted, and some fix the clock as well. The model
 * tests share one sequence: set the date and the style, apply the style to the formatter bundle,
 * then have the model rebuild its strings, which are compared with fixed text. The last test takes
 * codes through encoding and decoding, with containers that must be refused.
 */
#include "platform/core/Clock.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "widgets/calendar/DateStyle.h"
#include "widgets/calendar/MiniCalendarCurrentDayStyle.h"
#include "widgets/calendar/WidgetDateView.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace calendarwidget;
using platform::Date;

namespace {
// In Paris this is 13:00, one hour ahead of UTC because summer time starts only on 29 March.
const Date tuesdayMarch17(1773748800); // Tuesday 2026-03-17 12:00 UTC
} // namespace

TEST(DateTexts, WidgetDateViewWritesTheShortWeekdayAndTheDay)
{
    struct Case {
        const char* locale;
        const char* top;
        const char* bottom;
    };
    const Case cases[] = { { "en_US", "TUE", "17" }, { "de_DE", "DI.", "17" }, { "fr_FR", "MAR.", "17" },
        { "ar_EG", "الثلاثاء", "١٧" } };
    for (const Case& c : cases) {
        const platform::ScopedLocaleAndTimeZone scope(c.locale, "Europe/Paris");
        // The clock stands five days later, on Sunday the 22nd, so a view that wrote the present
        // day instead of the date it was given would show 22 and fail.
        const platform::ScopedFakeClock clock(tuesdayMarch17 + 5 * 86400);
        const WidgetDateView view(tuesdayMarch17);
        // Only the top string is put in capitals before comparing, so the test leaves open in
        // which case the model holds it. The bottom string is compared as it is, which makes the
        // ar_EG row demand Arabic digits.
        EXPECT_EQ(view.dateModel->dateStringTop.toUpper(), QString::fromUtf8(c.top)) << c.locale;
        EXPECT_EQ(view.dateModel->dateStringBottom, QString::fromUtf8(c.bottom)) << c.locale;
    }
}

TEST(DateTexts, StylesSetTheFormattersByTheTable)
{
    // The week rows depend on this locale: with weeks from Sunday and week 1 holding 1 January,
    // week 12 runs from 15 to 21 March 2026.
    const platform::ScopedLocaleAndTimeZone scope("en_US", "Europe/Paris");
    struct Case {
        DateStyle style;
        int code;
        const char* top; // empty: no first line
        const char* bottom;
    };
    // The rows stand in the order of allCases(), which the loop compares index by index. The codes
    // follow an order of their own: monthnumber is third in the list but has code 12.
    const Case cases[] = {
        { DateStyle::daynumber, 0, "", "17" },
        { DateStyle::weeknumber, 1, "", "12" },
        { DateStyle::monthnumber, 12, "", "3" },
        { DateStyle::monthname, 2, "", "March" },
        { DateStyle::dayname, 3, "", "Tuesday" },
        { DateStyle::shortmonthname, 4, "", "Mar" },
        { DateStyle::shortdayname, 5, "", "Tue" },
        { DateStyle::shortmonthnameanddaynumber, 6, "Mar", "17" },
        { DateStyle::shortdaynameanddaynumber, 7, "Tue", "17" },
        { DateStyle::weeknumberwithtitle, 8, "Week", "12" },
        { DateStyle::systemfulldate, 9, "", "Tuesday, March 17, 2026" },
        { DateStyle::systemmediumdate, 10, "", "Mar 17, 2026" },
        { DateStyle::systemshortdate, 11, "", "3/17/26" },
    };
    // A different size has to stop the test here, since the loop indexes allCases() by row number.
    ASSERT_EQ(DateStyleCoding::allCases().size(), std::size(cases));
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.code);
        EXPECT_EQ(DateStyleCoding::allCases()[i], c.style);
        EXPECT_EQ(DateStyleCoding::code(c.style), c.code);
        DisplayDateModel model;
        model.date = tuesdayMarch17;
        model.dateStyle = c.style;
        // The bundle holds its own copy of the style and its formatters take it up only in
        // applyDateStyle(), so that call must come before the strings are rebuilt.
        model.dateFormatter.dateformat = c.style;
        model.dateFormatter.applyDateStyle();
        model.updateDateStringTop();
        model.updateDateStringBottom();
        EXPECT_EQ(model.dateStringTop, QString::fromUtf8(c.top));
        // The optional is set only for styles with a first line; the right side is false when the
        // expected text starts with its terminator, that is, when it is empty.
        EXPECT_EQ(model.lastTimeStringTop.has_value(), *c.top != 0);
        EXPECT_EQ(model.dateStringBottom, QString::fromUtf8(c.bottom));
    }
    // A new bundle writes the full weekday name until a style is applied.
    DateDateFormmatter formatter;
    EXPECT_EQ(formatter.dateFormatterBottom.stringFromDate(tuesdayMarch17), "Tuesday");
    // Assigning the style changes no formatter yet: once applied, daynumber would write 17, but
    // the next line still reads Tuesday.
    formatter.dateformat = DateStyle::daynumber;
    EXPECT_EQ(formatter.dateFormatterBottom.stringFromDate(tuesdayMarch17), "Tuesday");
}

TEST(DateTexts, WeekNumbersFollowTheLocalesCalendar)
{
    // Sunday 2026-01-04: week 2 where weeks start on Sunday and the first has one day, week 1 in
    // ISO weeks.
    const Date sunday(1767528000);
    // This Sunday closes the ISO week of 29 December to 4 January but opens the American week of 4
    // to 10 January, so one date tells the two rules apart.
    for (const auto& [locale, week] : { std::pair { "en_US", "2" }, std::pair { "de_DE", "1" } }) {
        const platform::ScopedLocaleAndTimeZone scope(locale, "Europe/Paris");
        DisplayDateModel model;
        model.date = sunday;
        model.dateFormatter.dateformat = DateStyle::weeknumber;
        model.dateFormatter.applyDateStyle();
        model.updateDateStringBottom();
        EXPECT_EQ(model.dateStringBottom, week) << locale;
    }
}

TEST(DateTexts, PublishesOnlyChangesAndShiftsByMonthOrDay)
{
    const platform::ScopedLocaleAndTimeZone scope("en_US", "Europe/Paris");
    {
        // An entry of today: the second round publishes nothing new.
        const platform::ScopedFakeClock clock(tuesdayMarch17);
        DisplayDateModel model;
        // The spy listens from before the style is set, so the count of 2 means one signal for
        // each string that gets its first text and none for the setup.
        QSignalSpy spy(&model, &DisplayDateModel::changed);
        model.dateStyle = DateStyle::shortdaynameanddaynumber;
        model.dateFormatter.dateformat = DateStyle::shortdaynameanddaynumber;
        model.dateFormatter.applyDateStyle();
        model.updateDateStringBottom();
        model.updateDateStringTop();
        EXPECT_EQ(spy.count(), 2);
        // One hour later it is 14:00 on the same Tuesday, both strings come out equal to the old
        // ones, and the count has to stay at 2.
        model.date = tuesdayMarch17 + 3600;
        model.updateDateStringBottom();
        model.updateDateStringTop();
        EXPECT_EQ(spy.count(), 2);
    }
    struct Case {
        float offsetMonth;
        float offsetDay;
        const char* shown;
    };
    // A month offset other than zero wins over the day offset and lands on the first midnight of a
    // month, its fraction cut toward zero: 1.9 gives April, and -0.5 gives March itself although 4
    // days are set too. A day offset keeps its fraction and the time of day: 13:00 on the 17th
    // plus 36 hours is 01:00 on the 19th.
    const Case cases[] = { { 1.9f, 0, "Apr 1, 2026, 00:00" }, { -0.5f, 4, "Mar 1, 2026, 00:00" },
        { -1, 0, "Feb 1, 2026, 00:00" }, { 0, 1.5f, "Mar 19, 2026, 01:00" },
        { 0, 0, "Mar 17, 2026, 13:00" } };
    for (const Case& c : cases) {
        DisplayDateModel model;
        model.date = tuesdayMarch17;
        model.offsetMonth = c.offsetMonth;
        model.offsetDay = c.offsetDay;
        platform::DateFormatter formatter;
        formatter.setDateFormat("MMM d, yyyy, HH:mm");
        EXPECT_EQ(formatter.stringFromDate(model.displayedDate()), c.shown)
            << c.offsetMonth << " " << c.offsetDay;
    }
}

TEST(DateTexts, EnumerationsCodeTheirNumberUnderRawValue)
{
    EXPECT_EQ(DateStyleCoding::encode(DateStyle::monthnumber), (QVariantMap { { "rawValue", 12 } }));
    EXPECT_EQ(DateStyleCoding::decode(QVariantMap { { "rawValue", 12 } }).value, DateStyle::monthnumber);
    // The stored number is the style's code, not its index in allCases(), where index 2 is
    // monthnumber.
    EXPECT_EQ(DateStyleCoding::decode(QVariantMap { { "rawValue", 2 } }).value, DateStyle::monthname);
    EXPECT_EQ(DateStyleCoding::decode(QVariantMap { { "rawValue", 11 } }).value, DateStyle::systemshortdate);
    for (int code = 0; code <= 12; ++code)
        EXPECT_EQ(
            DateStyleCoding::code(
                *DateStyleCoding::decode(DateStyleCoding::encode(*DateStyleCoding::fromCode(code))).value),
            code);
    struct Failure {
        QVariant container;
        CodingError error;
    };
    // The error tells how far decoding got: without the key it is keyNotFound, with a value that
    // is no integer, even the text "1", it is typeMismatch, and an integer without a case, such as
    // 13, is unknownValue.
    const Failure failures[] = {
        { QVariantMap { { "rawValue", 13 } }, CodingError::unknownValue },
        { QVariantMap { { "rawValue", -1 } }, CodingError::unknownValue },
        { QVariantMap { { "value", 1 } }, CodingError::keyNotFound },
        { QVariantMap {}, CodingError::keyNotFound },
        { QVariantMap { { "rawValue", "1" } }, CodingError::typeMismatch },
        { QVariantMap { { "rawValue", 1.5 } }, CodingError::typeMismatch },
    };
    for (const Failure& f : failures) {
        const auto decoded = DateStyleCoding::decode(f.container);
        EXPECT_FALSE(decoded.value);
        EXPECT_EQ(decoded.error, f.error);
    }

    using Style = MiniCalendarCurrentDayStyle;
    EXPECT_EQ(MiniCalendarCurrentDayStyleCoding::allCases(),
        (QList<Style> { Style::circle, Style::circlefull, Style::image }));
    for (int n = 0; n < 3; ++n) {
        const auto decoded = MiniCalendarCurrentDayStyleCoding::decode(QVariantMap { { "rawValue", n } });
        ASSERT_TRUE(decoded.value);
        EXPECT_EQ(
            MiniCalendarCurrentDayStyleCoding::encode(*decoded.value), (QVariantMap { { "rawValue", n } }));
    }
    // The three styles use 0 to 2, so these are the nearest numbers on either side that must be
    // refused.
    for (int n : { 3, -1 })
        EXPECT_EQ(MiniCalendarCurrentDayStyleCoding::decode(QVariantMap { { "rawValue", n } }).error,
            CodingError::unknownValue);
    EXPECT_EQ(MiniCalendarCurrentDayStyleCoding::decode(QVariantMap {}).error, CodingError::keyNotFound);

    // Keys match by exact spelling, capitals included, and have no integer form.
    EXPECT_TRUE(Key::fromString("rawValue"));
    EXPECT_FALSE(Key::fromString("RawValue"));
    EXPECT_FALSE(Key::fromInt(0));
    EXPECT_FALSE(Key::rawValue().intValue());
}
