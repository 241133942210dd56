/*
 * Keeps the process-wide clock pointer behind Date::now() and converts between fractional seconds
 * and Qt's whole milliseconds.
 */
#include "platform/core/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace platform {

namespace {
const SystemClock g_systemClock;
std::atomic<const Clock*> g_clock { &g_systemClock };
} // namespace

const Clock& Clock::current() { return *g_clock.load(); }

// current() dereferences the pointer unchecked, so null is never stored.
void Clock::setCurrent(const Clock* clock) { g_clock.store(clock ? clock : &g_systemClock); }

Date SystemClock::now() const
{
    using namespace std::chrono;
    const auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return Date(static_cast<double>(since) / 1e6);
}

Date Date::now() { return Clock::current().now(); }

Date Date::fromQDateTime(const QDateTime& dateTime)
{
    return Date(static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime Date::toQDateTime() const
{
    // Goes to the nearest millisecond: 1.9996 s gives 2000, where a plain cast would give 1999.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(secondsSince1970 * 1000.0)), Qt::UTC);
}

} // namespace platform
