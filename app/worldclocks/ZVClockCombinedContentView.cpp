/*
 * Keeps one view per identifier and an order list, and derives each row's frame from its index in
 * that list. Adding, removing and reordering change the list first and then place the rows, with
 * follow-up work put off until the animation ends. A drag lifts one row into a shield over the
 * list, moves its identifier through the order as it passes other slots, then settles it back and
 * reports the new order. Counters and flags keep a second drag from starting before the first has
 * settled.
 */
#include "app/worldclocks/ZVClockCombinedContentView.h"

#include "app/core/haptics/QXHapticFeedback.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/scroll/QXAnimator.h"
#include "app/interfacekit/views/QXDateTextDrop.h"
#include "app/worldclocks/ZVClockCombinedScrollView.h"
#include "app/worldclocks/ZVClockReOrderShieldView.h"
#include "platform/core/Dispatch.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TabOrder.h"

#include <QDragEnterEvent>
#include <QMouseEvent>
#include <cmath>

namespace {

// The lambda holds its arguments by reference, so it is valid only while this call runs. A
// duration of 0 or less takes the branch with a non-animating animator.
void moveRow(platform::View* view, const QRectF& rect, double duration)
{
    if (duration > 0)
        QXAnimator::animateWithDurationAnimation(
            duration, [&] { platform::Animator(view).setLayoutGeometry(rect); });
    else
        platform::Animator(view, false).setLayoutGeometry(rect);
}

} // namespace

ZVClockCombinedContentView::ZVClockCombinedContentView(QWidget* parent)
    : ZVClockCombinedCommonContentView(parent)
{
}

ZVClockCombinedContentView::~ZVClockCombinedContentView()
{
    // The shield is put into the container, not into this view, so it is deleted here by hand. The
    // guarded pointer is null if the shield has already gone.
    if (m_shield)
        delete m_shield.data();
}

void ZVClockCombinedContentView::initCustomControl()
{
    startEmptyWithHeightConstraints();
    // Rows are frame-placed, so the stack's extent is held by one constraint rather than chained
    // row constraints: the same geometry at a fraction of the solver's work for long lists.
    updateTotalExtent();
    // Qt sends drag and drop events only to widgets that accept drops.
    setAcceptDrops(true);
}

void ZVClockCombinedContentView::afterDuration(double duration, std::function<void()> task)
{
    if (duration <= 0) {
        // With no duration the task has finished before this call returns, so an unanimated change
        // is complete as soon as its method returns.
        task();
        return;
    }
    // The number is taken when the task is scheduled and compared when it comes due. Teardown
    // raises m_generation, so a task from before it finds a different number and does nothing.
    const int generation = m_generation;
    platform::Dispatch::after(duration, this, [this, generation, task = std::move(task)] {
        if (generation == m_generation)
            task();
    });
}

void ZVClockCombinedContentView::setRowLength(double length)
{
    m_rowLength = length;
    updateTotalExtent();
    placeRows(0);
    // The wanted height is a multiple of the row length, so the stored limit is applied again.
    setMaxVisibleViews(m_maxVisibleViews);
}

// With a row length of 60, index 2 starts at y 120 in a column. In a right-to-left strip 300 wide
// it starts at x 300 - 120 - 60 = 120, counted back from the right edge.
QRectF ZVClockCombinedContentView::slotRect(int index) const
{
    const QSizeF size = bounds().size();
    if (!m_isStackingHorizontal)
        return QRectF(0, index * m_rowLength, size.width(), m_rowLength);
    double x = index * m_rowLength;
    if (isInterfaceRightToLeft())
        x = size.width() - x - m_rowLength;
    return QRectF(x, 0, m_rowLength, size.height());
}

double ZVClockCombinedContentView::scrollOffset() const
{
    QXScrollView* scroll = enClosingScrollView();
    if (!scroll)
        return 0;
    return m_isStackingHorizontal ? scroll->contentOffsetToTop().x() : scroll->contentOffset().y();
}

void ZVClockCombinedContentView::updateTotalExtent()
{
    if (!m_totalViewHeightConstraint)
        return;
    // Three rows of 60 hold the stack at 180. An empty list switches the constraint off instead of
    // holding the extent at 0.
    m_totalViewHeightConstraint->setConstant(m_rowLength * m_unitViewsOrder.size());
    m_totalViewHeightConstraint->setActive(!m_unitViewsOrder.isEmpty());
}

void ZVClockCombinedContentView::qxlayout()
{
    ZVClockCombinedCommonContentView::qxlayout();
    // A hidden list gets no resize events: its layout passes place the rows for its new size.
    if (bounds().size() != m_placedForSize) {
        placeRows(0);
        placeLiftedRow(0);
    }
}

void ZVClockCombinedContentView::qxUINeedRefreshDueToDynamicFont()
{
    ZVClockCombinedCommonContentView::qxUINeedRefreshDueToDynamicFont();
    // Rows that size themselves by the text size grow and shrink with it: their slots follow.
    platform::View* row = m_unitViewsOrder.isEmpty() ? nullptr : m_unitViews.value(m_unitViewsOrder.first());
    // adoptRowExtent only updates the length and the total extent. Comparing with the old length
    // shows whether the frames and the wanted height must follow too.
    const double before = m_rowLength;
    if (row)
        adoptRowExtent(row);
    if (m_rowLength != before) {
        placeRows(0);
        placeLiftedRow(0);
        setMaxVisibleViews(m_maxVisibleViews);
        layOutContainer();
    }
}

// Brings the rows to the slots that the order list gives them. The dragged row is skipped but
// still counts in the index, which leaves the gap it will drop into.
void ZVClockCombinedContentView::placeRows(double duration)
{
    // Noting the size here keeps the next layout pass from placing the rows again without
    // animation when the size is unchanged.
    m_placedForSize = bounds().size();
    for (int i = 0; i < m_unitViewsOrder.size(); ++i) {
        const QString& id = m_unitViewsOrder.at(i);
        platform::View* row = m_unitViews.value(id);
        if (!row || id == m_draggingIdentifier)
            continue;
        const QRectF target = slotRect(i);
        // A row already at its target is left alone, unless its geometry is still being animated;
        // then it is given the target again.
        if (row->layoutGeometry() != target || platform::Animator::isAnimating(row, "layoutGeometry"))
            moveRow(row, target, duration);
    }
    // Tab goes through the rows as they show, first to last, whatever order they were made in.
    platform::chainTabOrder(m_unitViewsOrder, m_unitViews);
    updateVisibleNonVisibleViews();
}

// The total extent must be current before the layout pass, which starts at the container when
// there is one, so that the views around this one are laid out as well.
void ZVClockCombinedContentView::layOutContainer()
{
    updateTotalExtent();
    if (platform::View* container = containerView())
        container->layoutSubtreeIfNeeded();
    else
        layoutSubtreeIfNeeded();
}

void ZVClockCombinedContentView::resizeEvent(QResizeEvent* event)
{
    ZVClockCombinedCommonContentView::resizeEvent(event);
    placeRows(0);
    if (m_shield)
        placeLiftedRow(0);
}

void ZVClockCombinedContentView::adoptRowExtent(platform::View* view)
{
    // A row kind that states its own extent sets the stack's; others take the owner's.
    const QSizeF wanted = view->intrinsicContentSize();
    // In a column at 60, a view that states a height of 44 changes the length to 44 for all rows.
    // An extent of 0 or less leaves the length as it is.
    const double extent = m_isStackingHorizontal ? wanted.width() : wanted.height();
    if (extent > 0 && extent != m_rowLength) {
        m_rowLength = extent;
        updateTotalExtent();
    }
}

void ZVClockCombinedContentView::addViewForBundleIdentifierIsAnimated(
    platform::View* view, const QString& identifier, bool animated)
{
    if (!view || identifier.isEmpty() || view->superview() == this || m_unitViews.contains(identifier))
        return;
    view->setTranslatesAutoresizingMaskIntoConstraints(true);
    // This has to come before any slotRect call below, since the new view may change the row
    // length.
    adoptRowExtent(view);
    m_unitViews.insert(identifier, view);
    // An identifier already in the order keeps its place there. Its view still starts in slot 0,
    // and placeRows then takes it to its own slot.
    if (!m_unitViewsOrder.contains(identifier))
        m_unitViewsOrder.prepend(identifier);
    addSubview(view);
    updateTotalExtent();
    // The container takes the larger extent first, so the rows animate within the final size.
    if (animated)
        layOutContainer();
    // A new row starts in its slot; the others make room for it.
    view->setLayoutGeometry(slotRect(0));
    placeRows(animated ? animationDuration : 0);
    setMaxVisibleViews(m_maxVisibleViews);
}

// Only moves the view and leaves the order and the tables to the caller. In a column, a row 300
// wide at x 0 ends at x -300; an identifier without a row or a place is ignored.
void ZVClockCombinedContentView::slideOut(const QString& identifier, double duration)
{
    const int index = m_unitViewsOrder.indexOf(identifier);
    platform::View* row = m_unitViews.value(identifier);
    if (!row || index < 0)
        return;
    QRectF r = row->layoutGeometry();
    // Sideways by its own size: to the left in a column, upwards in a row of clocks.
    if (m_isStackingHorizontal)
        r.translate(0, -r.height());
    else
        r.translate(-r.width(), 0);
    moveRow(row, r, duration);
}

void ZVClockCombinedContentView::removeViewForIdentifierIsAnimated(const QString& identifier, bool animated)
{
    QXMessagesObject::qxAccessibilityMessage(
        QXMessagesObject::QXLocalizeString(QStringLiteral("successfully deleted")));
    if (m_unitViews.isEmpty())
        return;
    const double duration = animated ? animationDuration : 0;
    slideOut(identifier, duration);
    // Removal runs in two steps: the row slides out while still held, then it is dropped and the
    // others close the gap. Animated, that takes 0.25 s twice before the scrollers flash.
    afterDuration(duration, [this, identifier, duration] {
        removeAllObjectedForBundleIdentifier(identifier);
        updateTotalExtent();
        placeRows(duration);
        setMaxVisibleViews(m_maxVisibleViews);
        layOutContainer();
        afterDuration(duration, [this] {
            if (QXScrollView* scroll = enClosingScrollView())
                scroll->flashScrollers();
        });
    });
}

void ZVClockCombinedContentView::modifyViewsWithAddAndRemoveWithOrderIsAnimated(
    const QList<ViewIdentifierDico>& additions, const QStringList& removals, const QStringList& order,
    bool animated)
{
    for (const ViewIdentifierDico& dico : additions) {
        if (!dico.view || dico.bundleIdentifier.isEmpty() || m_unitViews.contains(dico.bundleIdentifier))
            continue;
        dico.view->setTranslatesAutoresizingMaskIntoConstraints(true);
        adoptRowExtent(dico.view);
        m_unitViews.insert(dico.bundleIdentifier, dico.view);
        if (!m_unitViewsOrder.contains(dico.bundleIdentifier))
            m_unitViewsOrder.prepend(dico.bundleIdentifier);
        addSubview(dico.view);
        // Slot 0 is only a starting frame. placeRows below moves the view to the place the new
        // order gives it.
        dico.view->setLayoutGeometry(slotRect(0));
    }
    if (!removals.isEmpty() && m_unitViews.isEmpty())
        return;
    const double duration = animated ? animationDuration : 0;
    QStringList removed;
    for (const QString& id : removals) {
        slideOut(id, duration);
        // The identifier leaves the order now, so placeRows does not pull the row back, but its
        // view stays in m_unitViews until the slide has ended.
        m_unitViewsOrder.removeAll(id);
        removed.append(id);
    }
    // The order runs from the last row to the first. Only held rows take a place: an id the
    // model lists without a row would otherwise leave a gap, and a held row the order misses
    // keeps its place after the named ones rather than vanishing from the list.
    QStringList next;
    // With A, B and C held, the order C, B, A shows A, B, C. The check against removed is needed
    // because removed rows are still in m_unitViews, and the check against next drops duplicates.
    for (auto it = order.crbegin(); it != order.crend(); ++it)
        if (m_unitViews.contains(*it) && !removed.contains(*it) && !next.contains(*it))
            next.append(*it);
    for (const QString& id : std::as_const(m_unitViewsOrder))
        if (!next.contains(id))
            next.append(id);
    m_unitViewsOrder = next;
    updateTotalExtent();
    if (animated)
        layOutContainer();
    placeRows(duration);
    // The list is captured by value because it is needed after this method has returned. The
    // wanted height changes only now, so the list does not shrink while rows are still moving.
    afterDuration(duration, [this, removed] {
        setMaxVisibleViews(m_maxVisibleViews);
        for (const QString& id : removed)
            removeAllObjectedForBundleIdentifier(id);
        layOutContainer();
    });
}

void ZVClockCombinedContentView::reorderUnitViewsWithExternalNewOrder(const QStringList& order)
{
    // With nothing to add or remove, this only rebuilds the order and places the rows, all before
    // it returns.
    modifyViewsWithAddAndRemoveWithOrderIsAnimated({}, {}, order, false);
}

void ZVClockCombinedContentView::setMaxVisibleViews(qint64 count)
{
    // The count is stored unclamped, so a limit of 5 over 3 rows gives 3 * 60 = 180 now and grows
    // when rows are added. A horizontal strip stores the limit but sets no height from it.
    m_maxVisibleViews = count;
    if (m_isStackingHorizontal)
        return;
    const qint64 shown = std::max<qint64>(0, std::min<qint64>(count, m_unitViewsOrder.size()));
    setWantedHeight(shown * unitViewHeight());
}

void ZVClockCombinedContentView::scrollChanged(float increment)
{
    if (m_delegate)
        m_delegate->viewSwipeWithIncrementOf(increment);
}

void ZVClockCombinedContentView::moveEvent(QMoveEvent* event)
{
    ZVClockCombinedCommonContentView::moveEvent(event);
    // The clip view moves this view when the list scrolls.
    scrollViewDidScroll();
}

void ZVClockCombinedContentView::scrollViewDidScroll()
{
    updateVisibleNonVisibleViews();
    if (!m_draggingIdentifier.isEmpty() && m_isDragging) {
        if (QXScrollView* scroll = enClosingScrollView())
            scroll->flashScrollers();
        // The lifted row stays put while the list moves beneath it, so the same offset can now
        // mean another slot. With rows of 60 and an anchor of 60, scrolling from 0 to 60 turns
        // slot 1 into slot 2.
        qxDraggingWithDiff(m_lastDragOf);
    }
}

// Text drop: a date in the text moves the planned time there.

void ZVClockCombinedContentView::dragEnterEvent(QDragEnterEvent* event)
{
    QXDateTextDrop::dragMoved(event);
}

void ZVClockCombinedContentView::dragMoveEvent(QDragMoveEvent* event)
{
    QXDateTextDrop::dragMoved(event);
}

void ZVClockCombinedContentView::dropEvent(QDropEvent* event)
{
    QXDateTextDrop::dropped(event);
}

// Drag to reorder.

void ZVClockCombinedContentView::mouseDragged(QMouseEvent*)
{
    // A drag that begins while a click is still pending handles that click first, without waiting
    // for its timer, and only then passes the move on.
    if (isClickPending()) {
        clearTimer();
        mouseClick();
    }
    const QPointF location = mouseLocationInContainer();
    qxDraggingWithDiff(static_cast<float>(dragOfForPoint(location)));
    autoScrollTo(location);
}

// Gives the lifted row's new distance from the list's visible start. An anchor of 120 with a press
// at y 150 and the pointer now at 210 gives 180. In a right-to-left strip a move to the left
// counts as forward.
double ZVClockCombinedContentView::dragOfForPoint(const QPointF& point) const
{
    if (!m_isStackingHorizontal)
        return m_dragAnchorAtStart - (m_dragPointOrigin.y() - point.y());
    if (isInterfaceRightToLeft())
        return m_dragAnchorAtStart - (point.x() - m_dragPointOrigin.x());
    return m_dragAnchorAtStart - (m_dragPointOrigin.x() - point.x());
}

float ZVClockCombinedContentView::distanceToTopInContainerForBundleIdentifier(const QString& identifier) const
{
    // Index 2 with rows of 60 and a scroll offset of 30 lies 90 from the visible start. The result
    // is negative for a row scrolled partly or wholly past that edge.
    return static_cast<float>(m_rowLength * m_unitViewsOrder.indexOf(identifier) - scrollOffset());
}

void ZVClockCombinedContentView::qxDragStart()
{
    if (m_delegate)
        m_delegate->viewDragDidStart();
    // A new drag waits until the reorder animations and the shadow fade of the last one are over,
    // because they still use m_draggingIdentifier and the shield.
    if (m_numberOfReorderAnimOnGoing >= 1 || m_isDraggingPlusPlusOutOfAnim || m_isDragging
        || !m_draggingIdentifier.isEmpty())
        return;
    const QString id = bundleIdentifierAtPoint(m_dragPointOrigin);
    if (id.isEmpty())
        return;
    m_isDragging = true;
    m_draggingIdentifier = id;
    m_dragOrderOrigin = m_unitViewsOrder.indexOf(id);
    detachDraggingView();
    // This flag outlasts m_isDragging: it stays set through the snap and the fade, and
    // finalAnimAtDragEnd relies on the pair to tell a settling drag from a running one.
    m_isDraggingPlusPlusOutOfAnim = true;
}

void ZVClockCombinedContentView::detachDraggingView()
{
    platform::View* row = m_unitViews.value(m_draggingIdentifier);
    QXScrollView* scroll = enClosingScrollView();
    platform::View* container = containerView();
    if (m_draggingIdentifier.isEmpty() || !row || !scroll || !container)
        return;
    auto* shield = new ZVClockReOrderShieldView;
    shield->setUnderView(this);
    container->addSubview(shield);
    shield->raise();
    if (m_isStackingHorizontal) {
        // A strip of cards is only as wide as its cards, centred: a lifted card dragged past its
        // ends stays whole over the rest of the area.
        using A = platform::LayoutAttribute;
        addEdgeConstraintSuperviewFromViewAToViewB(A::Leading, container, shield, container);
        addEdgeConstraintSuperviewFromViewAToViewB(A::Trailing, container, shield, container);
        addEdgeConstraintSuperviewFromViewAToViewB(A::Top, container, shield, scroll);
        addEdgeConstraintSuperviewFromViewAToViewB(A::Bottom, container, shield, scroll);
    } else {
        addEdgeToEdgeConstraintsForSuperviewFromViewAToViewB(container, shield, scroll);
    }
    m_shield = shield;
    // The shield needs its geometry before the row moves into it, since placeLiftedRow computes
    // the frame from it.
    container->layoutSubtreeIfNeeded();
    row->removeFromSuperview();
    shield->addSubview(row);
    // Starting from the row's present distance to the visible edge keeps it where it was when it
    // is picked up.
    m_dragAnchorAtStart = distanceToTopInContainerForBundleIdentifier(m_draggingIdentifier);
    m_draggingAnchor = m_dragAnchorAtStart;
    placeLiftedRow(0);
    addShadowToView(row);
    QXHapticFeedback::playHapticIfAvailable();
}

void ZVClockCombinedContentView::placeLiftedRow(double duration)
{
    platform::View* row = m_unitViews.value(m_draggingIdentifier);
    // Without a drag, or once the row has left the shield, there is nothing to place, so callers
    // need not check first.
    if (!row || !m_shield || row->superview() != m_shield)
        return;
    // The anchor counts from the list's visible start edge, wherever the list sits in the shield.
    QRectF list(QPointF(0, 0), m_shield->layoutGeometry().size());
    // The scroll view's frame is shifted into the shield's coordinates, in which the row's frame
    // counts.
    if (QXScrollView* scroll = enClosingScrollView())
        list = scroll->layoutGeometry().translated(-m_shield->layoutGeometry().topLeft());
    QRectF r(list.left(), list.top() + m_draggingAnchor, list.width(), m_rowLength);
    if (m_isStackingHorizontal) {
        double x = list.left() + m_draggingAnchor;
        if (isInterfaceRightToLeft())
            x = list.right() - m_draggingAnchor - m_rowLength;
        r = QRectF(x, list.top(), m_rowLength, list.height());
    }
    moveRow(row, r, duration);
}

float ZVClockCombinedContentView::currentDraggedViewOrder() const
{
    if (m_rowLength <= 0 || m_unitViewsOrder.isEmpty())
        return 0;
    // The row takes the slot it covers by more than half. Scrolled by 30 with an anchor of 70 and
    // rows of 60, 100 / 60 rounds to slot 2. Dragging past either end is clamped to the first or
    // last index.
    const double slot = std::round((scrollOffset() + m_draggingAnchor) / m_rowLength);
    return static_cast<float>(std::clamp(slot, 0.0, double(m_unitViewsOrder.size() - 1)));
}

void ZVClockCombinedContentView::qxDraggingWithDiff(float offset)
{
    if (m_draggingIdentifier.isEmpty() || !m_isDragging || !m_isDraggingPlusPlusOutOfAnim)
        return;
    m_draggingAnchor = offset;
    placeLiftedRow(0);
    const qint64 slot = static_cast<qint64>(currentDraggedViewOrder());
    if (slot != m_dragOrderOrigin) {
        // The order changes during the drag itself, so the other rows make way at once. The
        // delegate gets the new order only after the row has settled.
        m_unitViewsOrder.move(m_unitViewsOrder.indexOf(m_draggingIdentifier), static_cast<int>(slot));
        m_dragOrderOrigin = slot;
        animateReArragementWithEnded(true, false);
        QXHapticFeedback::playHapticIfAvailable();
    }
    // Kept so that scrolling under a still pointer can repeat the move with the same offset.
    m_lastDragOf = offset;
}

void ZVClockCombinedContentView::animateReArragementWithEnded(bool animated, bool ended)
{
    // Reorder animations can overlap when the row passes several slots quickly. Only the one that
    // brings the count back to 0 tries to settle the drag.
    ++m_numberOfReorderAnimOnGoing;
    const double duration = animated ? reorderDuration : 0;
    if (ended && m_shield) {
        // The lifted row snaps to its slot.
        m_draggingAnchor = distanceToTopInContainerForBundleIdentifier(m_draggingIdentifier);
        placeLiftedRow(duration);
    }
    placeRows(duration);
    afterDuration(duration, [this] {
        if (--m_numberOfReorderAnimOnGoing == 0)
            finalAnimAtDragEnd();
    });
}

void ZVClockCombinedContentView::qxDragEnd()
{
    // Automatic scrolling stops first, so the list does not move on while the row snaps to its
    // slot.
    if (auto* scroll = qobject_cast<ZVClockCombinedScrollView*>(enClosingScrollView()))
        scroll->cancelAutoScroll();
    if (m_isDragging && !m_draggingIdentifier.isEmpty()) {
        // Cleared before the animation starts, because finalAnimAtDragEnd returns early while a
        // drag is on. The identifier stays set, as the settling steps still need it.
        m_isDragging = false;
        animateReArragementWithEnded(true, true);
    }
}

void ZVClockCombinedContentView::finalAnimAtDragEnd()
{
    if (m_isDragging || !m_isDraggingPlusPlusOutOfAnim)
        return;
    attachBackDraggingView();
    layOutContainer();
    // The fade counts as an animation too, which keeps qxDragStart from lifting another row. Its
    // end lowers the count directly and so does not settle the drag a second time.
    ++m_numberOfReorderAnimOnGoing;
    platform::View* row = m_unitViews.value(m_draggingIdentifier);
    if (row && row->layer())
        QXAnimator::animateWithDurationAnimation(
            shadowFadeDuration, [row] { platform::Animator(row->layer()).setValue("shadowOpacity", 0.0); });
    afterDuration(shadowFadeDuration, [this] {
        --m_numberOfReorderAnimOnGoing;
        if (platform::View* lifted = m_unitViews.value(m_draggingIdentifier))
            removeShadowToView(lifted);
        m_draggingIdentifier.clear();
        m_lastHitBundleIdentifierView.clear();
        m_isDraggingPlusPlusOutOfAnim = false;
        // Back in the list, the row follows the time as long as its slot is in view.
        updateVisibleNonVisibleViews();
        // The new order goes to the delegate before it hears that the drag has ended.
        saveNewOrder();
        if (m_delegate)
            m_delegate->viewDragDidEnd();
    });
}

void ZVClockCombinedContentView::attachBackDraggingView()
{
    platform::View* row = m_unitViews.value(m_draggingIdentifier);
    if (m_draggingIdentifier.isEmpty())
        return;
    // The row leaves the shield before the shield is deleted, so it is not destroyed along with
    // it.
    if (row && row->superview() != this) {
        row->removeFromSuperview();
        addSubview(row);
    }
    if (m_shield) {
        removeView(m_shield);
        m_shield->deleteLater();
        // deleteLater keeps the object alive until the event loop runs again, so the guarded
        // pointer would not be null yet. Clearing it by hand makes placeLiftedRow do nothing from
        // here on.
        m_shield = nullptr;
    }
    if (row) {
        // A move still running inside the shield counts in the shield's coordinates.
        platform::Animator::stop(row, "layoutGeometry");
        row->setLayoutGeometry(slotRect(m_unitViewsOrder.indexOf(m_draggingIdentifier)));
    }
}

void ZVClockCombinedContentView::saveNewOrder()
{
    if (m_delegate)
        m_delegate->viewOrderDidUpdate(storedOrder());
}

void ZVClockCombinedContentView::addShadowToView(platform::View* view)
{
    view->setWantsLayer(true);
    platform::Layer* layer = view->layer();
    // The shadow falls outside the view's bounds and would be clipped by masking.
    layer->setMasksToBounds(false);
    layer->setShadowOffset(m_isStackingHorizontal ? QPointF(-1, 0) : QPointF(0, -1));
    layer->setShadowRadius(3);
    layer->setShadowOpacity(0.5);
    layer->setShadowColor(QXColor::unitViewShadowColor());
    QPainterPath path;
    // The path is fixed at the row's size at this moment, so the row must have its frame before
    // the shadow is added.
    path.addRect(view->bounds());
    layer->setShadowPath(path);
    view->setAlphaValue(0.8);
}

void ZVClockCombinedContentView::removeShadowToView(platform::View* view)
{
    // The layer may be missing here; the view's own opacity is restored either way.
    if (platform::Layer* layer = view->layer()) {
        layer->setMasksToBounds(true);
        layer->setShadowOffset(QPointF(0, 0));
        layer->setShadowColor(Qt::transparent);
        layer->setShadowRadius(0);
        layer->setShadowOpacity(0);
        layer->setShadowPath(QPainterPath());
    }
    view->setAlphaValue(1.0);
}

void ZVClockCombinedContentView::removeCustomControl()
{
    // Pending animation ends and settles belong to the list being torn down.
    ++m_generation;
    clearTimer();
    if (auto* scroll = qobject_cast<ZVClockCombinedScrollView*>(enClosingScrollView()))
        scroll->cancelAutoScroll();
    removeRowsAndTotalExtent();
    // The shield goes with the list, so a press on it afterwards reaches nothing.
    if (m_shield) {
        removeView(m_shield);
        delete m_shield.data();
    }
    m_draggingIdentifier.clear();
    m_isDragging = false;
    m_isDraggingPlusPlusOutOfAnim = false;
    // The dropped tasks would have lowered this count and cleared the flags. Without the reset,
    // qxDragStart would refuse every drag after the list is set up again.
    m_numberOfReorderAnimOnGoing = 0;
    releaseConstraintsAndTables();
}
