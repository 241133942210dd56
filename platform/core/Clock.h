#pragma once

#include "platform/core/Date.h"

namespace platform {

// The source of "now". The program asks Clock::current(); tests install a FakeClock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Date now() const = 0;

    static const Clock& current();
    // Installs a clock for the whole process (nullptr restores the system clock). The caller keeps
    // ownership and must restore before the clock goes away.
    static void setCurrent(const Clock* clock);
};

class SystemClock final : public Clock {
public:
    Date now() const override;
};

// A clock that stands still until told to move.
class FakeClock final : public Clock {
public:
    explicit FakeClock(Date start = Date(0)) : m_now(start) { }
    Date now() const override { return m_now; }
    void set(Date date) { m_now = date; }
    void advance(double seconds) { m_now += seconds; }

private:
    Date m_now;
};

// Installs a fake clock for the lifetime of the guard.
class ScopedFakeClock {
public:
    explicit ScopedFakeClock(Date start = Date(0)) : clock(start) { Clock::setCurrent(&clock); }
    ~ScopedFakeClock() { Clock::setCurrent(nullptr); }
    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;
    FakeClock clock;
};

} // namespace platform
