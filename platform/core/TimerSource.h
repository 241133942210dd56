#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Date.h"

#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// A scheduled timer. Destroying the handle cancels it; a handle may be destroyed from inside its
// own callback.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
    virtual bool isRepeating() const = 0;
};

// Makes one-shot and repeating timers on the main thread's event loop. The program uses
// TimerSource::current(); tests install a FakeTimerSource that they advance together with a
// FakeClock, so that time-driven code runs without waiting.
class TimerSource {
public:
    using Callback = std::function<void()>;

    virtual ~TimerSource() = default;

    // Fires once when the clock (Clock::current()) reaches `fireDate`; at once when it has passed.
    virtual std::unique_ptr<Timer> singleShotAt(Date fireDate, Callback callback) = 0;
    // Fires every `interval` seconds, the first time one interval from now.
    virtual std::unique_ptr<Timer> repeating(double interval, Callback callback) = 0;

    static TimerSource& current();
    // Installs a timer source for the whole process (nullptr restores the Qt one). The caller keeps
    // ownership and must restore before the source goes away.
    static void setCurrent(TimerSource* source);
};

// Precise QTimers: they keep millisecond accuracy without drifting, and they fire while menus
// are tracked and windows resized because Qt runs its event loop there too.
class QtTimerSource final : public TimerSource {
public:
    std::unique_ptr<Timer> singleShotAt(Date fireDate, Callback callback) override;
    std::unique_ptr<Timer> repeating(double interval, Callback callback) override;
};

// Timers driven by hand: advance() moves the clock to each due fire date in turn and fires the
// timers due there, in order, so callbacks see "now" exactly at their fire date.
class FakeTimerSource final : public TimerSource {
public:
    explicit FakeTimerSource(FakeClock& clock)
        : m_clock(clock)
    {
    }
    ~FakeTimerSource() override;

    std::unique_ptr<Timer> singleShotAt(Date fireDate, Callback callback) override;
    std::unique_ptr<Timer> repeating(double interval, Callback callback) override;

    // Moves the clock forward by `seconds`, firing every timer that falls due on the way.
    void advance(double seconds);
    // Moves the clock to `date` (never backwards), firing due timers on the way.
    void advanceTo(Date date);

    int activeCount() const;
    int activeRepeatingCount() const;
    int activeSingleShotCount() const { return activeCount() - activeRepeatingCount(); }
    // The earliest pending fire date, if any timer is active.
    std::optional<Date> nextFireDate() const;

    struct Entry;

private:
    FakeClock& m_clock;
    std::vector<std::shared_ptr<Entry>> m_entries;
    quint64 m_nextOrder = 0;
};

// Installs a fake clock and a fake timer source for the lifetime of the guard.
class ScopedFakeTimers {
public:
    explicit ScopedFakeTimers(Date start = Date(0))
        : clock(start)
        , timers(clock)
    {
        Clock::setCurrent(&clock);
        TimerSource::setCurrent(&timers);
    }
    ~ScopedFakeTimers()
    {
        TimerSource::setCurrent(nullptr);
        Clock::setCurrent(nullptr);
    }
    ScopedFakeTimers(const ScopedFakeTimers&) = delete;
    ScopedFakeTimers& operator=(const ScopedFakeTimers&) = delete;

    FakeClock clock;
    FakeTimerSource timers;
};

} // namespace platform
