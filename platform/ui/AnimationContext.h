#pragma once

#include <QEasingCurve>
#include <QObject>
#include <functional>

class QAbstractAnimation;

namespace platform {

enum class TimingFunction { Default, Linear, EaseIn, EaseOut, EaseInEaseOut };

// The easing curve of a timing function, as cubic Bézier curves.
QEasingCurve easingCurveFor(TimingFunction timing);

// A group of changes animated together: while the changes run, animator proxies and layout passes
// (when implicit animation is allowed) turn property changes into animations with the group's
// duration and timing. The completion runs on the main thread once the duration has passed and
// every animation of the group has ended (finished or overtaken by a newer change).
class AnimationContext {
public:
    static void runAnimationGroup(
        const std::function<void(AnimationContext&)>& changes, std::function<void()> completion = {});
    // The innermost group whose changes are running, or nullptr.
    static AnimationContext* current();

    double duration() const { return m_duration; }
    void setDuration(double seconds) { m_duration = seconds; }
    TimingFunction timingFunction() const { return m_timing; }
    void setTimingFunction(TimingFunction timing) { m_timing = timing; }
    bool allowsImplicitAnimation() const { return m_allowsImplicitAnimation; }
    void setAllowsImplicitAnimation(bool allows) { m_allowsImplicitAnimation = allows; }

    // Called by animator proxies for each animation they start inside this group.
    void track(QAbstractAnimation* animation);

private:
    AnimationContext() = default;
    double m_duration = 0.25;
    TimingFunction m_timing = TimingFunction::Default;
    bool m_allowsImplicitAnimation = false;
    class Group* m_group = nullptr;
};

} // namespace platform
