/*
 * Lays out, draws and scrolls the strip, asking the delegate for the item count in reloadData and
 * for each place in view at every paint. The scroll position is kept in items and turned into
 * points through itemWidth. Drags and program scrolls meet in setContentOffset, which clamps,
 * repaints, emits boundsChanged and then reports the visible range. Drawing and hit testing count
 * physical places from the left, while the delegate and the selection use logical indexes. An
 * interaction runs from a left press to endInteraction, which tells the delegate whether it
 * finished or was cancelled.
 */
#include "platform/ui/touchstrip/Scrubber.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace platform {

namespace {
// How far the pointer travels before a press becomes a scroll rather than a tap.
constexpr double dragThreshold = 4;
} // namespace

Scrubber::Scrubber(QWidget* parent)
    : View(parent)
{
    // A click on the strip leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

Scrubber::~Scrubber() = default;

void Scrubber::setDelegate(ScrubberDelegate* delegate)
{
    m_delegate = delegate;
    // The items are there as soon as the scrubber has someone to ask.
    if (delegate)
        reloadData();
}

void Scrubber::setProportionalLayout(int visibleItemCount)
{
    // At least 1, because itemWidth divides by it. The stored offset counts items, so it has to be
    // clamped again: with 10 items, going from 5 to 8 in view lowers the largest offset from 5
    // items to 2.
    m_visibleItemCount = std::max(1, visibleItemCount);
    storeOffset(std::clamp(offset(), 0.0, maximumOffset()));
    setNeedsDisplay();
}

void Scrubber::setShowsAdditionalContentIndicators(bool shows)
{
    m_showsAdditionalContentIndicators = shows;
    setNeedsDisplay();
}

void Scrubber::setSelectionOverlayStyle(SelectionOverlayStyle style)
{
    m_selectionOverlayStyle = style;
    setNeedsDisplay();
}

void Scrubber::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    setNeedsDisplay();
}

void Scrubber::registerItemIdentifier(const QString& identifier)
{
    m_registered.insert(identifier);
}

ScrubberTextItem Scrubber::makeItemWithIdentifier(const QString& identifier) const
{
    // An identifier that is not registered yields the default item, whose hasView is false, and
    // drawRect skips it.
    ScrubberTextItem item;
    if (m_registered.contains(identifier)) {
        item.identifier = identifier;
        item.hasView = true;
    }
    return item;
}

void Scrubber::reloadData()
{
    m_count = m_delegate ? std::max<qint64>(0, m_delegate->numberOfItemsForScrubber(*this)) : 0;
    if (m_selectedIndex >= m_count)
        m_selectedIndex = -1;
    // Until the user or the program scrolls, the strip starts at its leading end.
    if (!m_hasScrolled && isRightToLeft())
        storeOffset(maximumOffset());
    // Taken after the right-to-left placement, so boundsChanged here stands for an offset pulled
    // back into the content.
    const double before = m_offsetItems;
    storeOffset(std::clamp(offset(), 0.0, maximumOffset()));
    if (m_offsetItems != before)
        emit boundsChanged();
    reportVisibleRange();
    setNeedsDisplay();
}

void Scrubber::setSelectedIndex(qint64 index)
{
    // Does not tell the delegate; only a tap does, in mouseReleaseEvent.
    const qint64 selected = index >= 0 && index < m_count ? index : -1;
    if (selected == m_selectedIndex)
        return;
    m_selectedIndex = selected;
    setNeedsDisplay();
}

double Scrubber::itemWidth() const
{
    return width() / double(m_visibleItemCount);
}

double Scrubber::offset() const
{
    return m_offsetItems * itemWidth();
}

void Scrubber::storeOffset(double points)
{
    const double w = itemWidth();
    // Without a width there is no item width to divide by, and the strip goes back to offset 0.
    m_offsetItems = w > 0 ? points / w : 0;
}

double Scrubber::maximumOffset() const
{
    // Ten items of 100 points in a view of 500 give 500. Items that all fit give 0, never a
    // negative bound, which std::clamp could not take.
    return std::max(0.0, m_count * itemWidth() - width());
}

void Scrubber::setContentOffset(double offset)
{
    const double clamped = std::clamp(offset, 0.0, maximumOffset());
    // Set even when the clamped offset changes nothing: from the first call on, reloadData leaves
    // a right-to-left strip where it is instead of moving it to its right end.
    m_hasScrolled = true;
    if (clamped == this->offset())
        return;
    storeOffset(clamped);
    setNeedsDisplay();
    emit boundsChanged();
    reportVisibleRange();
}

void Scrubber::scrollItemAtIndexToCenter(qint64 index)
{
    if (index < 0 || index >= m_count)
        return;
    const qint64 physical = isRightToLeft() ? m_count - 1 - index : index;
    // The item's middle minus half the view. With 100-point items in a 500-point view, place 4
    // gives 450 - 250 = 200; place 0 gives -200, which setContentOffset clamps to 0.
    setContentOffset((physical + 0.5) * itemWidth() - width() / 2.0);
}

qint64 Scrubber::logicalIndex(qint64 physical) const
{
    // The mirror is its own inverse, so one formula serves both directions: of 10 items, 0 becomes
    // 9 and 9 becomes 0.
    return isRightToLeft() ? m_count - 1 - physical : physical;
}

ScrubberRange Scrubber::visibleRange() const
{
    const double w = itemWidth();
    if (m_count == 0 || w <= 0)
        return {};
    // The 1e-9 absorbs rounding, so an item that only touches an edge is not counted. With
    // 100-point items in a 500-point view, offset 200 gives places 2 to 6, and offset 250 gives 2
    // to 7.
    const qint64 first = std::clamp<qint64>(qint64(std::floor(offset() / w + 1e-9)), 0, m_count - 1);
    const qint64 last
        = std::clamp<qint64>(qint64(std::ceil((offset() + width()) / w - 1e-9)) - 1, first, m_count - 1);
    // Right to left, the last physical place holds the lowest logical index, so the run starts
    // there.
    const qint64 location = isRightToLeft() ? m_count - 1 - last : first;
    return { location, last - first + 1 };
}

qint64 Scrubber::itemIndexAt(const QPointF& point) const
{
    const double w = itemWidth();
    if (w <= 0 || point.x() < 0 || point.x() >= width())
        return -1;
    // Items may end before the view does, so a point inside the view can still lie past the last
    // one.
    const qint64 physical = qint64(std::floor((offset() + point.x()) / w));
    if (physical < 0 || physical >= m_count)
        return -1;
    return logicalIndex(physical);
}

void Scrubber::reportVisibleRange()
{
    const ScrubberRange range = visibleRange();
    if (m_reportedRange == range)
        return;
    // Stored before the delegate is called, so a call back into the scrubber that leaves the range
    // as it is does not report it twice. An empty range is remembered but not reported.
    m_reportedRange = range;
    if (m_delegate && range.length > 0)
        m_delegate->scrubberDidChangeVisibleRange(*this, range);
}

void Scrubber::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    // The offset counts items, so a wider view keeps the same items in view; only an offset that
    // no longer fits moves.
    const double before = m_offsetItems;
    storeOffset(std::clamp(offset(), 0.0, maximumOffset()));
    if (before != m_offsetItems)
        emit boundsChanged();
    reportVisibleRange();
}

void Scrubber::drawRect(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), size());
    if (m_backgroundColor.isValid()) {
        QPainterPath path;
        path.addRoundedRect(box, 6, 6);
        painter.fillPath(path, m_backgroundColor);
    }
    const double w = itemWidth();
    if (!m_delegate || m_count == 0 || w <= 0)
        return;
    painter.save();
    painter.setClipRect(box);
    const QFontMetricsF metrics(font());
    const qint64 first = qint64(std::floor(offset() / w));
    // Takes the labels of items more than half in view. At offset 250 with 100-point items in a
    // 500-point view, the items at both ends show exactly half and are left out.
    QStringList shown;
    for (qint64 physical = first; physical < m_count && physical * w - offset() < width(); ++physical) {
        const qint64 index = logicalIndex(physical);
        const ScrubberTextItem item = m_delegate->scrubberViewForItemAtIndex(*this, index);
        if (!item.hasView)
            continue;
        // Mostly in view: what a screen reader tells of the scrubber.
        if (std::min((physical + 1) * w - offset(), double(width())) - std::max(physical * w - offset(), 0.0) > w / 2)
            shown.append(item.accessibilityLabel.isEmpty() ? item.text : item.accessibilityLabel);
        const QRectF cell(physical * w - offset(), 0, w, height());
        const QRectF inner = cell.adjusted(1, 1, -1, -1);
        if (item.backgroundColor.isValid() || item.borderWidth > 0) {
            QPainterPath path;
            path.addRoundedRect(inner, item.cornerRadius, item.cornerRadius);
            if (item.backgroundColor.isValid())
                painter.fillPath(path, item.backgroundColor);
            if (item.borderWidth > 0)
                painter.strokePath(path, QPen(item.borderColor, item.borderWidth));
        }
        painter.setPen(item.textColor.isValid() ? item.textColor : QColor(Qt::white));
        // The 4-point margin on each side is the 8 taken off the elided width.
        painter.drawText(inner.adjusted(4, 0, -4, 0), Qt::AlignCenter,
            metrics.elidedText(item.text, Qt::ElideRight, inner.width() - 8));
        if (index == m_selectedIndex && m_selectionOverlayStyle == SelectionOverlayStyle::OutlineOverlay) {
            QPainterPath outline;
            outline.addRoundedRect(inner.adjusted(1, 1, -1, -1), 4, 4);
            painter.strokePath(outline, QPen(Qt::white, 2));
        }
    }
    painter.restore();
    // Written only on a change, so repainting the same items announces nothing to accessibility
    // clients.
    if (const QString description = shown.join(QStringLiteral(", ")); description != accessibleDescription())
        setAccessibleDescription(description);
    if (m_showsAdditionalContentIndicators) {
        // A fade at each end that has more items beyond it.
        const double fade = std::min(12.0, width() / 4.0);
        // Darkest at the edge x and clear at fade points inwards; the right-hand rectangle
        // therefore starts at x - fade.
        auto shade = [&](double x, bool towardsRight) {
            QLinearGradient gradient(x, 0, towardsRight ? x + fade : x - fade, 0);
            gradient.setColorAt(0, QColor(0, 0, 0, 160));
            gradient.setColorAt(1, QColor(0, 0, 0, 0));
            painter.fillRect(QRectF(towardsRight ? x : x - fade, 0, fade, height()), gradient);
        };
        if (offset() > 0.5)
            shade(0, true);
        if (offset() < maximumOffset() - 0.5)
            shade(width(), false);
    }
}

void Scrubber::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_interacting) {
        View::mousePressEvent(event);
        return;
    }
    m_interacting = true;
    m_dragging = false;
    m_pressPosition = event->position();
    // The base for the whole drag, and the offset cancelInteraction returns to.
    m_pressOffset = offset();
    event->accept();
    if (m_delegate)
        m_delegate->didBeginInteractingWithScrubber(*this);
}

void Scrubber::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_interacting) {
        View::mouseMoveEvent(event);
        return;
    }
    // Measured from the press, not from the last move, so clamping at an end loses no travel.
    // Moving 30 points left gives dx = -30 and an offset 30 larger.
    const double dx = event->position().x() - m_pressPosition.x();
    // Stays set until the interaction ends: a pointer that returns to where it was pressed is
    // still no tap. In Fixed mode the strip stays put, but the travel rules out a tap all the
    // same.
    if (!m_dragging && std::abs(dx) >= dragThreshold)
        m_dragging = true;
    if (m_dragging && m_mode == Mode::Free)
        setContentOffset(m_pressOffset - dx);
    event->accept();
}

void Scrubber::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_interacting || event->button() != Qt::LeftButton) {
        View::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // Read now, because endInteraction clears m_dragging.
    const bool tapped = !m_dragging;
    const qint64 index = itemIndexAt(event->position());
    if (m_dragging && m_itemAlignment == Alignment::Center) {
        // Come to rest on the layout's grid, so that one item stands under the centre.
        const double w = itemWidth();
        if (w > 0)
            setContentOffset(std::round(offset() / w) * w);
    }
    // The delegate hears of the finish before the selection, and may be replaced in between, hence
    // the second check of m_delegate.
    endInteraction(false);
    if (tapped && index >= 0) {
        setSelectedIndex(index);
        if (m_delegate)
            m_delegate->scrubberDidSelectItemAtIndex(*this, index);
    }
}

void Scrubber::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_interacting) {
        cancelInteraction();
        event->accept();
        return;
    }
    View::keyPressEvent(event);
}

void Scrubber::hideEvent(QHideEvent* event)
{
    // Hidden in mid-press, the strip might not get the release that would clear m_interacting.
    cancelInteraction();
    View::hideEvent(event);
}

void Scrubber::cancelInteraction()
{
    // Nothing to cancel without a press, so this may be called at any time.
    if (!m_interacting)
        return;
    // A cancelled drag goes back to where it started.
    if (m_dragging)
        setContentOffset(m_pressOffset);
    endInteraction(true);
}

void Scrubber::endInteraction(bool cancelled)
{
    // Cleared before the delegate is told, so it sees isInteracting() false and a
    // cancelInteraction() from there does nothing.
    m_interacting = false;
    m_dragging = false;
    if (!m_delegate)
        return;
    if (cancelled)
        m_delegate->didCancelInteractingWithScrubber(*this);
    else
        m_delegate->didFinishInteractingWithScrubber(*this);
}

} // namespace platform
