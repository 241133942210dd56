/*
 * Builds one row widget per event, stacks the rows in a scrolling column and paints the date
 * heading itself above it. Date and events have to be set before initCustomControl, which creates
 * the rows and ends in refreshLayer; that does the placing and can run again later. Arrival in a
 * window then starts the scroll, which relies on the row positions and scroll range the placing
 * left behind. Rows are held by guarded pointers, so a deleted one reads as null.
 */
#include "app/calendar/QXEventKitListView.h"

#include "app/calendar/ExtraVideo.h"

#include "app/calendar/ZVEventUnitView.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/interfacekit/text/QXTextAttribute.h"
#include "platform/core/Clock.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kHeadingInset = 8;
constexpr double kHeadingExtra = 6;

// Measuring and painting both build their text here, so the height reserved for the heading fits
// the style it is drawn in.
QXAttributedString heading(const QString& text)
{
    return QXAttributedString(
        text, QXTextAttribute::sharedInstance().complicationStandardAttributeIsHorizontalIsLeft(false, true));
}
} // namespace

QXEventKitListView::QXEventKitListView(QWidget* parent)
    : QXViewLight(parent)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
    setAccessibleName(QXMessagesObject::QXLocalizeString(QStringLiteral("Events list panel")));
}

std::optional<qsizetype> QXEventKitListView::nearEventIndex(
    const QList<std::pair<double, double>>& markers, double now)
{
    if (markers.isEmpty())
        return std::nullopt;
    // The first match is the soonest event only if the list is ordered by start. With (-1,-1),
    // (100,200), (300,400) and now 250, row 0 is skipped, row 1 is over and row 2 is returned; at
    // 500 nothing matches and the last index, again 2, is the answer. A list of all-day rows also
    // ends at its last row.
    for (qsizetype i = 0; i < markers.size(); ++i) {
        const auto [start, end] = markers.at(i);
        // All-day rows carry -1 for both and never qualify.
        if (start < 0)
            continue;
        if ((start <= now && now <= end) || now <= start)
            return i;
    }
    return markers.size() - 1;
}

QString QXEventKitListView::selectedDateLabel() const
{
    return QXDateTimeFormatter::sharedInstance().stringLabelDateLocalFormatForDate(m_date);
}

double QXEventKitListView::headingHeight() const
{
    // Measured on a fixed letter, so the height doesn't vary with the date. Rounding up keeps the
    // column's top a whole number, and the integer casts in placeContent lose nothing.
    return std::ceil(heading(QStringLiteral("A")).boundingSize().height()) + kHeadingExtra;
}

void QXEventKitListView::initCustomControl()
{
    // A second call does nothing, so events set after the first one get no rows.
    if (m_scrollArea)
        return;
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // The pop-up's own background shows through the column.
    m_scrollArea->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_column = new QWidget;
    m_column->setAutoFillBackground(false);
    m_column->setAccessibleName(QXMessagesObject::QXLocalizeString(QStringLiteral("Event List")));
    // One detector for the whole list: the user's patterns get one budget of matching time for
    // all its rows, not one each.
    const MeetingLinkDetector detector;
    // The detector ends with this function: a row may use the pointer only while it is being
    // constructed.
    for (const QVariant& event : std::as_const(m_events))
        m_rows.append(new ZVEventUnitView(event.toMap(), m_date, m_column, &detector));
    m_scrollArea->setWidget(m_column);
    refreshLayer();
}

QList<ZVEventUnitView*> QXEventKitListView::rows() const
{
    QList<ZVEventUnitView*> list;
    for (const auto& row : m_rows) {
        if (row)
            list.append(row);
    }
    return list;
}

void QXEventKitListView::refreshLayer()
{
    placeContent();
    update();
}

void QXEventKitListView::placeContent()
{
    if (!m_scrollArea || !m_column)
        return;
    const double width = kMinimumWidth;
    const double top = kHeadingInset + headingHeight();
    double y = 0;
    for (const auto& row : std::as_const(m_rows)) {
        if (!row)
            continue;
        // The gap goes before a row, so none trails the last: three rows of 40 start at 0, 44 and
        // 88 and make a column of 128.
        if (y > 0)
            y += kRowSpacing;
        const double h = row->preferredHeightForWidth(width);
        row->setLayoutGeometry(QRectF(0, y, width, h));
        y += h;
    }
    const int columnHeight = static_cast<int>(std::ceil(y));
    m_column->resize(static_cast<int>(width), columnHeight);
    // Short lists make a short panel; long ones scroll inside the height limit.
    const double visible = std::min(static_cast<double>(columnHeight), kMaximumHeight - top);
    // A column that has to scroll gives up the scroll bar's width, and the second pass narrows the
    // rows to match, keeping their tops and heights. With top at 30, a column of 436 shows 240 and
    // scrolls from 0 to 196.
    if (columnHeight > visible)
        m_column->resize(
            static_cast<int>(width - m_scrollArea->verticalScrollBar()->sizeHint().width()), columnHeight);
    for (const auto& row : std::as_const(m_rows)) {
        if (row)
            row->setLayoutGeometry(QRectF(0, row->layoutGeometry().y(), m_column->width(), row->height()));
    }
    m_scrollArea->setGeometry(0, static_cast<int>(top), static_cast<int>(width), static_cast<int>(visible));
    // The range the area would set once shown, so the first scroll lands before the panel shows.
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    bar->setRange(0, std::max(0, columnHeight - static_cast<int>(visible)));
    bar->setPageStep(static_cast<int>(visible));
    setLayoutGeometry(QRectF(0, 0, width, top + visible));
}

void QXEventKitListView::qxViewDidMoveToWindow()
{
    if (window())
        scrollToNearEvent();
}

void QXEventKitListView::scrollToNearEvent()
{
    if (!m_scrollArea || m_rows.isEmpty())
        return;
    const double now = platform::Clock::current().now().secondsSince1970;
    const auto today = QXDateCalendarTimeZone::sharedInstance().roundDate(platform::Date(now));
    // An exact comparison: m_date has to be the day's start as roundDate gives it, or the list
    // never scrolls.
    if (!today || *today != m_date)
        return;
    QList<std::pair<double, double>> markers;
    // A deleted row still gets a marker, so that indexes into markers and m_rows stay the same.
    // The fallback to the last row can land on such a gap, hence the null check below.
    for (const auto& row : std::as_const(m_rows))
        markers.append(row ? std::pair { row->markerS(), row->markerE() } : std::pair { -1.0, -1.0 });
    const std::optional<qsizetype> index = nearEventIndex(markers, now);
    if (!index || !m_rows.at(*index))
        return;
    // The row's top edge to the top of the visible area, as far as the column allows.
    m_scrollArea->verticalScrollBar()->setValue(static_cast<int>(m_rows.at(*index)->layoutGeometry().y()));
}

void QXEventKitListView::drawRect(QPainter& painter, const QRectF&)
{
    heading(selectedDateLabel())
        .draw(painter, QPointF(kHeadingInset, kHeadingInset), width() - 2 * kHeadingInset);
}
