/*
 * Shows the planner's hours for one clock and turns touches into changes of the planned time or
 * range. Three stacked parts do the drawing, while this view takes all the touches and follows one
 * finger from its start to its end or cancellation. A drag shifts the timer's offset, a drag begun
 * on the knob's extension goes to the knob, and a second touch soon after the first resets the
 * offset. The view stays transparent until setBundleIdentifier gives it a clock.
 */
#include "app/touchbar/QXMeetingPlannerSliderTouchBarContainer.h"

#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/planner/QXSliderRangeMeetingPlanner.h"
#include "app/planner/QXSliderRangeMeetingPlannerKnob.h"
#include "app/planner/QXSliderUnitRangeMeetingPlannerOverlayKnob.h"
#include "platform/core/Clock.h"
#include "platform/core/TimerSource.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <cmath>

namespace {
// One closer serves all containers. It is empty until setWorldClockPopUpCloser is called, so it
// has to be tested before use.
std::function<void()>& popUpCloser()
{
    static std::function<void()> closer;
    return closer;
}
} // namespace

QXMeetingPlannerSliderTouchBarContainer::QXMeetingPlannerSliderTouchBarContainer(
    QXTimer* timer, QWidget* parent)
    : platform::TouchInputView(parent)
    , m_timer(timer)
{
    setAcceptsDirectTouches(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(200);
    // Hidden until a clock is set; setBundleIdentifier turns the view opaque.
    setAlphaValue(0);
    // The lights of the chosen clock, the row overlay with its times and the range knob over
    // them, all following the planner offsets of the timer.
    m_strip = new QXSliderRangeMeetingPlanner(m_timer, this);
    m_strip->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_overlay = new QXSliderUnitRangeMeetingPlannerOverlayKnob(m_timer, nullptr);
    m_overlay->setIsLocatedInTouchBar(true);
    m_overlay->addOverlayKnobToContainer(this);
    m_knob = new QXSliderRangeMeetingPlannerKnob(m_timer, nullptr);
    m_knob->setIsLocatedInTouchBar(true);
    m_knob->setRefCityHeight(QXSliderRangeKnobGeometry::touchBarRefCityHeight);
    m_knob->addKnobToContainer(this);
    // Touches reach the container, which decides between moving the time and changing the range.
    m_knob->setAttribute(Qt::WA_TransparentForMouseEvents);
    layoutParts();
}

QXMeetingPlannerSliderTouchBarContainer::~QXMeetingPlannerSliderTouchBarContainer()
{
    // The parts are told to withdraw while this view still exists, before the base class
    // destructor runs.
    if (m_strip)
        m_strip->removeCustomControl();
    if (m_overlay)
        m_overlay->removeCustomControl();
    if (m_knob)
        m_knob->removeCustomControl();
}

void QXMeetingPlannerSliderTouchBarContainer::resizeEvent(QResizeEvent* event)
{
    platform::TouchInputView::resizeEvent(event);
    layoutParts();
}

// Runs on each resize and whenever the clock changes. A view 30 points high gives a strip 20 high
// starting at 5; at a height of 11 or less the strip stays 1 point high.
void QXMeetingPlannerSliderTouchBarContainer::layoutParts()
{
    if (!m_strip)
        return;
    // The strip keeps 5 points clear at the top and the bottom.
    m_strip->setLayoutGeometry(QRectF(0, 5, width(), std::max(1, height() - 10)));
    m_overlay->placeInContainer();
    m_knob->placeInContainer();
    // The order matters: the knob is raised last so that it lies above the overlay.
    m_overlay->raise();
    m_knob->raise();
}

void QXMeetingPlannerSliderTouchBarContainer::setWorldClockPopUpCloser(std::function<void()> closer)
{
    popUpCloser() = std::move(closer);
}

QXTimer& QXMeetingPlannerSliderTouchBarContainer::timer() const
{
    return m_timer ? *m_timer : QXTimer::sharedTimer();
}

void QXMeetingPlannerSliderTouchBarContainer::setBundleIdentifier(const QString& identifier)
{
    // The strip and the overlay depend on the clock; the knob shows only the range and needs no
    // id.
    m_bundleIdentifier = identifier;
    m_strip->setBundleIdentifier(identifier);
    m_overlay->setBundleIdentifier(identifier);
    // A screen reader tells whose hours the strip shows.
    setAccessibleDescription(ZVWorldClocksModel::sharedInstance().cityNameFor(identifier));
    // Placed now: a bar not yet on screen gets its resize only when it shows.
    layoutParts();
    setAlphaValue(1);
    setNeedsDisplay();
}

void QXMeetingPlannerSliderTouchBarContainer::setAppCLMode(quint64 mode)
{
    m_appCLMode = mode;
    // The knob's flag is refreshed only here, whereas touchesBeganWithEvent asks again at each
    // touch.
    m_knob->setIsCannotChangeRightValue(isRangeLengthFrozen());
}

// Adds a step to the current offset rather than setting it outright, after closing the world clock
// pop-up if a closer is set.
void QXMeetingPlannerSliderTouchBarContainer::viewSwipeWithIncrementOf(float increment)
{
    if (popUpCloser())
        popUpCloser()();
    timer().setDoubleTimeValue(timer().doubleTimeValue() + double(increment));
}

void QXMeetingPlannerSliderTouchBarContainer::doubleTap()
{
    // The window is closed first, so a third quick touch starts a new sequence instead of
    // resetting again.
    closeDoubleTapWindow();
    timer().resetDoubleTimeValue();
}

void QXMeetingPlannerSliderTouchBarContainer::closeDoubleTapWindow()
{
    m_doubleClickTimer.reset();
}

void QXMeetingPlannerSliderTouchBarContainer::touchesBeganWithEvent(const platform::TouchEvent& event)
{
    // While one finger is tracked, further fingers are ignored.
    if (m_trackingTouchIdentity)
        return;
    const QList<platform::Touch> touches = event.touchesMatchingPhase(platform::Touch::Phase::Began);
    if (touches.isEmpty())
        return;
    m_trackingTouchIdentity = touches.first().identity;
    m_swipePointOrigin = touches.first().location;
    // A live timer means the previous touch began within doubleTapWindow. This touch resets the
    // time and opens no new window, but it stays tracked, so moving it shifts the time from the
    // reset value.
    if (m_doubleClickTimer) {
        doubleTap();
        return;
    }
    // A touch on the knob's extension changes the planned range rather than the time.
    const double fromCentre = m_swipePointOrigin.x() - width() / 2.0;
    // The knob measures from the middle of the view: at a width of 200, a touch at 150 gives 50
    // and one at 40 gives -60. The choice made here holds until the touch ends.
    m_isDraggingRange = !isRangeLengthFrozen()
        && m_knob->knobGeometry().isOnExtension(
            fromCentre, QXSliderRangeMeetingPlanner::isInterfaceRightToLeft());
    if (m_isDraggingRange) {
        m_knob->beginDrag(m_swipePointOrigin.x());
    }
    // The window counts from the moment the finger lands, not from when it lifts.
    const platform::Date fire = platform::Clock::current().now() + doubleTapWindow;
    m_doubleClickTimer
        = platform::TimerSource::current().singleShotAt(fire, [this] { closeDoubleTapWindow(); });
}

void QXMeetingPlannerSliderTouchBarContainer::touchesMovedWithEvent(const platform::TouchEvent& event)
{
    if (!m_trackingTouchIdentity)
        return;
    for (const platform::Touch& touch : event.touchesMatchingPhase(platform::Touch::Phase::Moved)) {
        if (touch.identity != *m_trackingTouchIdentity)
            continue;
        if (m_isDraggingRange) {
            m_knob->dragTo(touch.location.x());
            continue;
        }
        // Dragging left moves the time forward. The origin then follows the finger, so each event
        // adds only its own step: going from 120 to 100 to 90 adds 20 and then 10 points' worth.
        const double increment = (m_swipePointOrigin.x() - touch.location.x()) / pointsPerUnit;
        viewSwipeWithIncrementOf(float(increment));
        m_swipePointOrigin = touch.location;
    }
    // A drag must not count as the first half of a double tap.
    closeDoubleTapWindow();
}

// Lifting the finger leaves the double-tap window open, as the second touch can only come after
// it.
void QXMeetingPlannerSliderTouchBarContainer::touchesEndedWithEvent(const platform::TouchEvent& event)
{
    if (!m_trackingTouchIdentity)
        return;
    for (const platform::Touch& touch : event.touchesMatchingPhase(platform::Touch::Phase::Ended)) {
        if (touch.identity == *m_trackingTouchIdentity) {
            m_trackingTouchIdentity.reset();
            m_isDraggingRange = false;
            m_knob->release();
        }
    }
}

void QXMeetingPlannerSliderTouchBarContainer::touchesCancelledWithEvent(const platform::TouchEvent& event)
{
    if (!m_trackingTouchIdentity)
        return;
    for (const platform::Touch& touch : event.touchesMatchingPhase(platform::Touch::Phase::Cancelled)) {
        if (touch.identity == *m_trackingTouchIdentity) {
            m_trackingTouchIdentity.reset();
            m_isDraggingRange = false;
            m_knob->release();
            // Unlike a normal end, a cancelled touch cannot begin a double tap.
            closeDoubleTapWindow();
        }
    }
}

void QXMeetingPlannerSliderTouchBarContainer::drawRect(QPainter& painter, const QRectF&)
{
    // The bar's own grey under the strip; the strip, the overlay and the knob draw themselves.
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline spans the full view, whatever part is being redrawn, so the rounded corners stay
    // in place.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), size()), 6, 6);
    painter.fillPath(outline, QXColor::touchbarGrayColor());
}
