#include "app/calendar/KVCalendarObjectDates.h"
#include "tests/app/calendar/CalendarFixture.h"

#include <gtest/gtest.h>

namespace {
class CalendarDatesTest : public CalendarFixture { };

double seconds(std::optional<platform::Date> date)
{
    return date ? date->timeIntervalSince1970() : -1;
}
} // namespace

// With Monday first, the leading column of a month whose 1st is a Wednesday starts two days
// before the 1st and its third column starts on the 1st, also for months before the origin in a
// zone west of Greenwich (where the origin is 1 December 1969 and the column indexes are negative).
TEST_F(CalendarDatesTest, MonthColumnsStartOnTheirWeekdayOnBothSidesOfTheOrigin)
{
    struct Case {
        const char* zone;
        int year, month;
        int mondayYear, mondayMonth, mondayDay;
    };
    for (const Case& c :
        { Case { "UTC", 2025, 1, 2024, 12, 30 }, Case { "America/New_York", 1969, 1, 1968, 12, 30 },
            Case { "UTC", 1969, 10, 1969, 9, 29 }, Case { "Asia/Tokyo", 1968, 5, 1968, 4, 29 } }) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.year << "-" << c.month);
        useReferenceZone(c.zone);
        KVCalendarObjectDates dates;
        const qint64 m = dates.monthIndexForDate(day(c.year, c.month, 1));
        EXPECT_EQ(
            seconds(dates.startDateForColumn(7 * m)), seconds(day(c.mondayYear, c.mondayMonth, c.mondayDay)));
        EXPECT_EQ(seconds(dates.startDateForColumn(7 * m + 2)), seconds(day(c.year, c.month, 1)));
        EXPECT_EQ(seconds(dates.startDateForColumn(7 * m + 6)),
            seconds(day(c.mondayYear, c.mondayMonth, c.mondayDay) + 6 * 86400));
        EXPECT_EQ(seconds(dates.monthDatefromColumn(7 * m + 3)), seconds(day(c.year, c.month, 1)));
        EXPECT_EQ(dates.firstCalendarColumnForDate(day(c.year, c.month, 17)), 7 * m);
    }
}

// In week mode the column of a date leads the week row that holds it, before and after 1970.
TEST_F(CalendarDatesTest, WeekColumnOfADateLeadsItsWeekRow)
{
    useReferenceZone("America/New_York");
    KVCalendarObjectDates dates;
    dates.setNumberOfWeeks(1);
    struct Case {
        int y, m, d;
        int my, mm, md;
    };
    for (const Case& c : { Case { 2026, 12, 16, 2026, 12, 14 }, Case { 2026, 12, 14, 2026, 12, 14 },
             Case { 2026, 12, 20, 2026, 12, 14 }, Case { 1969, 11, 30, 1969, 11, 24 },
             Case { 1969, 12, 1, 1969, 12, 1 }, Case { 1950, 6, 15, 1950, 6, 12 } }) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        const qint64 column = dates.firstCalendarColumnForDate(day(c.y, c.m, c.d));
        EXPECT_EQ(column % 7, 0);
        EXPECT_EQ(seconds(dates.startDateForColumn(column)), seconds(day(c.my, c.mm, c.md)));
        EXPECT_EQ(seconds(dates.startDateForColumn(column + 6)), seconds(day(c.my, c.mm, c.md) + 6 * 86400));
    }
}

// The 1st of a month is in row 0; the last days of a six-row month are in row 5.
TEST_F(CalendarDatesTest, SelectedRowCountsWeekRowsOfTheMonth)
{
    KVCalendarObjectDates dates;
    struct Case {
        int y, m, d;
        qint64 row;
    };
    for (const Case& c : { Case { 2025, 3, 1, 0 }, Case { 2025, 3, 2, 0 }, Case { 2025, 3, 3, 1 },
             Case { 2025, 3, 31, 5 }, Case { 2026, 12, 14, 2 }, Case { 1969, 6, 30, 5 } }) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        dates.setAutoInternalSelectedDate(day(c.y, c.m, c.d) + 3600 * 5);
        EXPECT_EQ(seconds(dates.autoInternalSelectedDate()), seconds(day(c.y, c.m, c.d)));
        EXPECT_EQ(dates.selectedRow(), c.row);
    }
}

// Paging in month mode selects today in the current month and the 1st elsewhere; in week mode the
// last day of the week. A mode other than a month or a week has no panel date.
TEST_F(CalendarDatesTest, PagingPicksTheDayThePanelSelects)
{
    KVCalendarObjectDates dates;
    const qint64 december = dates.monthIndexForDate(day(2026, 12, 1));
    dates.updateAutoSelectedDateFromPanel(december);
    EXPECT_EQ(seconds(dates.autoInternalSelectedDate()), seconds(day(2026, 12, 14)));
    dates.updateAutoSelectedDateFromPanel(december + 1);
    EXPECT_EQ(seconds(dates.autoInternalSelectedDate()), seconds(day(2027, 1, 1)));
    dates.updateAutoSelectedDateFromPanel(december - 12 * 60);
    EXPECT_EQ(seconds(dates.autoInternalSelectedDate()), seconds(day(1966, 12, 1)));

    dates.setNumberOfWeeks(1);
    const qint64 week = dates.firstCalendarColumnForDate(day(2026, 12, 16)) / 7;
    dates.updateAutoSelectedDateFromPanel(week);
    EXPECT_EQ(seconds(dates.autoInternalSelectedDate()), seconds(day(2026, 12, 20)));
    // A week across two months counts for the month of its last day.
    const qint64 across = dates.firstCalendarColumnForDate(day(2026, 12, 30)) / 7;
    EXPECT_EQ(dates.monthPanelFromWeekPanel(across), dates.monthIndexForDate(day(2027, 1, 1)));

    dates.setNumberOfWeeks(3);
    EXPECT_FALSE(dates.monthDatefromColumn(7).has_value());
}
