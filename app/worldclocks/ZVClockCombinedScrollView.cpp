/*
 * Moves a list of clocks by itself while a dragged row is held near an end, and turns sideways
 * wheel movement into steps of the stack. autoScroll() stores the drag point; a queued check sorts
 * it into start zone, end zone or middle and starts, keeps or stops one animation along the
 * stacking axis. m_lastTouchArea remembers the zone already being served, m_isAnimRunning whether
 * there is an animation to stop. Mouse events and layout passes go on to the list, which is looked
 * up anew each time and may be missing.
 */
#include "app/worldclocks/ZVClockCombinedScrollView.h"

#include "app/interfacekit/scroll/QXAnimator.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "app/worldclocks/ZVClockCombinedContentView.h"
#include "platform/core/Dispatch.h"
#include "platform/ui/ClipView.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

ZVClockCombinedScrollView::ZVClockCombinedScrollView(QWidget* parent)
    : QXScrollView(parent)
{
    // Each wheel step without a phase restarts this timer, so it fires only after a full interval
    // without one and then clears the flag as ScrollEnd does for phased devices.
    m_swipeQuietTimer.setSingleShot(true);
    m_swipeQuietTimer.setInterval(swipeQuietInterval);
    connect(&m_swipeQuietTimer, &QTimer::timeout, this, [this] { m_isSwipeGestureActive = false; });
}

ZVClockCombinedCommonContentView* ZVClockCombinedScrollView::combinedDocumentView() const
{
    return qobject_cast<ZVClockCombinedCommonContentView*>(documentView());
}

double ZVClockCombinedScrollView::lengthAlongAxis(const QSizeF& size) const
{
    return isStackingHorizontal() ? size.width() : size.height();
}

double ZVClockCombinedScrollView::offsetAlongAxis() const
{
    // Distance from the content's start edge to the visible start edge.
    return isStackingHorizontal() ? contentOffsetToTop().x() : contentOffset().y();
}

bool ZVClockCombinedScrollView::isAutoScrollNeeded() const
{
    const platform::View* document = documentView();
    if (!document)
        return false;
    // Content 600 long in a view of 400 leaves 200 to scroll; content that just fits gives 0 and
    // needs none.
    return lengthAlongAxis(document->layoutGeometry().size()) - lengthAlongAxis(layoutGeometry().size()) > 0;
}

float ZVClockCombinedScrollView::autoScrollBottomArea() const
{
    return static_cast<float>(lengthAlongAxis(layoutGeometry().size()) - autoScrollEdge);
}

// The offset at which the end of the content meets the end of the view, 600 - 400 = 200. Shorter
// content would make it negative, but autoScroll() returns before that.
float ZVClockCombinedScrollView::bottomTarget() const
{
    const platform::View* document = documentView();
    const double documentLength = document ? lengthAlongAxis(document->layoutGeometry().size()) : 0;
    return static_cast<float>(documentLength - lengthAlongAxis(layoutGeometry().size()));
}

void ZVClockCombinedScrollView::autoScroll(const QPointF& point)
{
    if (!isAutoScrollNeeded())
        return;
    m_lastTouchPosition = point;
    updateAutoScroll();
}

// Works on the point stored when the queued task runs, so of several points reported before it
// only the last counts.
void ZVClockCombinedScrollView::updateAutoScroll()
{
    platform::Dispatch::mainQueue(this, [this] {
        double p = isStackingHorizontal() ? m_lastTouchPosition.x() : m_lastTouchPosition.y();
        // The start of a right-to-left row of clocks is its right edge.
        if (isStackingHorizontal() && QXViewLight::isInterfaceRightToLeft())
            p = layoutGeometry().width() - p;
        const float position = static_cast<float>(p);
        if (position <= autoScrollTopArea()) {
            // A zone already served is left alone; otherwise each small move of the drag inside it
            // would restart the animation.
            if (offsetAlongAxis() < 0 || m_lastTouchArea == 1)
                return;
            m_lastTouchArea = 1;
            startAnimWith(topTarget());
        } else if (position >= autoScrollBottomArea()) {
            if (bottomTarget() - offsetAlongAxis() < 0 || m_lastTouchArea == 2)
                return;
            m_lastTouchArea = 2;
            startAnimWith(bottomTarget());
        } else {
            // Leaving the edge also resets the area, so coming back to the same edge starts a new
            // scroll.
            cancelAutoScroll();
        }
    });
}

void ZVClockCombinedScrollView::cancelAutoScroll()
{
    m_lastTouchArea = 0;
    stopOnGoingAnim();
}

void ZVClockCombinedScrollView::stopOnGoingAnim()
{
    if (!m_isAnimRunning)
        return;
    m_isAnimRunning = false;
    QXAnimator::stopAnimationScrollViewAnimationCompletionHandler(this, {}, {});
}

// Time follows distance: 240 points take 0.5 s, 480 take 1 s.
float ZVClockCombinedScrollView::estimateTimeToTarget(float target) const
{
    return static_cast<float>(std::abs(offsetAlongAxis() - target) / autoScrollSpeed);
}

void ZVClockCombinedScrollView::startAnimWith(float target)
{
    stopOnGoingAnim();
    QPointF point(0, target);
    if (isStackingHorizontal()) {
        double x = target;
        // Targets count from the start edge, but x counts from the left. With bottomTarget() at
        // 200, the start target 0 becomes x = 200 and the end target 200 becomes x = 0.
        if (QXViewLight::isInterfaceRightToLeft())
            x = bottomTarget() - target;
        point = QPointF(x, 0);
    }
    // The guarded pointer turns null with the view, so a completion that comes later does nothing.
    QPointer<ZVClockCombinedScrollView> self(this);
    QXAnimator::animateScrollViewWithDurationToPointAnimationCompletionHandler(
        this, estimateTimeToTarget(target), point, [this] { m_isAnimRunning = true; },
        [self] {
            if (self)
                self->m_isAnimRunning = false;
        });
}

float ZVClockCombinedScrollView::swipeIncrementForDelta(double horizontalDelta)
{
    float h = static_cast<float>(horizontalDelta * 0.5);
    if (h > 10)
        h = 15;
    return h < -10 ? -3.75f : h * 0.25f;
}

void ZVClockCombinedScrollView::wheelEvent(QWheelEvent* event)
{
    QPointF delta = event->pixelDelta();
    // Without pixel deltas the angle, in eighths of a degree, is used instead: a notch of 120
    // becomes 15.
    if (delta.isNull())
        delta = QPointF(event->angleDelta()) / 8.0;
    // Begin, end and momentum phases give no steps, so the coasting after a swipe does not move
    // the time.
    bool changing = event->phase() == Qt::ScrollUpdate;
    if (event->phase() == Qt::NoScrollPhase) {
        // Without phases every step belongs to the gesture running until a quiet period ends it.
        m_isSwipeGestureActive = true;
        m_swipeQuietTimer.start();
        changing = true;
    } else if (event->phase() == Qt::ScrollBegin) {
        m_isSwipeGestureActive = true;
    } else if (event->phase() == Qt::ScrollEnd) {
        m_isSwipeGestureActive = false;
    }
    if (changing && std::abs(delta.y()) < std::abs(delta.x())) {
        // Only the stack takes steps; the mini grid has no scroll-step operation.
        if (auto* stack = qobject_cast<ZVClockCombinedContentView*>(documentView()))
            stack->scrollChanged(swipeIncrementForDelta(delta.x()));
    }
    // The base class gets every event, stepped or not. Accepting afterwards keeps it from
    // travelling on to the parent widget.
    platform::ScrollView::wheelEvent(event);
    event->accept();
}

void ZVClockCombinedScrollView::mousePressEvent(QMouseEvent* event)
{
    if (ZVClockCombinedCommonContentView* document = combinedDocumentView())
        document->forwardMouseEvent(this, event);
}

void ZVClockCombinedScrollView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (ZVClockCombinedCommonContentView* document = combinedDocumentView())
        document->forwardMouseEvent(this, event);
}

void ZVClockCombinedScrollView::mouseMoveEvent(QMouseEvent* event)
{
    if (ZVClockCombinedCommonContentView* document = combinedDocumentView())
        document->forwardMouseEvent(this, event);
}

void ZVClockCombinedScrollView::mouseReleaseEvent(QMouseEvent* event)
{
    if (ZVClockCombinedCommonContentView* document = combinedDocumentView())
        document->forwardMouseEvent(this, event);
}

// A new layout can change which rows show, so the list sorts them again.
void ZVClockCombinedScrollView::qxlayout()
{
    if (ZVClockCombinedCommonContentView* document = combinedDocumentView())
        document->updateVisibleNonVisibleViews();
}
