/*
 * Lays out a calendar column, a painted header above six cells in a clipping container, and keeps
 * the cells' dates in step with the pan. A pan distance goes through the placement engine; when
 * that yields a new column index, the start date and month are fetched from the calendar object
 * and handed to the cells. The column records its left offset but does not move itself. Changes of
 * collapse, week count and size all end in relayoutCells, which slides the active row up towards
 * the header.
 */
#include "app/calendar/KVCalendarColumnView.h"

#include "app/calendar/KVCalendarCellView.h"
#include "app/calendar/KVCalendarObjectDates.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/text/QXLayoutContraintsForTextAttribute.h"
#include "app/interfacekit/text/QXTextAttribute.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

KVCalendarColumnView::KVCalendarColumnView(
    KVCalendarObjectDates* calendarObject, qint64 initialColumnNumber, bool isWeekColumn, QWidget* parent)
    : QWidget(parent)
    , m_calendarObject(calendarObject)
    , m_isWeekColumn(isWeekColumn)
{
    m_layout.setInitialColumnNumber(initialColumnNumber);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Collapsing slides the rows above the selected one up under the header: the container
    // clips them, so no day number is drawn over the weekday names.
    m_cellContainer = new QWidget(this);
    m_cellContainer->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int row = 0; row < kRows; ++row) {
        m_cells[size_t(row)] = new KVCalendarCellView(calendarObject, row, m_cellContainer);
        if (isWeekColumn)
            m_cells[size_t(row)]->setIsWeekCell(true);
    }
    // Day columns get this flag from applyPanDistance; the week column stands still, so it counts
    // as visible from the start.
    if (isWeekColumn)
        m_isColumnVisible = true;
}

double KVCalendarColumnView::headerHeight()
{
    // Rounded up to a whole number, so the int casts of this height elsewhere lose nothing.
    return std::ceil(QXLayoutContraintsForTextAttribute::sharedInstance().heightConstraintForWeekDayView());
}

qint64 KVCalendarColumnView::activeRow() const
{
    // Week mode uses the row stored by setNumberOfWeeks, so a later change of selection does not
    // shift the cells while one week is shown.
    return m_numberOfWeeks == 1 ? m_weekModeRow : (m_calendarObject ? m_calendarObject->selectedRow() : 0);
}

double KVCalendarColumnView::columnHeight() const
{
    const double h = KVCalendarCellView::cellHeight();
    const double c = m_collapsingPercentage;
    const qint64 row = activeRow();
    // The rows above and below the active one shrink away separately. With h = 40, row = 2 and c =
    // 1, 80 and 120 come off the 240, leaving the header and one row of 40. The part above uses
    // the same rounding as the offset in relayoutCells.
    return headerHeight() + kRows * h - std::floor(c * h * row) - std::floor(c * h * (kRows - 1 - row));
}

bool KVCalendarColumnView::applyPanDistance(double panDistance, double columnWidth, double gridWidth)
{
    // The distance alone is compared, not the widths. setNumberOfWeeks clears the stored distance
    // so that the same one can be applied again.
    if (!m_layout.setPanDistance(panDistance))
        return false;
    // For column 0 with width 100, a pan of 50 gives index 0 at -50, and a pan of 250 gives index
    // 9 at 650: the column has come round to the other side. A width of zero or less gives index
    // -100 and offset -1, which is not visible.
    const auto placed = m_layout.placement(columnWidth);
    const bool newColumn = placed.columnNumber != m_columnNumber;
    m_stackPosition = placed.stackPosition;
    m_columnNumber = placed.columnNumber;
    if (newColumn && m_calendarObject) {
        m_startDate = m_calendarObject->startDateForColumn(m_columnNumber);
        m_monthColumn = m_calendarObject->monthDatefromColumn(m_columnNumber);
    }
    m_internalLeftPosition = placed.internalLeftPosition;
    m_isColumnVisible = KVCalendarColumnObjectLayout::isVisible(m_internalLeftPosition, gridWidth);
    for (KVCalendarCellView* cell : m_cells) {
        cell->setMonthColumn(m_monthColumn);
        cell->setIsColumnVisible(m_isColumnVisible);
    }
    if (newColumn) {
        setStartDateForColumn(m_startDate);
        update(0, 0, width(), int(headerHeight()));
    }
    return true;
}

void KVCalendarColumnView::refreshDates()
{
    // The week column receives its date through setStartDateWeekForColumn, and -100 means that no
    // index has been placed yet.
    if (m_isWeekColumn || !m_calendarObject || m_columnNumber == -100)
        return;
    m_startDate = m_calendarObject->startDateForColumn(m_columnNumber);
    m_monthColumn = m_calendarObject->monthDatefromColumn(m_columnNumber);
    for (KVCalendarCellView* cell : m_cells)
        cell->setMonthColumn(m_monthColumn);
    setStartDateForColumn(m_startDate);
    // Runs last, so that the status is worked out from the new month and start date.
    for (KVCalendarCellView* cell : m_cells)
        cell->updateViewStatus();
    update(0, 0, width(), int(headerHeight()));
}

void KVCalendarColumnView::setStartDateWeekForColumn(std::optional<platform::Date> start)
{
    setStartDateForColumn(start);
    update(0, 0, width(), int(headerHeight()));
}

void KVCalendarColumnView::setStartDateForColumn(std::optional<platform::Date> start)
{
    m_startDate = start;
    for (KVCalendarCellView* cell : m_cells) {
        cell->setStartDateForColumn(start);
        if (m_isWeekColumn)
            cell->update();
    }
}

void KVCalendarColumnView::setNumberOfWeeks(qint64 weeks)
{
    if (weeks == m_numberOfWeeks)
        return;
    m_numberOfWeeks = weeks;
    m_layout.clearPanDistance();
    if (weeks == 1) {
        // Only the row of the selected day keeps showing days; it becomes the week row.
        m_weekModeRow = m_calendarObject ? m_calendarObject->selectedRow() : 0;
        // The kept row becomes row 0 and the others -1, the mark by which relayoutCells hides them
        // once the collapse is complete.
        for (int row = 0; row < kRows; ++row)
            m_cells[size_t(row)]->setCellRow(row == m_weekModeRow ? 0 : -1);
    } else {
        for (int row = 0; row < kRows; ++row)
            m_cells[size_t(row)]->setCellRow(row);
    }
    // Must follow the changes above, since the layout reads both the active row and the cells' row
    // numbers.
    relayoutCells();
}

void KVCalendarColumnView::setCollapsingPercentage(float percentage)
{
    if (percentage == m_collapsingPercentage)
        return;
    m_collapsingPercentage = percentage;
    relayoutCells();
}

void KVCalendarColumnView::relayoutCells()
{
    const double h = KVCalendarCellView::cellHeight();
    const int hH = int(headerHeight());
    m_cellContainer->setGeometry(0, hH, width(), std::max(0, height() - hH));
    // With h = 40, active row 2 and full collapse this is -80, so row 2 lands at 0, right below
    // the header, and rows 0 and 1 are clipped.
    const double top = -std::floor(m_collapsingPercentage * h * activeRow());
    // A cell is never wider than it is high; in a column 60 wide with h = 40 it starts at x = 10.
    const int cellWidth = int(std::min<double>(width(), h));
    const int x = (width() - cellWidth) / 2;
    for (int row = 0; row < kRows; ++row) {
        KVCalendarCellView* cell = m_cells[size_t(row)];
        cell->setGeometry(x, int(top + row * h), cellWidth, int(h));
        // A row that week mode leaves out is not drawn, nor offered to assistive tools.
        cell->setVisible(cell->cellRow() != -1 || m_collapsingPercentage < 1);
    }
}

void KVCalendarColumnView::resizeEvent(QResizeEvent*)
{
    relayoutCells();
}

void KVCalendarColumnView::paintEvent(QPaintEvent* event)
{
    const double hH = headerHeight();
    // The header is all that is painted here, so a repaint that starts below it has nothing to do.
    if (event->rect().top() >= hH)
        return;
    QPainter painter(this);
    auto& texts = QXTextAttribute::sharedInstance();
    const QXTextAttributes style
        = m_isWeekColumn ? texts.weekdayHeaderWeekAttributes() : texts.weekdayHeaderAttributes();
    // Stays empty while a day column has no start date, which leaves its header blank.
    QString text;
    if (m_isWeekColumn)
        text = QXDateTimeFormatter::sharedInstance().calendarWeekTranslated();
    else if (m_startDate)
        text = QXDateTimeFormatter::sharedInstance().stringWeekDayFromDate(*m_startDate);
    if (style.font)
        painter.setFont(*style.font);
    painter.setPen(style.foregroundColor.value_or(QXColor::qxSecondaryLabelColor()));
    painter.drawText(QRectF(0, 0, width(), hH), Qt::AlignCenter, text);
}
