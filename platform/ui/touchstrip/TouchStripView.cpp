/*
 * Arranges the views of one bar's items in a row. setTouchBar detaches the views shown so far,
 * takes over the new bar's items and calls placeItems, which runs again on layout and on resize.
 * placeItems measures the items as slots, drops some until the row fits, shares out the spare
 * width and records the outcome in m_shown, from which the next pass hides views and takeBackViews
 * detaches them.
 */
#include "platform/ui/touchstrip/TouchStripView.h"

#include "platform/ui/touchstrip/TouchBar.h"
#include "platform/ui/touchstrip/TouchBarItem.h"

#include <QPainter>

namespace platform {

namespace {
// The measure of one item within a single pass of placeItems; the item is borrowed, not owned.
struct Slot {
    TouchBarItem* item;
    double preferred;
    double minimum;
    bool flexible;
};

Slot slotFor(TouchBarItem* item)
{
    View* view = item->view();
    // An item without a view is measured like a space: no width of its own, but a share of what is
    // left over.
    if (item->isFlexibleSpace() || !view)
        return { item, 0, 0, true };
    const bool expanding = view->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding;
    double preferred = view->intrinsicContentSize().width();
    // A view that reports no intrinsic width is measured by its present frame.
    if (preferred <= 0)
        preferred = view->frame().width();
    preferred = std::clamp<double>(preferred, view->minimumWidth(), view->maximumWidth());
    // An expanding view starts from its minimum and grows by its share of the spare room, whatever
    // its content measures.
    return { item, expanding ? double(view->minimumWidth()) : preferred, double(view->minimumWidth()),
        expanding };
}
} // namespace

TouchStripView::TouchStripView(QWidget* parent)
    : View(parent)
{
}

TouchStripView::~TouchStripView()
{
    takeBackViews();
}

void TouchStripView::setTouchBar(TouchBar* bar)
{
    // Must come before placeItems, which clears m_shown after merely hiding the views listed
    // there.
    takeBackViews();
    if (m_bar)
        disconnect(m_bar, nullptr, this, nullptr);
    m_bar = bar;
    m_items.clear();
    m_escapeItem = nullptr;
    if (bar) {
        connect(bar, &TouchBar::itemsChanged, this, [this] { placeItems(); });
        m_escapeItem = bar->escapeKeyReplacementItem();
        const QList<TouchBarItem*> items = bar->items();
        for (TouchBarItem* item : items)
            m_items.append(item);
    }
    placeItems();
    setNeedsDisplay();
}

QList<TouchBarItem*> TouchStripView::shownItems() const
{
    QList<TouchBarItem*> result;
    for (const auto& item : m_shown) {
        if (item)
            result.append(item.data());
    }
    return result;
}

void TouchStripView::takeBackViews()
{
    // The views belong to their items: out of the strip they are hidden, not destroyed.
    for (const auto& item : std::as_const(m_shown)) {
        // A view that has since moved to another parent is left alone.
        if (item && item->view() && item->view()->superview() == this) {
            item->view()->hide();
            item->view()->removeFromSuperview();
        }
    }
    m_shown.clear();
}

void TouchStripView::layout()
{
    placeItems();
}

void TouchStripView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    placeItems();
}

void TouchStripView::placeItems()
{
    for (const auto& item : std::as_const(m_shown)) {
        if (item && item->view() && item->view()->superview() == this)
            item->view()->hide();
    }
    m_shown.clear();
    const double y = margin;
    double x = margin;
    QList<std::pair<TouchBarItem*, QRectF>> placed;
    if (m_escapeItem && m_escapeItem->view()) {
        const Slot slot = slotFor(m_escapeItem);
        placed.append({ m_escapeItem.data(), QRectF(x, y, slot.preferred, stripHeight) });
        x += slot.preferred + escapeGap;
    }
    // The room from x to the trailing margin. In a strip 1085 wide it is 1085 - 5 - 5 = 1075; an
    // Escape item 64 wide moves x to 5 + 64 + 16 = 85 and leaves 995.
    const double available = width() - margin - x;

    QList<Slot> rowSlots;
    for (const auto& item : std::as_const(m_items)) {
        if (item)
            rowSlots.append(slotFor(item));
    }
    auto needed = [&] {
        double total = 0;
        for (const Slot& slot : rowSlots)
            total += slot.preferred;
        // Gaps lie between slots only: three slots of 100 need 300 + 2 * 6 = 312, and an empty row
        // needs 0.
        return total + std::max<qsizetype>(0, rowSlots.size() - 1) * spacing;
    };
    // Leave out the least important items until the rest fit (spaces go with the first round).
    while (!rowSlots.isEmpty() && needed() > available) {
        // Spaces are passed over in the search. Among items of equal priority the strict
        // comparison keeps the first one found, so the one nearest the leading end goes first.
        qsizetype lowest = -1;
        for (qsizetype i = 0; i < rowSlots.size(); ++i) {
            if (rowSlots[i].item->isFlexibleSpace())
                continue;
            if (lowest < 0
                || rowSlots[i].item->visibilityPriority() < rowSlots[lowest].item->visibilityPriority())
                lowest = i;
        }
        // With nothing but spaces left there is no item to drop, and the loop would not end
        // without this break.
        if (lowest < 0)
            break;
        rowSlots.removeAt(lowest);
    }
    double spare = std::max(0.0, available - needed());
    int flexibleCount = 0;
    for (const Slot& slot : rowSlots)
        flexibleCount += slot.flexible ? 1 : 0;
    // With 100 to spare, two flexible slots get 50 each; without a flexible slot the spare room
    // stays empty after the last item.
    const double share = flexibleCount > 0 ? spare / flexibleCount : 0;
    for (const Slot& slot : rowSlots) {
        const double w = slot.preferred + (slot.flexible ? share : 0);
        placed.append({ slot.item, QRectF(x, y, w, stripHeight) });
        x += w + spacing;
    }

    const bool mirrored = isRightToLeft();
    for (auto& [item, rect] : placed) {
        m_shown.append(item);
        View* view = item->view();
        if (!view)
            continue;
        if (view->superview() != this)
            addSubview(view);
        view->setTranslatesAutoresizingMaskIntoConstraints(true);
        QRectF frame = rect;
        // Mirrors the frame only, while m_shown keeps its order from the leading end: in a width
        // of 1085, a rectangle from 5 to 105 moves to 980.
        if (mirrored)
            frame.moveLeft(width() - rect.right());
        view->setFrame(frame);
        view->show();
    }
}

void TouchStripView::drawRect(QPainter& painter, const QRectF& dirtyRect)
{
    // The strip is always dark, as the hardware it stands in for.
    painter.fillRect(dirtyRect, QColor(0x12, 0x12, 0x14));
}

} // namespace platform
