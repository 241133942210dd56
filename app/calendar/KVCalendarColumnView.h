#pragma once

#include "app/calendar/KVCalendarColumnObjectLayout.h"
#include "platform/core/Date.h"

#include <QWidget>
#include <array>
#include <optional>

class KVCalendarCellView;
class KVCalendarObjectDates;

// One column of the month/week calendar: the weekday name above six day cells. The nine main
// columns are moved by their placement engine as the calendar pans; the week-number column stands
// still on the leading side and shows the week number of each row.
class KVCalendarColumnView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 6;

    KVCalendarColumnView(KVCalendarObjectDates* calendarObject, qint64 initialColumnNumber, bool isWeekColumn,
        QWidget* parent = nullptr);

    KVCalendarColumnObjectLayout& columnLayoutObject() { return m_layout; }
    bool isWeekColumn() const { return m_isWeekColumn; }
    qint64 columnNumber() const { return m_columnNumber; }
    qint64 stackPosition() const { return m_stackPosition; }
    double internalLeftPosition() const { return m_internalLeftPosition; }
    bool isColumnVisible() const { return m_isColumnVisible; }
    std::optional<platform::Date> startDateForColumn() const { return m_startDate; }
    KVCalendarCellView* cell(int row) const { return m_cells[size_t(row)]; }
    // The view holding the six cells below the header; what moves out of it is clipped away.
    QWidget* cellContainer() const { return m_cellContainer; }

    // Places the column for the calendar's pan distance; answers whether it moved or changed.
    bool applyPanDistance(double panDistance, double columnWidth, double gridWidth);
    // Week-number column: the start date of the first row shown.
    void setStartDateWeekForColumn(std::optional<platform::Date> start);
    // The dates again from the column index (after a mode or calendar change).
    void refreshDates();
    void setNumberOfWeeks(qint64 weeks);
    void setCollapsingPercentage(float percentage);
    // Height of the column at the current collapse.
    double columnHeight() const;
    static double headerHeight();
    void relayoutCells();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qint64 activeRow() const;
    void setStartDateForColumn(std::optional<platform::Date> start);

    KVCalendarObjectDates* m_calendarObject = nullptr;
    KVCalendarColumnObjectLayout m_layout;
    bool m_isWeekColumn = false;
    qint64 m_columnNumber = -100;
    qint64 m_stackPosition = 0;
    double m_internalLeftPosition = -1;
    bool m_isColumnVisible = false;
    qint64 m_numberOfWeeks = 6;
    qint64 m_weekModeRow = 0;
    float m_collapsingPercentage = 0;
    std::optional<platform::Date> m_startDate;
    std::optional<platform::Date> m_monthColumn;
    QWidget* m_cellContainer = nullptr;
    std::array<KVCalendarCellView*, kRows> m_cells {};
};
