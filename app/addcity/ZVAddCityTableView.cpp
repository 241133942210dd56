/*
 * Draws and scrolls the list from a row count, a row height and a scroll offset measured from the
 * top of the first row. A row's top in the view is its index times the height, less the offset;
 * drawing and hit testing both rely on this. Texts are fetched through the provider during
 * drawing. Keys and clicks leave as signals, a single click selecting its row first, and changes
 * of rows or selection are also passed to the accessibility code.
 */
#include "app/addcity/ZVAddCityTableView.h"

#include "app/addcity/ZVAddCityTableViewAccessible.h"
#include "app/core/shell/QXOSVersion.h"
#include "app/interfacekit/fonts/QXFont.h"
#include "app/interfacekit/palette/QXColor.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kTextLeading = 9;
constexpr double kSelectionInset = 10;
constexpr double kSelectionRadius = 5;
} // namespace

ZVAddCityTableView::ZVAddCityTableView(QWidget* parent)
    : QXViewLight(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    ZVAddCityTableViewAccessible::install();
    setAccessibleName(QStringLiteral("List of cities"));
}

void ZVAddCityTableView::reloadDataWithRowCount(qsizetype rows)
{
    m_rows = std::max<qsizetype>(0, rows);
    // The old index would point at a different city among the new rows. No signal tells of this
    // reset, so the caller has to select again if it wants a selection.
    m_selected = -1;
    m_offset = std::clamp(m_offset, 0.0, maxOffset());
    ZVAddCityTableViewAccessible::rowsChanged(this);
    setNeedsDisplay();
}

void ZVAddCityTableView::setRowHeight(double height)
{
    // Refusing zero and negative heights keeps the divisions by the row height in hit testing and
    // drawing valid.
    if (height <= 0 || height == m_rowHeight)
        return;
    m_rowHeight = height;
    m_offset = std::clamp(m_offset, 0.0, maxOffset());
    setNeedsDisplay();
}

double ZVAddCityTableView::maxOffset() const
{
    // 100 rows of 24 in a view 240 high stop at 2400 - 240 = 2160; rows that all fit give 0, so
    // the list does not scroll.
    return std::max(0.0, m_rows * m_rowHeight - bounds().height());
}

void ZVAddCityTableView::setScrollOffset(double offset)
{
    offset = std::clamp(offset, 0.0, maxOffset());
    if (offset == m_offset)
        return;
    m_offset = offset;
    setNeedsDisplay();
}

void ZVAddCityTableView::selectRowAndScroll(qsizetype row)
{
    const qsizetype before = m_selected;
    // An index outside the rows clears the selection instead of being clamped to the nearest row.
    m_selected = (row >= 0 && row < m_rows) ? row : -1;
    if (m_selected != before)
        ZVAddCityTableViewAccessible::selectionChanged(this, m_selected);
    if (m_selected >= 0) {
        const double top = m_selected * m_rowHeight;
        const double bottom = top + m_rowHeight;
        const double height = bounds().height();
        // Scrolls only as far as needed. With rows of 24 in a view 240 high at offset 0, row 9
        // ends at 240 and moves nothing, while row 10 ends at 264 and brings the offset to 24.
        if (top < m_offset)
            m_offset = top;
        else if (bottom > m_offset + height)
            m_offset = std::max(0.0, bottom - height);
    }
    setNeedsDisplay();
}

qsizetype ZVAddCityTableView::rowAtPoint(const QPointF& point) const
{
    // Without this check, a point above or below the view could hit a row that is scrolled out of
    // sight.
    if (point.y() < 0 || point.y() >= bounds().height())
        return -1;
    // At offset 36 with rows of 24, y = 20 gives 56 / 24, rounded down to row 2.
    const auto row = static_cast<qsizetype>(std::floor((point.y() + m_offset) / m_rowHeight));
    return (row >= 0 && row < m_rows) ? row : -1;
}

void ZVAddCityTableView::drawRect(QPainter& painter, const QRectF& dirtyRect)
{
    const QRectF area = bounds();
    if (m_rowHeight <= 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor alternate = QXColor::isBackgroundDark() ? QColor(255, 255, 255, 10) : QColor(0, 0, 0, 10);
    // Only rows touching the dirty area are visited: 0 to 240 at offset 36 with rows of 24 gives
    // rows 1 to 12.
    const auto first = static_cast<qsizetype>(std::floor((dirtyRect.top() + m_offset) / m_rowHeight));
    const auto last = static_cast<qsizetype>(std::ceil((dirtyRect.bottom() + m_offset) / m_rowHeight));
    const QFont font = QXFont::fontForTextWithWeightForSizeIsBold(0, 13, false);
    painter.setFont(font);
    // Alternating backgrounds run on past the last row, as an empty list still shows its stripes.
    for (qsizetype row = std::max<qsizetype>(0, first); row <= last; ++row) {
        const QRectF rect(area.left(), row * m_rowHeight - m_offset, area.width(), m_rowHeight);
        // Striping follows the row index, not the position in the view, so the stripes travel with
        // their rows while scrolling.
        if (row % 2 == 1)
            painter.fillRect(rect, alternate);
        if (row >= m_rows)
            continue;
        const bool selected = row == m_selected;
        if (selected) {
            // Unfocused, a neutral shade of the label colour: a shade of the background alone
            // disappears on the darker window colours.
            QColor fill = QXColor::tintColor();
            if (!hasFocus()) {
                fill = QXColor::qxLabelColor();
                fill.setAlphaF(0.18f);
            }
            // System versions below 16 get a highlight across the full width; from 16 on it is
            // inset and rounded.
            if (QXOSVersion::OSVersion() < 16) {
                painter.fillRect(rect, fill);
            } else {
                QPainterPath rounded;
                rounded.addRoundedRect(QRectF(rect.left() + kSelectionInset, rect.top(),
                                           rect.width() - 2 * kSelectionInset, rect.height()),
                    kSelectionRadius, kSelectionRadius);
                painter.fillPath(rounded, fill);
            }
        }
        // Fetched after the background and highlight are painted, so a row without text still
        // shows both.
        const QString text = m_text ? m_text(row) : QString();
        if (text.isEmpty())
            continue;
        QColor color = QXColor::qxSecondaryLabelColor();
        if (selected && hasFocus())
            color = QColor::fromRgbF(1, 1, 1, 0.9f);
        painter.setPen(color);
        // The text starts 9 + 5 = 14 from the left edge and stops 10 short of the right one;
        // longer names are elided to that width.
        const QRectF textRect = rect.adjusted(kTextLeading + kSelectionInset / 2, 0, -kSelectionInset, 0);
        const Qt::Alignment horizontal = isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
        const QString shown
            = painter.fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(textRect.width()));
        drawText(painter, textRect, static_cast<int>(horizontal | Qt::AlignVCenter), shown);
    }
}

void ZVAddCityTableView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        emit escapePressed();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit returnPressed();
        return;
    case Qt::Key_Down:
        emit moveSelectionRequested(true);
        return;
    case Qt::Key_Up:
        emit moveSelectionRequested(false);
        return;
    default:
        QXViewLight::keyPressEvent(event);
    }
}

void ZVAddCityTableView::mousePressEvent(QMouseEvent* event)
{
    // Focus comes before the selection, because the accessibility code reports a focused row only
    // if the list already has the keyboard.
    setFocus(Qt::MouseFocusReason);
    const qsizetype row = rowAtPoint(event->position());
    if (row >= 0) {
        // Selected before the signal goes out, so a receiver that reads selectedRow() gets the
        // clicked row.
        selectRowAndScroll(row);
        emit rowClicked(row);
    }
    event->accept();
}

void ZVAddCityTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // No selection is needed here: the first press of the pair went through mousePressEvent, which
    // selected its row.
    const qsizetype row = rowAtPoint(event->position());
    if (row >= 0)
        emit rowDoubleClicked(row);
    event->accept();
}

void ZVAddCityTableView::wheelEvent(QWheelEvent* event)
{
    const QPoint pixels = event->pixelDelta();
    // Pixel distances, as trackpads give, are used as they are. Otherwise a wheel notch of 120
    // moves three rows, 72 with rows of 24. A positive delta scrolls towards the top, hence the
    // subtraction below.
    const double delta = !pixels.isNull() ? pixels.y() : event->angleDelta().y() / 120.0 * 3 * m_rowHeight;
    setScrollOffset(m_offset - delta);
    event->accept();
}

void ZVAddCityTableView::focusInEvent(QFocusEvent* event)
{
    QXViewLight::focusInEvent(event);
    setNeedsDisplay(); // the selection takes the tint of a focused list
}

void ZVAddCityTableView::focusOutEvent(QFocusEvent* event)
{
    QXViewLight::focusOutEvent(event);
    setNeedsDisplay();
}

void ZVAddCityTableView::resizeEvent(QResizeEvent* event)
{
    QXViewLight::resizeEvent(event);
    // A taller view lowers the largest offset; without the clamp the list could stay scrolled past
    // its last row.
    m_offset = std::clamp(m_offset, 0.0, maxOffset());
}
