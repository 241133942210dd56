#pragma once

#include <QAbstractAnimation>

namespace platform {

// For tests: the clock every animation of the process runs on, moved by hand. While one exists,
// running animations advance only when step() is called, so a test can look at a frame part of
// the way through an animation without depending on the machine's speed. Animation groups still
// wait their duration in real time before their completion runs.
class SteppedAnimationClock final : public QAnimationDriver {
public:
    SteppedAnimationClock() { install(); }
    ~SteppedAnimationClock() override { uninstall(); }
    SteppedAnimationClock(const SteppedAnimationClock&) = delete;
    SteppedAnimationClock& operator=(const SteppedAnimationClock&) = delete;

    void step(int milliseconds)
    {
        m_elapsed += milliseconds;
        advance();
    }
    qint64 elapsed() const override { return m_elapsed; }

protected:
    // The animation timer counts from the moment it starts this clock.
    void start() override
    {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    qint64 m_elapsed = 0;
};

} // namespace platform
