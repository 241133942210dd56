#pragma once

#include "platform/ui/Animator.h"

#include <QPointF>
#include <functional>

class QXScrollView;

// The program's animation calls: changes run in an animation group (ease-out, implicit animation
// of layout passes allowed), animated scrolling (linear) and its stop, and animator proxies.
class QXAnimator {
public:
    QXAnimator() = delete;

    static void animateWithDurationAnimation(double duration, const std::function<void()>& animation);
    // Duration <= 0 runs both handlers before returning.
    static void animateWithDurationAnimationCompletionHandler(
        double duration, const std::function<void()>& animation, std::function<void()> completionHandler);
    static void animateScrollViewWithDurationToPointAnimationCompletionHandler(QXScrollView* scrollView,
        double duration, const QPointF& point, const std::function<void()>& animation,
        std::function<void()> completionHandler);
    // Ends a running scroll where the view is now (a 0.05 s scroll to the current position).
    static void stopAnimationScrollViewAnimationCompletionHandler(QXScrollView* scrollView,
        const std::function<void()>& animation, std::function<void()> completionHandler);
    static platform::Animator animatorProxyFor(QObject* object);
    // The proxy when the duration is positive; otherwise changes through it apply at once.
    static platform::Animator animatorProxyForWithDuration(QObject* object, float duration);

    static constexpr double stopScrollDuration = 0.05;
};
