/*
 * Lays out a row of modules side by side, animates them in and out, and lets one be dragged to a
 * new slot. Adding, removing, reordering and dropping update the shared map and order first, then
 * call placeModules, which resizes the row and sets the modules' frames. Positions are kept as
 * offsets from the row's reading start and mirrored into x for right-to-left only at the end. A
 * count of running animations delays the deletion of modules that are sinking out, and the report
 * of a drop, until the row has settled.
 */
#include "app/statusitem/QXMenubarCombinedContentView.h"

#include "app/core/shell/QXOSVersion.h"
#include "app/interfacekit/scroll/QXAnimator.h"
#include "app/statusitem/ZVSICommonItem.h"
#include "app/statusitem/ZVSIDigitalClock.h"

#include <QPainter>
#include <utility>

QXMenubarCombinedContentView::QXMenubarCombinedContentView(QWidget* parent)
    : QXViewLight(parent)
{
    m_distanceBetweenItems = QXOSVersion::OSVersion() >= 16 ? 8 : 0;
    setTranslatesAutoresizingMaskIntoConstraints(true);
    setFrame(QRectF(0, 0, 0, ZVSICommonItem::menubarHeight));
}

QXMenubarCombinedContentView::~QXMenubarCombinedContentView()
{
    removeCustomControl();
}

void QXMenubarCombinedContentView::addViewForBundleIdentifierIsAnimated(
    ZVSICommonItem* view, const QString& identifier, bool animated)
{
    // An accepted view belongs to the row, which deletes it on removal. A module still sinking out
    // has the row as its superview and is refused; a new view under its identifier is accepted.
    if (!view || view->superview() == this || m_unitViews.contains(identifier))
        return;
    m_unitViews.insert(identifier, view);
    // New modules go to the front: adding A, B, C gives the order C, B, A.
    if (!m_unitViewsOrder.contains(identifier))
        m_unitViewsOrder.insert(0, identifier);
    addSubview(view);
    if (!view->handlesClicks())
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(view, &ZVSICommonItem::contentDidChange, this, &QXMenubarCombinedContentView::contentDidChange);
    if (auto* digital = qobject_cast<ZVSIDigitalClock*>(view))
        connect(digital, &ZVSIDigitalClock::widthDidChange, this, [this] { placeModules(); });
    // The new module shows in its slot at once and fades in while the others make room.
    const bool fades = animated && isVisible();
    if (fades)
        view->setAlphaValue(0);
    view->show();
    // The callback comes after placeModules has started the glides, so setting the frame directly
    // here replaces the glide the new module was just given.
    placeModules(animated ? addDuration : 0, [this, view, identifier, fades] {
        if (!fades)
            return;
        const double width = view->moduleSize().width();
        platform::Animator(view, false)
            .setFrame(QRectF(moduleX(identifier, width), 0, width, ZVSICommonItem::menubarHeight));
        QXAnimator::animatorProxyFor(view).setAlphaValue(1);
    });
}

void QXMenubarCombinedContentView::removeViewForIdentifierIsAnimated(const QString& identifier, bool animated)
{
    QPointer<ZVSICommonItem> view = m_unitViews.value(identifier);
    if (!view)
        return;
    // Removing the module under the pointer ends the drag; later qxDraggingTo and qxDragEnd calls
    // then return early.
    if (m_draggingIdentifier == identifier) {
        m_draggingIdentifier.clear();
        m_isPointerDown = false;
    }
    view->removeCustomControl();
    m_unitViews.remove(identifier);
    m_unitViewsOrder.removeAll(identifier);
    emit viewWithIdentifierDidRemove(identifier);
    if (!animated || !isVisible()) {
        view->removeFromSuperview();
        delete view.data();
        placeModules();
    } else {
        // The module stays, no longer part of the row, until it has sunk out of it.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_leaving << view;
        const QPoint before = mapToGlobal(QPoint(0, 0));
        placeModules(removeDuration, [this, view, before] {
            // placeModules no longer knows this module, so the correction for a moved window is
            // repeated here before it sinks.
            QRectF sunk = view->frame().translated(before.x() - mapToGlobal(QPoint(0, 0)).x(), 0);
            view->setFrame(sunk);
            sunk.moveTop(-sunk.height());
            QXAnimator::animatorProxyFor(view).setFrame(sunk);
            QXAnimator::animatorProxyFor(view).setAlphaValue(0);
        });
    }
    emit contentDidChange();
}

void QXMenubarCombinedContentView::removeCustomControl()
{
    // Removal edits m_unitViewsOrder, so the loop walks a copy. Modules still sinking have already
    // left the order and need the separate call below.
    const QStringList order = m_unitViewsOrder;
    for (const QString& identifier : order)
        removeViewForIdentifierIsAnimated(identifier, false);
    dropLeavingModules();
}

void QXMenubarCombinedContentView::dropLeavingModules()
{
    for (const QPointer<ZVSICommonItem>& view : std::exchange(m_leaving, {}))
        if (view) {
            view->removeFromSuperview();
            delete view.data();
        }
}

double QXMenubarCombinedContentView::moduleWidth(const QString& identifier) const
{
    ZVSICommonItem* view = m_unitViews.value(identifier);
    return view ? view->moduleSize().width() : 0;
}

double QXMenubarCombinedContentView::distanceToTopInContainerForBundleIdentifier(
    const QString& identifier) const
{
    double offset = 0;
    for (const QString& id : m_unitViewsOrder) {
        if (id == identifier)
            return offset;
        offset += moduleWidth(id) + m_distanceBetweenItems;
    }
    return offset;
}

double QXMenubarCombinedContentView::totalWidthViews() const
{
    if (m_unitViewsOrder.isEmpty())
        return 0;
    double total = 0;
    for (const QString& id : m_unitViewsOrder)
        total += moduleWidth(id) + m_distanceBetweenItems;
    // The loop adds one gap too many: 60 + 8 + 40 + 8 - 8 gives 108.
    return total - m_distanceBetweenItems;
}

// Compares the offset with each module's midpoint. Widths 60 and 40 with a gap of 8 have midpoints
// 30 and 88: offset 29 gives 0, 30 gives 1, and 88 gives 2, one past the last slot, which
// qxDraggingTo clamps.
int QXMenubarCombinedContentView::currentDraggedViewOrder(double offset) const
{
    double start = 0;
    for (int i = 0; i < m_unitViewsOrder.size(); ++i) {
        const double width = moduleWidth(m_unitViewsOrder.at(i));
        if (offset < start + width / 2)
            return i;
        start += width + m_distanceBetweenItems;
    }
    return int(m_unitViewsOrder.size());
}

double QXMenubarCombinedContentView::xForOffset(double offset, double width) const
{
    // In a right-to-left row 108 wide, a module 60 wide at offset 0 gets x 48, and one 40 wide at
    // offset 68 gets x 0.
    return isInterfaceRightToLeft() ? totalWidthViews() - offset - width : offset;
}

bool QXMenubarCombinedContentView::isDraggedModule(const QString& identifier) const
{
    // The identifier is kept after release until the drop has landed, so the pointer flag decides
    // whether the module follows the pointer or its slot.
    return m_isPointerDown && identifier == m_draggingIdentifier;
}

double QXMenubarCombinedContentView::moduleX(const QString& identifier, double width) const
{
    const double offset = isDraggedModule(identifier)
        ? m_dragOffset
        : distanceToTopInContainerForBundleIdentifier(identifier);
    return xForOffset(offset, width);
}

void QXMenubarCombinedContentView::placeModules(double duration, const std::function<void()>& alongside)
{
    const bool animated = duration > 0 && isVisible();
    const QPoint before = mapToGlobal(QPoint(0, 0));
    const QSizeF oldSize = frame().size();
    QRectF rowFrame = frame();
    rowFrame.setSize(QSizeF(totalWidthViews(), ZVSICommonItem::menubarHeight));
    setFrame(rowFrame);
    // Sent before the shift is measured, so that a directly connected listener has already moved
    // the window by then.
    if (oldSize != rowFrame.size())
        emit rowSizeDidChange();
    // The window that holds the row may have moved to keep one of its edges in place (the strip at
    // the screen's right edge does): modules set off from where they were on screen.
    const double shift = before.x() - mapToGlobal(QPoint(0, 0)).x();
    QList<std::pair<ZVSICommonItem*, QRectF>> places;
    for (const QString& id : m_unitViewsOrder) {
        ZVSICommonItem* view = m_unitViews.value(id);
        if (!view)
            continue;
        const double width = view->moduleSize().width();
        const QRectF place(moduleX(id, width), 0, width, ZVSICommonItem::menubarHeight);
        // The dragged module follows the pointer without delay.
        if (!animated || isDraggedModule(id)) {
            platform::Animator(view, false).setFrame(place);
            continue;
        }
        // If the row's origin moves from 900 to 940 on screen, shift is -40: a module at x 10
        // starts from -30 and still appears at 910.
        if (shift != 0)
            view->setFrame(view->frame().translated(shift, 0));
        places << std::pair { view, place };
    }
    if (!animated) {
        if (alongside)
            alongside();
        return;
    }
    ++m_animationsRunning;
    // The animation block borrows locals by reference, so it has to run before this call returns.
    // The completion handler can come later, when the row may be gone, and therefore holds a
    // guarded pointer.
    QXAnimator::animateWithDurationAnimationCompletionHandler(
        duration,
        [&] {
            for (const auto& [view, place] : places)
                QXAnimator::animatorProxyFor(view).setFrame(place);
            if (alongside)
                alongside();
        },
        [self = QPointer<QXMenubarCombinedContentView>(this)] {
            if (self)
                self->animationDidEnd();
        });
}

void QXMenubarCombinedContentView::animationDidEnd()
{
    // Animations can overlap, so the last one to finish cleans up; otherwise a module from a later
    // removal would be deleted while still sinking.
    if (--m_animationsRunning > 0)
        return;
    dropLeavingModules();
    if (m_isPointerDown || m_draggingIdentifier.isEmpty())
        return;
    // The dropped module is in its slot: the drag is over.
    m_draggingIdentifier.clear();
    emit contentDidChange();
    // The order is reported reversed: C, B, A goes out as A, B, C. A drop back in the starting
    // slot is reported too.
    emit viewOrderDidUpdate(QStringList(m_unitViewsOrder.crbegin(), m_unitViewsOrder.crend()));
}

QString QXMenubarCombinedContentView::bundleIdentifierAtPoint(const QPointF& point) const
{
    for (const QString& id : m_unitViewsOrder) {
        ZVSICommonItem* view = m_unitViews.value(id);
        if (view && view->frame().contains(point))
            return id;
    }
    return QString();
}

bool QXMenubarCombinedContentView::qxDragStart(const QPointF& point)
{
    if (isDragging() || isAnimating())
        return false;
    const QString identifier = bundleIdentifierAtPoint(point);
    if (identifier.isEmpty())
        return false;
    m_draggingIdentifier = identifier;
    m_isPointerDown = true;
    m_dragPointOrigin = point;
    m_dragOrderOrigin = int(m_unitViewsOrder.indexOf(identifier));
    m_dragAnchorAtStart = distanceToTopInContainerForBundleIdentifier(identifier);
    m_dragOffset = m_dragAnchorAtStart;
    if (ZVSICommonItem* view = m_unitViews.value(identifier))
        view->raise();
    return true;
}

void QXMenubarCombinedContentView::qxDraggingTo(const QPointF& point)
{
    if (!m_isPointerDown)
        return;
    const double difference = point.x() - m_dragPointOrigin.x();
    // Measured from the start of the drag, not from the last move, so a reorder on the way doesn't
    // make the module jump. In a right-to-left row, moving 20 to the left adds 20.
    m_dragOffset = m_dragAnchorAtStart + (isInterfaceRightToLeft() ? -difference : difference);
    // Worked out against the order this drag has already changed: a module 60 wide passing one 40
    // wide, with a gap of 8, switches at offset 30 and goes back only below 20.
    const int slot = qBound(0, currentDraggedViewOrder(m_dragOffset), int(m_unitViewsOrder.size()) - 1);
    if (slot == m_dragOrderOrigin) {
        // Only the dragged module moves; the others may still be gliding.
        if (ZVSICommonItem* view = m_unitViews.value(m_draggingIdentifier)) {
            const double width = view->moduleSize().width();
            view->setFrame(
                QRectF(moduleX(m_draggingIdentifier, width), 0, width, ZVSICommonItem::menubarHeight));
        }
        return;
    }
    m_unitViewsOrder.move(m_dragOrderOrigin, slot);
    m_dragOrderOrigin = slot;
    // The others make room; the dragged module stays under the pointer.
    placeModules(reorderDuration);
}

void QXMenubarCombinedContentView::qxDragEnd()
{
    if (!m_isPointerDown)
        return;
    m_isPointerDown = false;
    // The dropped module glides into its slot; the order is reported once it is there.
    ++m_animationsRunning;
    // The extra count holds the drop open while the glide is set up. In a hidden row placeModules
    // starts no animation, so with none still running the animationDidEnd call below finishes the
    // drop at once.
    placeModules(reorderDuration);
    animationDidEnd();
}

QString QXMenubarCombinedContentView::accessibilityLabel() const
{
    if (m_unitViewsOrder.isEmpty())
        return QString();
    QStringList labels;
    for (const QString& id : m_unitViewsOrder)
        if (ZVSICommonItem* view = m_unitViews.value(id))
            labels << view->accessibilityLabel();
    return QStringLiteral("%1, %2").arg(QStringLiteral("Zonavia"), labels.join(QStringLiteral(", ")));
}

QImage QXMenubarCombinedContentView::renderRow(qreal scale) const
{
    const double total = totalWidthViews();
    // An empty row still gives an image one pixel wide, and rounding up keeps a fractional last
    // column: 54.2 at scale 2 gives 109.
    QImage image(qMax(1, qCeil(total * scale)), qCeil(ZVSICommonItem::menubarHeight * scale),
        QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const QString& id : m_unitViewsOrder) {
        ZVSICommonItem* view = m_unitViews.value(id);
        if (!view)
            continue;
        painter.drawImage(QPointF(moduleX(id, view->moduleSize().width()) * scale, 0), view->render(scale));
    }
    return image;
}
