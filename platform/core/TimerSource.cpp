/*
 * Supplies timers from one of two sources behind a single process-wide pointer: real ones that
 * wrap a QTimer, and simulated ones that fire only while a caller advances a fake clock. A caller
 * gets an owning handle whose destruction cancels the timer. In the simulated source, handle and
 * source share an entry through a shared_ptr, so either may go first, and cancelling merely clears
 * a flag that the advancing loop reads.
 */
#include "platform/core/TimerSource.h"

#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Not owned; null selects the Qt source.
std::atomic<TimerSource*> installedSource { nullptr };

class QtTimer final : public Timer {
public:
    QtTimer(bool repeating, TimerSource::Callback callback)
        : m_timer(new QTimer)
        , m_repeating(repeating)
    {
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setSingleShot(!repeating);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, std::move(callback));
    }
    ~QtTimer() override
    {
        // The handle may go away inside the timer's own timeout: let Qt delete it afterwards.
        m_timer->stop();
        // Drops the callback's connection now, since the QTimer itself lives on until the event
        // loop deletes it.
        m_timer->disconnect();
        m_timer->deleteLater();
    }
    void start(int milliseconds) { m_timer->start(milliseconds); }
    void cancel() override { m_timer->stop(); }
    bool isActive() const override { return m_timer->isActive(); }
    bool isRepeating() const override { return m_repeating; }

private:
    QTimer* m_timer;
    bool m_repeating;
};

// Rounding up turns 0.0012 s into 2 ms, rounding to nearest into 1 ms. The upper bound is applied
// while the value is still a double, because converting one too large for an int is undefined.
int toMilliseconds(double seconds, bool roundUp)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    const double ms = roundUp ? std::ceil(seconds * 1000.0) : std::round(seconds * 1000.0);
    return static_cast<int>(std::min(ms, double(std::numeric_limits<int>::max())));
}

} // namespace

TimerSource& TimerSource::current()
{
    static QtTimerSource qtSource;
    TimerSource* source = installedSource.load();
    return source ? *source : qtSource;
}

void TimerSource::setCurrent(TimerSource* source)
{
    installedSource.store(source);
}

std::unique_ptr<Timer> QtTimerSource::singleShotAt(Date fireDate, Callback callback)
{
    auto timer = std::make_unique<QtTimer>(false, std::move(callback));
    // Rounded up so that the callback never runs before the date it asked for.
    timer->start(toMilliseconds(fireDate - Clock::current().now(), true));
    return timer;
}

std::unique_ptr<Timer> QtTimerSource::repeating(double interval, Callback callback)
{
    auto timer = std::make_unique<QtTimer>(true, std::move(callback));
    // A QTimer of 0 ms fires on every pass of the event loop, so an interval of 0.0004 s, which
    // rounds to 0, becomes 1 ms.
    timer->start(std::max(1, toMilliseconds(interval, false)));
    return timer;
}

struct FakeTimerSource::Entry {
    Date fireDate;
    double interval = 0; // 0: one-shot
    // Breaks ties between equal fire dates: the lower number fires first.
    quint64 order = 0;
    bool active = true;
    Callback callback;
};

namespace {

class FakeTimer final : public Timer {
public:
    explicit FakeTimer(std::shared_ptr<FakeTimerSource::Entry> entry)
        : m_entry(std::move(entry))
    {
    }
    ~FakeTimer() override { cancel(); }
    void cancel() override;
    bool isActive() const override;
    bool isRepeating() const override;

private:
    std::shared_ptr<FakeTimerSource::Entry> m_entry;
};

} // namespace

void FakeTimer::cancel()
{
    m_entry->active = false;
}
bool FakeTimer::isActive() const
{
    return m_entry->active;
}
bool FakeTimer::isRepeating() const
{
    return m_entry->interval > 0;
}

// Handles may outlive the source; they then report an inactive timer.
FakeTimerSource::~FakeTimerSource()
{
    for (auto& entry : m_entries)
        entry->active = false;
}

std::unique_ptr<Timer> FakeTimerSource::singleShotAt(Date fireDate, Callback callback)
{
    auto entry = std::make_shared<Entry>();
    // A past date becomes "now", so the timer fires on the next advance, even one of 0 seconds.
    entry->fireDate = std::max(fireDate, m_clock.now());
    entry->order = m_nextOrder++;
    entry->callback = std::move(callback);
    m_entries.push_back(entry);
    return std::make_unique<FakeTimer>(entry);
}

std::unique_ptr<Timer> FakeTimerSource::repeating(double interval, Callback callback)
{
    auto entry = std::make_shared<Entry>();
    // Must stay above 0: an interval of 0 marks a one-shot, and a repeat that never moved forward
    // would keep advanceTo() looping.
    entry->interval = std::max(interval, 0.001);
    entry->fireDate = m_clock.now() + entry->interval;
    entry->order = m_nextOrder++;
    entry->callback = std::move(callback);
    m_entries.push_back(entry);
    return std::make_unique<FakeTimer>(entry);
}

void FakeTimerSource::advance(double seconds)
{
    advanceTo(m_clock.now() + seconds);
}

// Fires one timer per pass and searches again, so timers that a callback adds or cancels count at
// once. From 0 to 5, a 2 s repeat and a one-shot at 3 fire at 2, 3 and 4, and the clock ends at 5.
void FakeTimerSource::advanceTo(Date target)
{
    for (;;) {
        std::erase_if(m_entries, [](const auto& entry) { return !entry->active; });
        std::shared_ptr<Entry> due;
        for (const auto& entry : m_entries) {
            if (entry->fireDate > target)
                continue;
            if (!due || entry->fireDate < due->fireDate
                || (entry->fireDate == due->fireDate && entry->order < due->order))
                due = entry;
        }
        if (!due)
            break;
        // A callback may itself have moved the clock past this date; it is not set back.
        if (due->fireDate > m_clock.now())
            m_clock.set(due->fireDate);
        if (due->interval > 0) {
            // Rescheduled before the callback runs, and from the due date, so repeats don't drift.
            // The new order number puts it behind timers already waiting for the same date: a 1 s
            // repeat made before a 2 s one fires after it at second 2.
            due->fireDate += due->interval;
            due->order = m_nextOrder++;
        } else {
            due->active = false;
        }
        auto callback = due->callback; // the callback may cancel and drop its own timer
        callback();
    }
    if (target > m_clock.now())
        m_clock.set(target);
}

int FakeTimerSource::activeCount() const
{
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return e->active; }));
}

int FakeTimerSource::activeRepeatingCount() const
{
    return static_cast<int>(std::count_if(
        m_entries.begin(), m_entries.end(), [](const auto& e) { return e->active && e->interval > 0; }));
}

// Cancelled entries stay in the list until the next advance, hence the check of the flag.
std::optional<Date> FakeTimerSource::nextFireDate() const
{
    std::optional<Date> next;
    for (const auto& entry : m_entries)
        if (entry->active && (!next || entry->fireDate < *next))
            next = entry->fireDate;
    return next;
}

} // namespace platform
