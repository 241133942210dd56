#include "app/core/timesource/QXTimer.h"

#include "app/core/haptics/QXHapticFeedback.h"
#include "app/core/support/ZVMainThread.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/time/QXDateCalendarTimeZone.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/QXBindingSource.h"
#include "platform/core/SystemEvents.h"
#include "platform/core/TimerSource.h"

#include <QGuiApplication>
#include <cmath>

namespace {

std::function<bool()>& shiftKeyStateOverride()
{
    static std::function<bool()> provider;
    return provider;
}

double liveTime()
{
    return platform::Clock::current().now().timeIntervalSince1970();
}

// The start of the current day in the reference time zone, from the shared calendars.
std::optional<double> startOfReferenceDay(double time)
{
    const auto start = QXDateCalendarTimeZone::sharedInstance().roundDate(platform::Date(time));
    if (!start)
        return std::nullopt;
    return start->timeIntervalSince1970();
}

// A Handoff value: a missing key reads 0, anything that is not a finite number is refused.
std::optional<double> handOffNumber(const QVariantMap& record, const char* key)
{
    const QVariant value = record.value(QString::fromLatin1(key));
    if (!value.isValid())
        return 0.0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        break;
    default:
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

QXTimer& QXTimer::sharedTimer()
{
    static QXTimer* timer = [] {
        auto* shared = new QXTimer; // lives until the process ends
        QXHandOff::sharedInstance().setSharedSource(shared);
        return shared;
    }();
    return *timer;
}

QXTimer::QXTimer(QObject* parent)
    : QObject(parent)
{
    ZV_ASSERT_MAIN_THREAD();
    // Linux has no App Nap: timers of a background process keep their precision without a
    // process activity, so there is nothing to hold here.
    connectSystemEvents();
    // A view that shows no seconds shows nothing new within a minute: the window's and the menu
    // bar's dates reach the views bound to them when the minute changes (or the date jumps to
    // another minute), and on every tick only the views that show seconds.
    const auto showsSeconds
        = [this](const QObject* receiver) { return m_secondsViewers.contains(const_cast<QObject*>(receiver)); };
    QXBindingSource::setReceiverFilter(
        this, "windowDate", { [this] { return m_windowDateToAll; }, showsSeconds });
    QXBindingSource::setReceiverFilter(
        this, "menubarDate", { [this] { return m_menubarDateToAll; }, showsSeconds });
    QXBindingSource::setReceiverFilter(
        this, "takeabreakDate", { [this] { return m_takeabreakDateToAll; }, showsSeconds });
    workspaceDidWakeUp();
}

bool QXTimer::toldAllOf(double value, double& lastToldAll)
{
    if (lastToldAll != 0 && std::floor(value / 60.0) == std::floor(lastToldAll / 60.0))
        return false;
    lastToldAll = value;
    return true;
}

QXTimer::~QXTimer() = default;

void QXTimer::connectSystemEvents()
{
    auto& events = platform::SystemEvents::sharedInstance();
    connect(&events, &platform::SystemEvents::didWake, this, &QXTimer::workspaceDidWakeUp);
    connect(&events, &platform::SystemEvents::willSleep, this, &QXTimer::workspaceWillSleep);
    connect(&events, &platform::SystemEvents::clockDidChange, this, &QXTimer::updateTimersFromNotification);
    connect(
        &events, &platform::SystemEvents::timeZoneDidChange, this, &QXTimer::updateTimersFromNotification);
    connect(&events, &platform::SystemEvents::localeDidChange, this, &QXTimer::updateTimersFromNotification);
}

void QXTimer::setShiftKeyStateForTesting(std::function<bool()> isShiftPressed)
{
    shiftKeyStateOverride() = std::move(isShiftPressed);
}

// Start and stop

void QXTimer::workspaceDidWakeUp()
{
    updateTimers();
    endTimer();
    startTimer();
}

void QXTimer::workspaceWillSleep()
{
    endTimer();
}

void QXTimer::startTimer()
{
    // A pending alignment counts as running: a second start must not add a second timer.
    if (m_masterTimer || m_alignTimer)
        return;
    m_ticksEverySecond = secondsAreShown();
    if (m_ticksEverySecond) {
        const platform::Date nextWholeSecond(std::floor(liveTime()) + 1.0);
        m_alignTimer = platform::TimerSource::current().singleShotAt(
            nextWholeSecond, [this] { startAlwaysRunningTimer(); });
        return;
    }
    // Each minute's tick waits for the next whole minute of the clock, so that a slowly corrected
    // clock never lets a minute's change show late.
    const platform::Date nextWholeMinute(std::floor(liveTime() / 60.0) * 60.0 + 60.0);
    m_alignTimer = platform::TimerSource::current().singleShotAt(nextWholeMinute, [this] {
        m_alignTimer.reset();
        updateTimers();
        startTimer();
    });
}

bool QXTimer::secondsAreShown() const
{
    const bool windowShown = m_isWindowDateActive || m_isScreenSaverDateActive;
    for (const SecondsViewer& viewer : m_secondsViewers) {
        if (viewer.where == SecondsShown::Always || windowShown)
            return true;
    }
    return false;
}

void QXTimer::reconsiderTickRate(bool tickNow)
{
    // Asleep, or changing already (a view told of a tick during the change): the next start
    // decides.
    if (!m_masterTimer && !m_alignTimer)
        return;
    if (secondsAreShown() == m_ticksEverySecond)
        return;
    endTimer();
    if (tickNow && !m_ticksEverySecond)
        updateTimers();
    startTimer();
}

void QXTimer::setShowsSeconds(QObject* viewer, bool shows, SecondsShown where)
{
    if (!viewer)
        return;
    const auto it = m_secondsViewers.find(viewer);
    if (!shows) {
        if (it == m_secondsViewers.end())
            return;
        disconnect(it->destroyed);
        m_secondsViewers.erase(it);
    } else if (it != m_secondsViewers.end()) {
        if (it->where == where)
            return;
        it->where = where;
    } else {
        const QMetaObject::Connection destroyed = connect(viewer, &QObject::destroyed, this, [this, viewer] {
            m_secondsViewers.remove(viewer);
            secondsViewersChanged();
            reconsiderTickRate(false);
        });
        m_secondsViewers.insert(viewer, SecondsViewer { where, destroyed });
    }
    secondsViewersChanged();
    reconsiderTickRate(true);
}

void QXTimer::secondsViewersChanged()
{
    QXBindingSource::receiversChanged(this, "windowDate");
    QXBindingSource::receiversChanged(this, "menubarDate");
    QXBindingSource::receiversChanged(this, "takeabreakDate");
}

void QXTimer::startAlwaysRunningTimer()
{
    m_alignTimer.reset();
    m_masterTimer = platform::TimerSource::current().repeating(1.0, [this] { updateTimers(); });
}

void QXTimer::endTimer()
{
    // The pending alignment goes too, so that it cannot start a repeating timer after a sleep.
    m_alignTimer.reset();
    m_masterTimer.reset();
}

void QXTimer::updateTimersFromNotification()
{
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(ZVNotices::localeDidUpdate));
    updateTimers();
    // A clock set to another time keeps the ticks on its whole seconds and minutes (not while
    // asleep: waking starts them).
    if (m_masterTimer || m_alignTimer) {
        endTimer();
        startTimer();
    }
}

// The tick

void QXTimer::forceUpdateTimers()
{
    updateTimers();
}

void QXTimer::updateTimers()
{
    setDate(liveTime());
    setTakeabreakDate(liveTime());
    m_hasBeenResetted = false;
}

void QXTimer::setDate(double liveTimeArgument)
{
    if (m_offset.doubleTimeValue != 0) {
        const double stepSeconds = currentIncrementStep() * 60.0;
        m_date = roundWithnearest(liveTime(), stepSeconds) + m_offset.doubleRealTimeValue * 60.0;
    } else {
        m_date = liveTimeArgument;
    }
    m_date += m_offset.doubleDateValue;
    emit dateChanged();
    setDateIncludingTimeScrubRightValue(m_date + m_offset.doubleRealTimeScrubRightValue * 60.0);
    checkDayChange();
    setWindowDate(m_date);
    setMenubarDate(liveTime());
}

void QXTimer::setDateIncludingTimeScrubRightValue(double value)
{
    // Held while the window's planner is in use; the tick of a hidden window changes nothing, so
    // it announces nothing.
    if (!(m_isWindowDateActive && m_offset.doubleTimeValue != 0)
        || m_offset.dateIncludingTimeScrubRightValue == value)
        return;
    m_offset.dateIncludingTimeScrubRightValue = value;
    emit dateIncludingTimeScrubRightValueChanged();
}

void QXTimer::setWindowDate(double value)
{
    if (!(m_isScreenSaverDateActive || m_isWindowDateActive || m_windowDate == 0) || m_windowDate == value)
        return;
    m_windowDate = value;
    m_windowDateToAll = toldAllOf(value, m_windowDateToldAll);
    emit windowDateChanged();
}

void QXTimer::setMenubarDate(double value)
{
    m_menubarDate = value;
    m_menubarDateToAll = toldAllOf(value, m_menubarDateToldAll);
    emit menubarDateChanged();
}

void QXTimer::setTakeabreakDate(double value)
{
    m_takeabreakDate = value;
    m_takeabreakDateToAll = toldAllOf(value, m_takeabreakDateToldAll);
    emit takeabreakDateChanged();
}

void QXTimer::setHasBeenResetted(bool value)
{
    m_hasBeenResetted = value;
    emit hasBeenResettedChanged();
}

void QXTimer::checkDayChange()
{
    const std::optional<double> today = startOfReferenceDay(liveTime());
    if (!today)
        return;
    if (m_lastTodayDate == 0) {
        m_lastTodayDate = *today;
        return;
    }
    if (m_lastTodayDate == *today)
        return;
    // A pulse: observers see YES once and must not wait for a NO.
    m_lastTodayDateDidChange = true;
    emit lastTodayDateDidChangeChanged();
    m_lastTodayDateDidChange = false;
    m_lastTodayDate = *today;
}

// Window and modes

void QXTimer::setIsWindowDateActive(bool active)
{
    m_isWindowDateActive = active;
    emit isWindowDateActiveChanged();
    if (active)
        updateTimers();
    reconsiderTickRate(false);
}

void QXTimer::setIsScreenSaverDateActive(bool active)
{
    m_isScreenSaverDateActive = active;
    emit isScreenSaverDateActiveChanged();
    if (active)
        updateTimers();
    reconsiderTickRate(false);
}

void QXTimer::setIsDeleteCityModeVisible(bool visible)
{
    m_isDeleteCityModeVisible = visible;
    emit isDeleteCityModeVisibleChanged();
    if (visible)
        resetDoubleTimeValue();
}

void QXTimer::setIsiOSKeyboardShiftPressed(bool pressed)
{
    m_isiOSKeyboardShiftPressed = pressed;
    emit isiOSKeyboardShiftPressedChanged();
}

// Offsets

double QXTimer::currentIncrementStep() const
{
    bool shift = false;
    if (const auto& provider = shiftKeyStateOverride())
        shift = provider();
    else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    return shift ? MeetingPlannerOffset::shiftStepMinutes : MeetingPlannerOffset::stepMinutes;
}

double QXTimer::incrementedRealTimeValue(double sliderPosition) const
{
    return MeetingPlannerOffset::incrementedRealTimeValue(sliderPosition, currentIncrementStep());
}

void QXTimer::setDoubleTimeValue(double value)
{
    if (m_isDeleteCityModeVisible)
        value = 0;
    if (value > 100 || value < -100) {
        // The day rolls into the day shift; observers learn of it through date and the slider.
        m_offset.doubleDateValue
            += value > 100 ? MeetingPlannerOffset::secondsPerDay : -MeetingPlannerOffset::secondsPerDay;
        m_offset.doubleTimeValue = 0;
        emit doubleTimeValueChanged();
        setDoubleRealTimeValue(0);
    } else {
        m_offset.doubleTimeValue = value;
        emit doubleTimeValueChanged();
        setDoubleRealTimeValue(value);
    }
    setIsiOSKeyboardShiftPressed(false);
}

void QXTimer::setDoubleRealTimeValue(double sliderPosition)
{
    if (m_isDeleteCityModeVisible)
        sliderPosition = 0;
    double minutes = incrementedRealTimeValue(sliderPosition);
    if (sliderPosition < 0)
        minutes = -minutes;
    else if (sliderPosition == 0)
        minutes = 0;
    if (minutes == m_offset.doubleRealTimeValue)
        return;
    m_offset.doubleRealTimeValue = minutes;
    emit doubleRealTimeValueChanged();
    setDate(liveTime());
    playHaptic();
    publishHandOff();
}

void QXTimer::setDoubleRealTimeScrubRightValue(double minutes)
{
    if (m_isDeleteCityModeVisible || !(minutes > 0)) // a range is never negative
        minutes = 0;
    const double step = currentIncrementStep();
    m_offset.doubleRealTimeScrubRightValue = step * std::floor(minutes / step);
    emit doubleRealTimeScrubRightValueChanged();
    // A range on live time first moves the planned time ahead by two steps.
    if (m_offset.doubleTimeValue == 0 && m_offset.doubleRealTimeScrubRightValue != 0)
        setDoubleTimeValue(step / MeetingPlannerOffset::stepMinutes * 1.5);
    setDateIncludingTimeScrubRightValue(m_date + m_offset.doubleRealTimeScrubRightValue * 60.0);
    publishHandOff();
}

void QXTimer::setDoubleDateValue(double days)
{
    double seconds = days * 60.0 * 60.0 * 24.0;
    if (m_isDeleteCityModeVisible)
        seconds = 0;
    if (seconds == m_offset.doubleDateValue)
        return;
    m_offset.doubleDateValue = seconds;
    emit doubleDateValueChanged();
    if (seconds == 0)
        setHasBeenResetted(true);
    setDate(liveTime());
    playHaptic();
    publishHandOff();
}

void QXTimer::resetDoubleTimeValue()
{
    setHasBeenResetted(true);
    setDoubleRealTimeScrubRightValue(0);
    setDoubleTimeValue(0);
    setDoubleDateValue(0);
    resetDoubleDateValue();
}

void QXTimer::resetDoubleDateValue()
{
    setHasBeenResetted(true);
    setDoubleDateValue(0);
    QXHandOff::sharedInstance().resetHandOffForMeetingPlanner();
}

// Handoff

QVariantMap QXTimer::handOffRecord() const
{
    return {
        { QString::fromLatin1(handOffRangeKey), m_offset.doubleRealTimeScrubRightValue },
        { QString::fromLatin1(handOffDateKey), m_offset.doubleDateValue },
        { QString::fromLatin1(handOffTimeKey), m_offset.doubleTimeValue },
    };
}

bool QXTimer::updateTimerFromHandOff(const QVariantMap& record)
{
    const std::optional<double> range = handOffNumber(record, handOffRangeKey);
    const std::optional<double> dayShift = handOffNumber(record, handOffDateKey);
    const std::optional<double> slider = handOffNumber(record, handOffTimeKey);
    constexpr double hundredYears = 36525.0 * MeetingPlannerOffset::secondsPerDay;
    const bool valid = range && dayShift && slider && *range >= 0
        && std::fmod(*dayShift, MeetingPlannerOffset::secondsPerDay) == 0
        && std::fabs(*dayShift) <= hundredYears && *slider >= -100 && *slider <= 100;
    if (!valid) {
        platform::Log::warning(
            QStringLiteral("Ignored a meeting-planner Handoff record with values out of range"));
        return false;
    }
    m_offset.doubleRealTimeScrubRightValue = *range;
    m_offset.doubleDateValue = *dayShift;
    setDoubleTimeValue(*slider);
    return true;
}

void QXTimer::publishHandOff()
{
    QXHandOff::sharedInstance().updateHandOffForMeetingPlanner(this);
}

void QXTimer::playHaptic()
{
    QXHapticFeedback::playHapticIfAvailable();
}
