#include "app/touchbar/QXMeetingPlannerSliderTouchBarContainer.h"

#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/palette/QXColor.h"
#include "platform/core/Clock.h"
#include "platform/core/TimerSource.h"
#include "platform/time/TimeZone.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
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
    setAlphaValue(0);
    // The strip follows the planned time as it moves.
    m_timeConnection = connect(&this->timer(), &QXTimer::dateChanged, this, [this] { setNeedsDisplay(); });
}

QXMeetingPlannerSliderTouchBarContainer::~QXMeetingPlannerSliderTouchBarContainer()
{
    disconnect(m_timeConnection);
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
    m_bundleIdentifier = identifier;
    setAlphaValue(1);
    setNeedsDisplay();
}

void QXMeetingPlannerSliderTouchBarContainer::setAppCLMode(quint64 mode)
{
    m_appCLMode = mode;
}

void QXMeetingPlannerSliderTouchBarContainer::viewSwipeWithIncrementOf(float increment)
{
    if (popUpCloser())
        popUpCloser()();
    timer().setDoubleTimeValue(timer().doubleTimeValue() + double(increment));
}

void QXMeetingPlannerSliderTouchBarContainer::doubleTap()
{
    closeDoubleTapWindow();
    timer().resetDoubleTimeValue();
}

void QXMeetingPlannerSliderTouchBarContainer::closeDoubleTapWindow()
{
    m_doubleClickTimer.reset();
}

void QXMeetingPlannerSliderTouchBarContainer::touchesBeganWithEvent(const platform::TouchEvent& event)
{
    if (m_trackingTouchIdentity)
        return;
    const QList<platform::Touch> touches = event.touchesMatchingPhase(platform::Touch::Phase::Began);
    if (touches.isEmpty())
        return;
    m_trackingTouchIdentity = touches.first().identity;
    m_swipePointOrigin = touches.first().location;
    if (m_doubleClickTimer) {
        doubleTap();
        return;
    }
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
        const double increment = (m_swipePointOrigin.x() - touch.location.x()) / pointsPerUnit;
        viewSwipeWithIncrementOf(float(increment));
        m_swipePointOrigin = touch.location;
    }
    closeDoubleTapWindow();
}

void QXMeetingPlannerSliderTouchBarContainer::touchesEndedWithEvent(const platform::TouchEvent& event)
{
    if (!m_trackingTouchIdentity)
        return;
    for (const platform::Touch& touch : event.touchesMatchingPhase(platform::Touch::Phase::Ended)) {
        if (touch.identity == *m_trackingTouchIdentity)
            m_trackingTouchIdentity.reset();
    }
}

void QXMeetingPlannerSliderTouchBarContainer::touchesCancelledWithEvent(const platform::TouchEvent& event)
{
    if (!m_trackingTouchIdentity)
        return;
    for (const platform::Touch& touch : event.touchesMatchingPhase(platform::Touch::Phase::Cancelled)) {
        if (touch.identity == *m_trackingTouchIdentity) {
            m_trackingTouchIdentity.reset();
            closeDoubleTapWindow();
        }
    }
}

void QXMeetingPlannerSliderTouchBarContainer::drawRect(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), size());
    QPainterPath outline;
    outline.addRoundedRect(box, 6, 6);
    painter.fillPath(outline, QXColor::touchbarGrayColor());
    painter.save();
    painter.setClipPath(outline);

    // One cell per hour of the chosen clock, 800 points a day, the planned time in the middle.
    const double hourWidth = 800.0 / 24.0;
    const QRectF strip = box.adjusted(0, 5, 0, -5);
    double offsetHours = 0;
    if (auto zone = ZVWorldClocksModel::sharedInstance().recordForBundleIdentifier(m_bundleIdentifier)) {
        const auto tz
            = QXDateCalendarTimeZone::timezoneWithName(zone->value(QStringLiteral("TimeZone")).toString());
        offsetHours = tz ? tz->secondsFromGMT(platform::Date(timer().date())) / 3600.0 : 0;
    }
    const double hours = std::fmod(timer().date() / 3600.0 + offsetHours, 24.0);
    const double centre = box.width() / 2.0;
    const double firstHour = std::floor(hours - centre / hourWidth) - 1;
    for (double h = firstHour; (h - hours) * hourWidth + centre < box.width(); h += 1) {
        const double x = (h - hours) * hourWidth + centre;
        const int local = int(std::fmod(std::fmod(h, 24.0) + 24.0, 24.0));
        const bool working = local >= 9 && local < 18;
        const bool awake = local >= 7 && local < 22;
        const QColor cell = working ? QXColor::ledGreenColor()
            : awake                 ? QXColor::ledAmberColor()
                                    : QColor(0x3a, 0x3a, 0x3e);
        painter.fillRect(QRectF(x + 0.5, strip.top(), hourWidth - 1, strip.height()), cell);
    }
    // Edge shadows over the strip, under the mark.
    for (bool left : { true, false }) {
        const double x = left ? 0 : box.width() - 20;
        QLinearGradient gradient(left ? x : x + 20, 0, left ? x + 20 : x, 0);
        gradient.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.98));
        gradient.setColorAt(0.5, QColor::fromRgbF(0, 0, 0, 0.3));
        gradient.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
        painter.fillRect(QRectF(x, 0, 20, box.height()), gradient);
    }
    painter.restore();
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(QPointF(centre, 2), QPointF(centre, box.height() - 2));
}
