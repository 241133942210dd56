#pragma once

#include "platform/core/Date.h"

#include <QWidget>
#include <functional>
#include <optional>

class KVCalendarObjectDates;

// One day of the month/week calendar: the day number, a dot when the day has events and a rounded
// square behind the number for the day selected for the planner. It works out its state into the
// bit set viewStatus and draws from it; cells of the week-number column show week numbers. Clicks
// belong to the calendar view, which finds the cell under the pointer; assistive tools see the
// cell as a button that selects the day.
class KVCalendarCellView : public QWidget {
    Q_OBJECT
public:
    enum CalendarCellStatus : quint32 {
        InMonth = 1,
        OutOfMonth = 2,
        Selected = 4,
        Today = 8,
        DayOff = 32,
        WeekCell = 64,
        WithEvents = 256,
    };

    // Whether a day (its start, seconds since 1970) has events; empty: no calendar access.
    using EventDaysProvider = std::function<bool(double dayStart)>;
    static void setEventDaysProvider(EventDaysProvider provider);
    static bool hasEvents(double dayStart);

    KVCalendarCellView(KVCalendarObjectDates* calendarObject, qint64 cellRow, QWidget* parent = nullptr);

    double date() const { return m_date; }
    void setDate(double seconds);
    void setStartDateForColumn(std::optional<platform::Date> start);
    void setSelectedDate(std::optional<platform::Date> selected);
    void setMonthColumn(std::optional<platform::Date> month) { m_monthColumn = month; }
    void setIsColumnVisible(bool visible) { m_isColumnVisible = visible; }
    bool isColumnVisible() const { return m_isColumnVisible; }
    qint64 cellRow() const { return m_cellRow; }
    void setCellRow(qint64 row) { m_cellRow = row; }
    bool isWeekCell() const { return m_isWeekCell; }
    void setIsWeekCell(bool week);
    quint32 viewStatus() const { return m_viewStatus; }
    void updateViewStatus();

    // The geometry every cell shares, from the current text sizes.
    static double primaryHeight();
    static double dotHeight();
    static double topPadding();
    static double bottomPadding();
    static double cellHeight();

    // The square behind the selected day for a cell of the given size (empty when none).
    static QRectF selectionRect(const QSizeF& size);
    QRectF eventsCellBounds() const;

    bool isAccessibilityElement() const;
    QString accessibilityLabel() const;
    QString accessibilityHelp() const;
    void accessibilityPress();
    void accessibilityShowMenu();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor numberColor(QFont& font) const;
    QColor selectionColor() const;
    QColor dotColor() const;

    KVCalendarObjectDates* m_calendarObject = nullptr;
    qint64 m_cellRow = 0;
    double m_date = 0;
    std::optional<platform::Date> m_startDateForColumn;
    std::optional<platform::Date> m_selectedDate;
    std::optional<platform::Date> m_monthColumn;
    bool m_isColumnVisible = false;
    bool m_isWeekCell = false;
    quint32 m_viewStatus = 0;
};
