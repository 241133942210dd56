/*
 * Converts between column numbers, panel indexes and dates by plain day arithmetic around the
 * engine's month and week dates. A column is split into a panel, by floor division, and a position
 * in the row; the panel's date is then shifted back to its row start and forward to that position.
 * The reverse path counts months or weeks from the origin. Results follow the current week count,
 * so it must be set before columns are asked for.
 */
#include "app/calendar/KVCalendarObjectDates.h"

#include "app/core/time/QXDateCalendarTimeZone.h"
#include "platform/core/Clock.h"

#include <cmath>

namespace {
QXDateCalendarTimeZone& engine()
{
    return QXDateCalendarTimeZone::sharedInstance();
}

qint64 monthNumber(platform::Date date)
{
    // December 1969 gives 23639 and January 1970 gives 23640, so subtracting two of these numbers
    // yields a month index that crosses years without a special case.
    const auto& calendar = engine().calendar();
    return qint64(calendar.component(platform::CalendarUnitYear, date)) * 12
        + calendar.component(platform::CalendarUnitMonth, date) - 1;
}
} // namespace

KVCalendarObjectDates::KVCalendarObjectDates(QObject* parent)
    : QObject(parent)
{
}

qint64 KVCalendarObjectDates::floorDiv(qint64 a, qint64 b)
{
    if (b == 0)
        return 0;
    // C++ division truncates towards zero: -1 / 7 is 0 with remainder -1, so the quotient is
    // lowered to -1. An exact -7 / 7 stays -1.
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

platform::Date KVCalendarObjectDates::origin()
{
    return engine().monthIntegerToMonthDate(0).value_or(platform::Date(0));
}

qint64 KVCalendarObjectDates::numberOfColumnToFirstDay(qint64 weekday) const
{
    return adjustDayForCol(weekday - engine().calendarStartingDay());
}

qint64 KVCalendarObjectDates::numberOfDaysToBegining(qint64 column) const
{
    // Column -1 lies in panel -1, so this gives -1 + 7 = 6, the last position of the row.
    return column - floorDiv(column, m_numberOfDays) * m_numberOfDays;
}

qint64 KVCalendarObjectDates::weekdayOffsetOfDate(Date date) const
{
    return numberOfColumnToFirstDay(engine().weekDayForDate(date));
}

KVCalendarObjectDates::OptionalDate KVCalendarObjectDates::monthDatefromColumn(qint64 column) const
{
    const qint64 panel = monthWeekForColumn(column);
    if (m_numberOfWeeks == 1)
        return engine().weekIntegerToWeekDate(panel);
    if (m_numberOfWeeks == 6)
        return engine().monthIntegerToMonthDate(panel);
    return std::nullopt;
}

KVCalendarObjectDates::OptionalDate KVCalendarObjectDates::startDateForColumn(qint64 column) const
{
    return startDateForColumnForNumberOfWeeks(column, m_numberOfWeeks);
}

KVCalendarObjectDates::OptionalDate KVCalendarObjectDates::startDateForColumnForNumberOfWeeks(
    qint64 column, qint64 weeks) const
{
    const qint64 panel = floorDiv(column, 7);
    const OptionalDate panelDate
        = weeks == 6 ? engine().monthIntegerToMonthDate(panel) : engine().weekIntegerToWeekDate(panel);
    if (!panelDate)
        return std::nullopt;
    return startDateForForColumn(*panelDate, column);
}

KVCalendarObjectDates::OptionalDate KVCalendarObjectDates::startDateForForColumn(
    Date panelDate, qint64 column) const
{
    // If the panel date stands at offset 3, position 0 is three days before it and position 5 two
    // days after it.
    const qint64 shift = numberOfDaysToBegining(column) - weekdayOffsetOfDate(panelDate);
    return engine().calendar().dateByAdding(platform::CalendarUnitDay, int(shift), panelDate);
}

qint64 KVCalendarObjectDates::monthIndexForDate(Date date) const
{
    return monthNumber(date) - monthNumber(origin());
}

qint64 KVCalendarObjectDates::firstCalendarColumnForDate(Date date) const
{
    return firstCalendarColumnForDateForNumberOfWeeks(date, m_numberOfWeeks);
}

qint64 KVCalendarObjectDates::firstCalendarColumnForDateForNumberOfWeeks(Date date, qint64 weeks) const
{
    const Date start = origin();
    const qint64 days = engine().numberOfDaysBetweenDateAAndDateB(start, date);
    if (weeks == 6)
        return m_numberOfDays * monthIndexForDate(date);
    // Weeks are counted from the start of the origin's week row, so the result is the row of the
    // date.
    const qint64 k = weeks == 1 ? weekdayOffsetOfDate(start) : 0;
    // With an origin at offset 3, a date 3 days later gives 6 / 7, row 0, and one 4 days later
    // gives 7 / 7, row 1 and column 7.
    return m_numberOfDays * floorDiv(days + k, 7);
}

qint64 KVCalendarObjectDates::monthPanelFromWeekPanel(qint64 week) const
{
    // A week that spans two months counts for the month of its last day. This reads the column in
    // the current mode, so it needs week mode.
    const OptionalDate last = startDateForColumn(7 * week + 7 - 1);
    return last ? monthIndexForDate(*last) : 0;
}

void KVCalendarObjectDates::updateSelectedRowForDate(Date date)
{
    const OptionalDate rowStart = startDateForForColumn(date, 0);
    const OptionalDate first = engine().firstDayDateOfTheMonthForDate(date);
    qint64 row = 0;
    if (rowStart && first) {
        // Both dates are taken back to their row starts, so they differ by whole weeks: with the
        // 1st at offset 3, the 5th falls in row 1.
        const OptionalDate firstRow = startDateForForColumn(*first, 0);
        if (firstRow)
            row = qint64(std::trunc(engine().numberOfDaysBetweenDateAAndDateB(*firstRow, *rowStart) / 7.0));
    }
    if (row != m_selectedRow) {
        m_selectedRow = row;
        emit selectedRowChanged();
    }
}

void KVCalendarObjectDates::updateAutoSelectedDateFromPanel(qint64 panel)
{
    OptionalDate picked;
    if (m_numberOfWeeks == 1) {
        picked = startDateForColumn(7 * panel + 6);
    } else {
        picked = engine().monthIntegerToMonthDate(panel);
        const Date today = platform::Clock::current().now();
        // The month that holds today selects today instead of its first day.
        if (picked && engine().monthYearForDate(today) == engine().monthYearForDate(*picked))
            picked = today;
    }
    if (picked)
        setAutoInternalSelectedDate(*picked);
}

void KVCalendarObjectDates::setAutoInternalSelectedDate(Date date)
{
    m_selected = engine().roundDate(date);
    // Emitted before the row is recomputed, so a listener still reads the old selectedRow here.
    emit autoInternalSelectedDateChanged();
    if (m_selected)
        updateSelectedRowForDate(*m_selected);
}

void KVCalendarObjectDates::forceSelectedRowUpdate()
{
    updateSelectedRowForDate(platform::Clock::current().now());
}
