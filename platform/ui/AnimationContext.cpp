/*
 * Runs a callback with a fresh context on top of a shared stack, then waits for the animations it
 * tracked. The context is a local that dies when the call returns, so a heap-allocated Group does
 * the waiting: it takes one count per tracked animation and one for the duration timer, and
 * deletes itself when the count reaches zero. The stack has no lock, so groups must run on one
 * thread.
 */
#include "platform/ui/AnimationContext.h"

#include <QAbstractAnimation>
#include <QPointF>
#include <QSet>
#include <QTimer>
#include <vector>

namespace platform {

namespace {
std::vector<AnimationContext*>& stack()
{
    static std::vector<AnimationContext*> contexts;
    return contexts;
}
} // namespace

// Counts what is still running in one group and calls the completion when nothing is left.
class Group : public QObject {
public:
    explicit Group(std::function<void()> completion)
        : m_completion(std::move(completion))
    {
    }
    // The timer takes a count of its own, so a group that tracked nothing still completes, from
    // the event loop. Negative durations become 0; 0.25 gives 250 ms.
    void start(double seconds)
    {
        ++m_pending;
        QTimer::singleShot(static_cast<int>(std::max(0.0, seconds) * 1000.0), this, [this] { done(); });
    }
    void track(QAbstractAnimation* animation)
    {
        ++m_pending;
        m_running.insert(animation);
        connect(animation, &QAbstractAnimation::stateChanged, this,
            [this, animation](QAbstractAnimation::State state) {
                if (state == QAbstractAnimation::Stopped)
                    ended(animation);
            });
        // Destroyed while running (its target went away): still counts as ended.
        connect(animation, &QObject::destroyed, this, [this, animation] { ended(animation); });
    }

private:
    void ended(QAbstractAnimation* animation)
    {
        // A stopped animation reports again when it is destroyed; the removal succeeds once, so it
        // is counted down once. The pointer is just a key here, as the object may be half
        // destroyed.
        if (m_running.remove(animation))
            done();
    }
    void done()
    {
        if (--m_pending > 0)
            return;
        auto completion = std::move(m_completion);
        deleteLater();
        if (completion)
            completion();
    }
    std::function<void()> m_completion;
    int m_pending = 0;
    QSet<QAbstractAnimation*> m_running;
};

QEasingCurve easingCurveFor(TimingFunction timing)
{
    auto bezier = [](double x1, double y1, double x2, double y2) {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
        return curve;
    };
    switch (timing) {
    case TimingFunction::Linear:
        return QEasingCurve(QEasingCurve::Linear);
    case TimingFunction::EaseIn:
        return bezier(0.42, 0, 1, 1);
    case TimingFunction::EaseOut:
        return bezier(0, 0, 0.58, 1);
    case TimingFunction::EaseInEaseOut:
        return bezier(0.42, 0, 0.58, 1);
    case TimingFunction::Default:
        break;
    }
    return bezier(0.25, 0.1, 0.25, 1);
}

void AnimationContext::runAnimationGroup(
    const std::function<void(AnimationContext&)>& changes, std::function<void()> completion)
{
    AnimationContext context;
    auto* group = new Group(std::move(completion));
    context.m_group = group;
    stack().push_back(&context);
    if (changes)
        changes(context);
    stack().pop_back();
    // Read after the callback, so a duration set inside it also governs the timer.
    group->start(context.m_duration);
}

AnimationContext* AnimationContext::current()
{
    return stack().empty() ? nullptr : stack().back();
}

void AnimationContext::track(QAbstractAnimation* animation)
{
    if (m_group && animation)
        m_group->track(animation);
}

} // namespace platform
