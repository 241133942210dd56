/*
 * Draws one row's part of the range knob and shows the row clock's time in it, once at the planned
 * time and, when there is room, again at the end of the range. The frame is worked out by
 * m_geometry from the timer's range value and the container's size. Range changes, container
 * resizes and height changes all go through placeInContainer, which sets the frame, places the two
 * clocks and asks for a repaint. Setters keep their values even before the clocks exist, and
 * addClocks applies them when it makes the clocks.
 */
#include "app/planner/QXSliderUnitRangeMeetingPlannerOverlayKnob.h"

#include "app/clockfaces/base/ZVClockHandOver.h"
#include "app/clockfaces/digitaltext/ZVClockDigitalTexts.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/text/QXTextLabel.h"
#include "app/planner/QXSliderRangeMeetingPlannerKnob.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/QXBinding.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

QXSliderUnitRangeMeetingPlannerOverlayKnob::QXSliderUnitRangeMeetingPlannerOverlayKnob(
    QXTimer* timer, QWidget* parent)
    : QXView(Background::Clear, parent)
    , m_timer(timer)
    , m_geometry(QXSliderRangeKnobGeometry::touchBarRefCityHeight)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
    // Clicks and drags go through to the widget beneath, as if the overlay were not there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The clocks keep their place at every text size: a time wider than its clock (a 12-hour time
    // at the largest sizes) is drawn smaller, down to the regular size, at which it fits.
    setProperty(QXTextLabel::shrinksTextToDefaultSizeProperty, true);
}

QXSliderUnitRangeMeetingPlannerOverlayKnob::~QXSliderUnitRangeMeetingPlannerOverlayKnob()
{
    removeCustomControl();
}

QXTimer& QXSliderUnitRangeMeetingPlannerOverlayKnob::timer() const
{
    return m_timer ? *m_timer : QXTimer::sharedTimer();
}

void QXSliderUnitRangeMeetingPlannerOverlayKnob::addOverlayKnobToContainer(QWidget* container)
{
    if (!container)
        return;
    m_container = container;
    setParent(container);
    // The filter reports the container's resizes, since the overlay's frame depends on that size.
    // removeCustomControl takes it off again.
    container->installEventFilter(this);
    addClocks();
    connect(&timer(), &QXTimer::doubleRealTimeScrubRightValueChanged, this,
        &QXSliderUnitRangeMeetingPlannerOverlayKnob::placeInContainer);
    // Read only at this point: switching the touch-bar flag later neither adds nor removes these
    // observers, so it must be set before the overlay joins its container.
    if (!m_isLocatedInTouchBar) {
        // While a row is dragged to a new place the overlays step aside.
        auto& center = platform::NotificationCenter::defaultCenter();
        center.addObserver(this, QString::fromLatin1(QXSliderRangeMeetingPlannerKnob::willDragNotice),
            [this](const platform::Notification&) { QXSliderRangeMeetingPlannerKnob::fadeViewTo(this, 0); });
        center.addObserver(this, QString::fromLatin1(QXSliderRangeMeetingPlannerKnob::didDragNotice),
            [this](const platform::Notification&) { QXSliderRangeMeetingPlannerKnob::fadeViewTo(this, 1); });
    }
    // Comes after addClocks, so the first placement covers the clocks as well.
    placeInContainer();
    show();
}

void QXSliderUnitRangeMeetingPlannerOverlayKnob::addClocks()
{
    // Makes the clocks only once. removeCustomControl clears the pointer, so adding the overlay to
    // a container again builds new ones.
    if (m_mainClock)
        return;
    // The planned time and the end of the range, each the row clock's time as a pin card shows
    // it (in the global time format).
    if (!m_handOver)
        m_handOver = new ZVClockHandOver(this);
    m_handOver->setBundleIdentifier(m_bundleIdentifier);
    m_mainClock = new ZVClockDigitalRegular(this);
    m_secondClock = new ZVClockDigitalEndDate(this);
    for (ZVClockDigitalRegular* clock :
        { m_mainClock.data(), static_cast<ZVClockDigitalRegular*>(m_secondClock.data()) }) {
        clock->setTranslatesAutoresizingMaskIntoConstraints(true);
        clock->setAttribute(Qt::WA_TransparentForMouseEvents);
        clock->setIsMapPin(true);
        clock->setIsComplicationForHorizontalView(false);
        clock->setIsComplicationOnLeftSide(false);
        clock->setIsComplicationLocatedInTouchBar(m_isLocatedInTouchBar);
        clock->setIsActiveVisible(m_isActiveVisible);
        // Only a timer other than the shared one is bound, so that both clocks follow the
        // planner's own date.
        if (m_timer && m_timer != &QXTimer::sharedTimer())
            qxbindToObjectWithKeyPath(
                clock, QStringLiteral("date"), m_timer.data(), QStringLiteral("windowDate"));
    }
    // The end clock also needs the date at the end of the range, from the same timer as its start.
    if (m_timer && m_timer != &QXTimer::sharedTimer())
        qxbindToObjectWithKeyPath(m_secondClock.data(), QStringLiteral("dateIncludingTimeScrubRightValue"),
            m_timer.data(), QStringLiteral("dateIncludingTimeScrubRightValue"));
    m_handOver->handTo(m_mainClock.data());
    m_handOver->handTo(m_secondClock.data());
    // The end clock is not shown here; placeClocks decides that from the room available.
    m_mainClock->show();
}

void QXSliderUnitRangeMeetingPlannerOverlayKnob::removeCustomControl()
{
    if (m_container)
        m_container->removeEventFilter(this);
    // Ends the range updates that call placeInContainer.
    disconnect(&timer(), nullptr, this, nullptr);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    for (ZVClockDigitalRegular* clock :
        { m_mainClock.data(), static_cast<ZVClockDigitalRegular*>(m_secondClock.data()) }) {
        if (!clock)
            continue;
        clock->removeCustomControl();
        clock->hide();
        clock->deleteLater();
    }
    // Null pointers let addClocks start afresh, and without a container placeInContainer does
    // nothing.
    m_mainClock = nullptr;
    m_secondClock = nullptr;
    m_container = nullptr;
}

bool QXSliderUnitRangeMeetingPlannerOverlayKnob::eventFilter(QObject* watched, QEvent* event)
{
    // Only reacts to the resize; the event still goes on to the base class.
    if (watched == m_container && event->type() == QEvent::Resize)
        placeInContainer();
    return QXView::eventFilter(watched, event);
}

void QXSliderUnitRangeMeetingPlannerOverlayKnob::setBundleIdentifier(const QString& identifier)
{
    m_bundleIdentifier = identifier;
    // Before addClocks has run there is nothing to update: the stored identifier is handed over
    // when the clocks are made.
    if (!m_handOver)
        return;
    m_handOver->setBundleIdentifier(identifier);
    if (m_mainClock)
        m_mainClock->setClock(m_handOver->clock());
    if (m_secondClock)
        m_secondClock->setClock(m_handOver->clock());
}

void QXSliderUnitRangeMeetingPlannerOverlayKnob::setIsActiveVisible(bool visible)
{
    m_isActiveVisible = visible;
    if (m_mainClock)
        m_mainClock->setIsActiveVisible(visible);
    if (m_secondClock)
        m_secondClock->setIsActiveVisible(visible);
}

void QXSliderUnitRangeMeetingPlannerOverlayKnob::setIsLocatedInTouchBar(bool value)
{
    m_isLocatedInTouchBar = value;
    // Set to the touch-bar height whichever value is passed, so a row's own height has to be given
    // through setRefCityHeight after this call.
    m_geometry = QXSliderRangeKnobGeometry(QXSliderRangeKnobGeometry::touchBarRefCityHeight);
    if (m_mainClock)
        m_mainClock->setIsComplicationLocatedInTouchBar(value);
    if (m_secondClock)
        m_secondClock->setIsComplicationLocatedInTouchBar(value);
    placeInContainer();
}

void QXSliderUnitRangeMeetingPlannerOverlayKnob::setRefCityHeight(double height)
{
    m_geometry = QXSliderRangeKnobGeometry(height);
    placeInContainer();
}

void QXSliderUnitRangeMeetingPlannerOverlayKnob::placeInContainer()
{
    if (!m_container)
        return;
    // The direction is passed in because the range extends towards the trailing side, which is the
    // left in a right-to-left interface.
    setLayoutGeometry(m_geometry.frameInContainer(
        timer().doubleRealTimeScrubRightValue(), QSizeF(m_container->size()), isInterfaceRightToLeft()));
    placeClocks();
    setNeedsDisplay();
}

void QXSliderUnitRangeMeetingPlannerOverlayKnob::placeClocks()
{
    if (!m_mainClock || !m_secondClock)
        return;
    const double b = width();
    const double d = m_geometry.knobWidth;
    // The width the range adds to the knob; 0 means no range.
    const double w = std::max(0.0, b - d);
    // The main clock at the leading edge, d wide at range 0 and 0.9 d with a range; the end clock
    // as large at the trailing edge, shown only where there is room for both.
    const double clockWidth = w > 0 ? 0.9 * d : d;
    const double lift = m_isLocatedInTouchBar ? 0 : 1;
    // Keeps the clocks within the first 280 points in the touch bar: at a width of 300, trailing
    // is 20 and the end clock's right edge lies at 280.
    const double trailing = m_isLocatedInTouchBar && b > 280 ? b - 280 : 0;
    // Both inside the knob's frame, whose leading and trailing bands are as wide as its grip.
    const double grip = m_isLocatedInTouchBar ? 0 : QXSliderRangeKnobGeometry::gripBandWidth;
    const double border = grip;
    // With both shown, each has half the room between them, and they never cover each other.
    // A few points of air on each side keep the two times apart when both fill their clocks.
    const double air = m_isLocatedInTouchBar ? 0 : 4;
    // Suppose b is 160, d is 100, the grip is 8 and both clocks show in a row: inner is 144,
    // clockWidth 90, shared min(90, 72) = 72, and side 72 - 8 = 64.
    const double inner = std::max(0.0, b - trailing - border - grip);
    const double shared = showsEndClock() ? std::min(clockWidth, inner / 2) : std::min(clockWidth, inner);
    const double side = std::max(0.0, shared - 2 * air);
    // With those numbers the main clock spans 12 to 76 and the end clock 84 to 148, leaving two
    // airs, 8 points, between them.
    QRectF main(border + air, -lift, side, height());
    QRectF second(std::max(0.0, b - trailing - grip - air - side), -lift, side, height());
    if (isInterfaceRightToLeft()) {
        // Mirrors each frame within the overlay: a right edge at 76 in a width of 160 becomes a
        // left edge at 84.
        main.moveLeft(b - main.right());
        second.moveLeft(b - second.right());
    }
    m_mainClock->setLayoutGeometry(main);
    m_secondClock->setLayoutGeometry(second);
    // Decided by the same test that split the room above, so a clock given only half the space
    // always has its partner showing.
    m_secondClock->setVisible(showsEndClock());
}

bool QXSliderUnitRangeMeetingPlannerOverlayKnob::showsEndClock() const
{
    return m_geometry.showsEndClock(width());
}

ZVClockDigitalRegular* QXSliderUnitRangeMeetingPlannerOverlayKnob::mainClockComplication() const
{
    return m_mainClock;
}

ZVClockDigitalEndDate* QXSliderUnitRangeMeetingPlannerOverlayKnob::secondClockComplication() const
{
    return m_secondClock;
}

QString QXSliderUnitRangeMeetingPlannerOverlayKnob::mainClockText() const
{
    return m_mainClock ? m_mainClock->qxStringValue() : QString();
}

QString QXSliderUnitRangeMeetingPlannerOverlayKnob::secondClockText() const
{
    // Empty while the end clock is hidden, even though the clock object still exists and has a
    // time.
    return m_secondClock && showsEndClock() ? m_secondClock->qxStringValue() : QString();
}

// Paints two side bands with the tinted range between them, leaving 4 points free at each end. For
// a knob width of 100 and an overlay of 160, w is 60 and side 46: the bands run from 4 to 50 and
// from 110 to 156, and the tint from 50 to 110.
void QXSliderUnitRangeMeetingPlannerOverlayKnob::drawRect(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double b = width();
    const double h = height();
    const double w = std::max(0.0, b - m_geometry.knobWidth);
    const double side = b / 2 - w / 2 - 4;
    if (isInterfaceRightToLeft()) {
        // Moving the origin to the right edge and then flipping x turns each x into b - x, so the
        // code below can think left to right.
        painter.translate(b, 0);
        painter.scale(-1, 1);
    }
    const QColor sides
        = m_isLocatedInTouchBar ? QColor::fromRgbF(0, 0, 0, 0.3f) : QXColor::knobOverlayColor();
    QColor tint = QXColor::tintColor();
    // Translucent, so what lies under the overlay shows through.
    tint.setAlphaF(0.3f);
    // Without a range, side is 0 or less once the overlay is 8 points wide or narrower, and there
    // is nothing to fill.
    if (side > 0) {
        painter.fillRect(QRectF(4, 0, side, h), sides);
        painter.fillRect(QRectF(b / 2 + w / 2, 0, side, h), sides);
    }
    // At range 0 the two side bands meet in the middle and no tint is drawn.
    if (w > 0)
        painter.fillRect(QRectF(4 + side, 0, w, h), tint);
}
