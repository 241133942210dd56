/*
 * Edits the planned range by pointer and keeps the frame in step with the timer, which holds the
 * value. Mouse events become container coordinates and go through pressAt, dragTo and release; a
 * drag writes minutes to the timer, whose change signal brings control back to placeInContainer.
 * That sets the frame, the mask and the cap. Until addKnobToContainer has run there is no
 * container, and placement does nothing.
 */
#include "app/planner/QXSliderRangeMeetingPlannerKnob.h"

#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/scroll/QXAnimator.h"
#include "platform/core/NotificationCenter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <cmath>

QXSliderRangeMeetingPlannerKnob::QXSliderRangeMeetingPlannerKnob(QXTimer* timer, QWidget* parent)
    : QXViewLight(parent)
    , m_timer(timer)
    , m_geometry(QXSliderRangeKnobGeometry::touchBarRefCityHeight)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
    setObjectName(QStringLiteral("meetingPlannerRangeKnob"));
    m_doubleClickTimer.setSingleShot(true);
    // Nothing here is connected to this timer's timeout; pressAt only asks whether it is still
    // running.
    m_doubleClickTimer.setInterval(doubleClickMs);
}

QXSliderRangeMeetingPlannerKnob::~QXSliderRangeMeetingPlannerKnob()
{
    removeCustomControl();
}

QXTimer& QXSliderRangeMeetingPlannerKnob::timer() const
{
    // Without a timer of its own, or once that one is destroyed and the QPointer has cleared, the
    // knob works on the shared timer.
    return m_timer ? *m_timer : QXTimer::sharedTimer();
}

void QXSliderRangeMeetingPlannerKnob::addKnobToContainer(QWidget* container)
{
    if (!container)
        return;
    m_container = container;
    setParent(container);
    // The filter brings the container's resize events, which move its centre and so the knob.
    container->installEventFilter(this);
    connect(&timer(), &QXTimer::doubleRealTimeScrubRightValueChanged, this,
        &QXSliderRangeMeetingPlannerKnob::placeInContainer);
    placeInContainer();
    raise();
    // Needed because setParent hides a widget, even one that was visible.
    show();
}

void QXSliderRangeMeetingPlannerKnob::removeCustomControl()
{
    if (m_container)
        m_container->removeEventFilter(this);
    disconnect(&timer(), nullptr, this, nullptr);
    m_container = nullptr;
}

void QXSliderRangeMeetingPlannerKnob::setRefCityHeight(double height)
{
    m_geometry = QXSliderRangeKnobGeometry(height);
    placeInContainer();
}

void QXSliderRangeMeetingPlannerKnob::setIsCannotChangeRightValue(bool value)
{
    m_isCannotChangeRightValue = value;
    setNeedsDisplay();
}

double QXSliderRangeMeetingPlannerKnob::doubleRealTimeScrubRightValue() const
{
    return timer().doubleRealTimeScrubRightValue();
}

bool QXSliderRangeMeetingPlannerKnob::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_container && event->type() == QEvent::Resize)
        placeInContainer();
    return QXViewLight::eventFilter(watched, event);
}

void QXSliderRangeMeetingPlannerKnob::placeInContainer()
{
    if (!m_container)
        return;
    const QRectF frame = m_geometry.frameInContainer(
        doubleRealTimeScrubRightValue(), QSizeF(m_container->size()), isInterfaceRightToLeft());
    setLayoutGeometry(frame);
    // Only the amber frame takes the pointer; inside it the rows beneath stay clickable.
    const QRect whole(0, 0, int(frame.width()), int(frame.height()));
    const int band = int(QXSliderRangeKnobGeometry::gripBandWidth);
    // With a frame of 100 by 40, a hole runs from y 2 to 38 between the two side bands; presses
    // there miss the knob.
    setMask(QRegion(whole).subtracted(QRegion(whole.adjusted(band, 2, -band, -2))));
    setNeedsDisplay();
    validateWidthConstraint();
}

void QXSliderRangeMeetingPlannerKnob::validateWidthConstraint()
{
    const double minutes = doubleRealTimeScrubRightValue();
    // A range of zero is left alone, so the knob at rest writes nothing to the timer from here.
    if (!m_container || m_isLocatedInTouchBar || minutes == 0)
        return;
    // Right to left the knob is the mirror image, so the room it has is measured the same way.
    const double containerWidth = m_container->width();
    const double capped = m_geometry.cappedRange(
        minutes, containerWidth, containerWidth / 2 - m_geometry.knobWidth / 2, false);
    // This can run inside the timer's own change signal, so the correction is queued rather than
    // set from within it. The new value places the knob again, and no call is queued once the
    // range equals its cap.
    if (capped != minutes)
        QMetaObject::invokeMethod(
            this, [this, capped] { timer().setDoubleRealTimeScrubRightValue(capped); }, Qt::QueuedConnection);
}

void QXSliderRangeMeetingPlannerKnob::viewDragDidStart()
{
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(willDragNotice));
    fadeViewTo(this, 0);
}

void QXSliderRangeMeetingPlannerKnob::fadeViewTo(platform::View* view, double alpha)
{
    QXAnimator::animateWithDurationAnimation(
        dragFadeDuration, [view, alpha] { QXAnimator::animatorProxyFor(view).setAlphaValue(alpha); });
}

void QXSliderRangeMeetingPlannerKnob::viewDragDidEnd()
{
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(didDragNotice));
    fadeViewTo(this, 1);
}

void QXSliderRangeMeetingPlannerKnob::pressAt(double containerX)
{
    // A second press within the 200 ms resets the planner instead of starting a drag, wherever it
    // lands on the knob. Stopping the timer makes a third press count as a first one.
    if (m_doubleClickTimer.isActive()) {
        m_doubleClickTimer.stop();
        m_isDragging = false;
        timer().resetDoubleTimeValue();
        return;
    }
    m_doubleClickTimer.start();
    const double fromCentre = containerX - (m_container ? m_container->width() / 2.0 : 0);
    if (m_geometry.isOnExtension(fromCentre, isInterfaceRightToLeft()))
        beginDrag(containerX);
    else
        m_isDragging = false;
}

void QXSliderRangeMeetingPlannerKnob::beginDrag(double containerX)
{
    m_isDragging = !m_isCannotChangeRightValue;
    m_dragPointOrigin = containerX;
    m_dragRightTimeValueOrigin = doubleRealTimeScrubRightValue();
}

void QXSliderRangeMeetingPlannerKnob::dragTo(double containerX)
{
    if (!m_isDragging || m_isCannotChangeRightValue)
        return;
    // Measured from the press and not from the last move, so rounding does not add up over many
    // moves. Right to left the sign turns: from 300 to 270 counts as +30.
    double distance = containerX - m_dragPointOrigin;
    if (isInterfaceRightToLeft())
        distance = -distance;
    double minutes = m_geometry.rangeAfterDrag(m_dragRightTimeValueOrigin, distance);
    if (m_container && !m_isLocatedInTouchBar) {
        const double containerWidth = m_container->width();
        minutes = m_geometry.cappedRange(
            minutes, containerWidth, containerWidth / 2 - m_geometry.knobWidth / 2, false);
    }
    if (minutes != doubleRealTimeScrubRightValue())
        timer().setDoubleRealTimeScrubRightValue(minutes);
}

void QXSliderRangeMeetingPlannerKnob::release()
{
    m_isDragging = false;
}

void QXSliderRangeMeetingPlannerKnob::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The knob changes size and place while it is dragged, so its own coordinates would shift
    // under the pointer; the container's do not.
    pressAt(mapToParent(event->position()).x());
    event->accept();
}

void QXSliderRangeMeetingPlannerKnob::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt folds the second press into this event; the planner's own 0.2-second window decides.
    mousePressEvent(event);
}

void QXSliderRangeMeetingPlannerKnob::mouseMoveEvent(QMouseEvent* event)
{
    dragTo(mapToParent(event->position()).x());
    event->accept();
}

void QXSliderRangeMeetingPlannerKnob::mouseReleaseEvent(QMouseEvent* event)
{
    release();
    event->accept();
}

void QXSliderRangeMeetingPlannerKnob::drawRect(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const double w = box.width();
    const double h = box.height();
    // An amber frame: the whole rectangle less an inner rounded one, with a grip of two slits in
    // the trailing band while the range can change.
    QPainterPath frame;
    // With odd-even filling the inner rectangle cuts a hole in the outer one, and the slits cut
    // through the band in the same way.
    frame.setFillRule(Qt::OddEvenFill);
    frame.addRoundedRect(box, 5, 5);
    const double band = QXSliderRangeKnobGeometry::gripBandWidth;
    frame.addRoundedRect(box.adjusted(band, 2, -band, -2), 2, 2);
    if (!m_isCannotChangeRightValue) {
        const double g = std::min(0.4 * h, 80.0);
        const bool rtl = isInterfaceRightToLeft();
        // For a width of 100 the slits span 90.5 to 92.5 and 93.5 to 95.5; right to left they span
        // 4.5 to 6.5 and 7.5 to 9.5, the mirror image.
        const double first = rtl ? 4.5 : w - 9.5;
        for (double x : { first, first + 3 })
            frame.addRect(QRectF(x, (h - g) / 2, 2, g));
    }
    painter.fillPath(frame, QColor::fromRgbF(1.0, 210.0 / 255.0, 0.0, 1.0));
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.05f), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a point inwards, the 1-point pen stays within the widget.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}
