#pragma once

#include "platform/core/Date.h"

#include <QObject>
#include <optional>

// The date model of the month/week calendar: turns the calendar's endless row of columns into
// dates. Columns are counted from the first day of the month that holds 1 January 1970 in the
// reference zone; seven columns make a panel, a month in month mode (six week rows) and a week in
// week mode (one row). It also keeps the selected day and asks the event window to follow it.
// Indexes before the origin are negative: every division here rounds towards minus infinity, so
// a month before 1970 starts its grid on the right weekday.
class KVCalendarObjectDates : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 selectedRow READ selectedRow NOTIFY selectedRowChanged)
public:
    using Date = platform::Date;
    using OptionalDate = std::optional<platform::Date>;

    explicit KVCalendarObjectDates(QObject* parent = nullptr);

    qint64 numberOfDays() const { return m_numberOfDays; }
    void setNumberOfDays(qint64 days) { m_numberOfDays = days > 0 ? days : 7; }
    qint64 numberOfWeeks() const { return m_numberOfWeeks; }
    void setNumberOfWeeks(qint64 weeks) { m_numberOfWeeks = weeks; }
    OptionalDate autoInternalSelectedDate() const { return m_selected; }
    qint64 selectedRow() const { return m_selectedRow; }

    static qint64 floorDiv(qint64 a, qint64 b);

    qint64 monthWeekForColumn(qint64 column) const { return floorDiv(column, m_numberOfDays); }
    qint64 adjustDayForCol(qint64 day) const { return day < 0 ? day + m_numberOfDays : day; }
    qint64 numberOfColumnToFirstDay(qint64 weekday) const;
    // The weekday position of a column in its row, 0 to 6 also for negative columns.
    qint64 numberOfDaysToBegining(qint64 column) const;
    // 0 to 6: where the date stands in its week row.
    qint64 weekdayOffsetOfDate(Date date) const;

    OptionalDate monthDatefromColumn(qint64 column) const;
    OptionalDate startDateForColumn(qint64 column) const;
    OptionalDate startDateForColumnForNumberOfWeeks(qint64 column, qint64 weeks) const;
    OptionalDate startDateForForColumn(Date panelDate, qint64 column) const;
    qint64 firstCalendarColumnForDate(Date date) const;
    qint64 firstCalendarColumnForDateForNumberOfWeeks(Date date, qint64 weeks) const;
    qint64 monthPanelFromWeekPanel(qint64 week) const;
    // The month index (from the origin) that holds the date.
    qint64 monthIndexForDate(Date date) const;

    void updateSelectedRowForDate(Date date);
    void updateAutoSelectedDateFromPanel(qint64 panel);
    void setAutoInternalSelectedDate(Date date);
    void forceSelectedRowUpdate();

    // The origin: the first day of the month that holds the instant 0.
    static Date origin();

signals:
    void selectedRowChanged();
    void autoInternalSelectedDateChanged();

private:
    qint64 m_numberOfDays = 7;
    qint64 m_numberOfWeeks = 6;
    OptionalDate m_selected;
    qint64 m_selectedRow = 0;
};
