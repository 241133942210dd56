#include "widgets/host/WidgetWakeTimer.h"

#include "widgets/host/WidgetWindow.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace widgethost {

WidgetWakeTimer& WidgetWakeTimer::shared()
{
    static WidgetWakeTimer* timer = new WidgetWakeTimer; // lives until the process ends
    return *timer;
}

WidgetWakeTimer::WidgetWakeTimer()
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &WidgetWakeTimer::fire);
}

void WidgetWakeTimer::wakeAt(WidgetWindow* window, platform::Date date)
{
    m_wakes.insert(window, date.timeIntervalSince1970());
    arm();
}

void WidgetWakeTimer::cancel(WidgetWindow* window)
{
    if (m_wakes.remove(window) > 0)
        arm();
}

void WidgetWakeTimer::arm()
{
    // While the due windows are woken, each sets its next moment; the timer is set once after.
    if (m_firing)
        return;
    if (m_wakes.isEmpty()) {
        m_timer.stop();
        return;
    }
    const double next = *std::min_element(m_wakes.cbegin(), m_wakes.cend());
    const double now = platform::Date::now().timeIntervalSince1970();
    // A little after the moment, so that the entry's date has surely come when the timer fires.
    const double milliseconds = std::ceil((next - now) * 1000) + 5;
    m_timer.start(int(std::clamp(milliseconds, 0.0, 24.0 * 3600 * 1000)));
}

void WidgetWakeTimer::fire()
{
    ++m_wakeUps;
    const double now = platform::Date::now().timeIntervalSince1970();
    QList<QPointer<WidgetWindow>> due;
    for (auto it = m_wakes.begin(); it != m_wakes.end();) {
        if (it.value() <= now) {
            due.append(it.key());
            it = m_wakes.erase(it);
        } else {
            ++it;
        }
    }
    m_firing = true;
    for (const QPointer<WidgetWindow>& window : due) {
        if (window)
            window->tick();
    }
    m_firing = false;
    arm();
}

} // namespace widgethost
