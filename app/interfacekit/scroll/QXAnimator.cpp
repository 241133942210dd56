/*
 * Runs view changes inside animation groups or directly, holding no state between calls. The plain
 * duration call forwards to the one with a completion handler, and stopping a scroll goes through
 * the scrolling call, so each pair shares one path. Timing is set at the start of a group's body,
 * before the caller's changes are made.
 */
#include "app/interfacekit/scroll/QXAnimator.h"

#include "platform/ui/AnimationContext.h"
#include "platform/ui/ClipView.h"
#include "app/interfacekit/scroll/QXScrollView.h"

#include <QPointer>

using platform::AnimationContext;
using platform::TimingFunction;

void QXAnimator::animateWithDurationAnimation(double duration, const std::function<void()>& animation)
{
    animateWithDurationAnimationCompletionHandler(duration, animation, {});
}

void QXAnimator::animateWithDurationAnimationCompletionHandler(
    double duration, const std::function<void()>& animation, std::function<void()> completionHandler)
{
    // No group exists on this path to report completion, so the handler is called here, after the
    // changes.
    if (duration <= 0) {
        if (animation)
            animation();
        if (completionHandler)
            completionHandler();
        return;
    }
    // The body borrows duration and animation by reference, so it must run before this function
    // returns; the completion handler is moved in because it may be needed later.
    AnimationContext::runAnimationGroup(
        [&](AnimationContext& context) {
            context.setDuration(duration);
            context.setAllowsImplicitAnimation(true);
            context.setTimingFunction(TimingFunction::EaseOut);
            if (animation)
                animation();
        },
        std::move(completionHandler));
}

void QXAnimator::animateScrollViewWithDurationToPointAnimationCompletionHandler(QXScrollView* scrollView,
    double duration, const QPointF& point, const std::function<void()>& animation,
    std::function<void()> completionHandler)
{
    // Without a view neither handler runs, so callers get no completion.
    if (!scrollView)
        return;
    // The view may be deleted while the scroll runs; the guarded pointer then turns null, and the
    // caller's completion still runs.
    QPointer<QXScrollView> view(scrollView);
    AnimationContext::runAnimationGroup(
        [&](AnimationContext& context) {
            context.setDuration(duration);
            context.setAllowsImplicitAnimation(true);
            context.setTimingFunction(TimingFunction::Linear);
            platform::Animator(scrollView->contentView()).setBoundsOrigin(point);
            if (animation)
                animation();
        },
        [view, completion = std::move(completionHandler)] {
            if (view)
                view->reflectScrolledClipView();
            if (completion)
                completion();
        });
}

void QXAnimator::stopAnimationScrollViewAnimationCompletionHandler(
    QXScrollView* scrollView, const std::function<void()>& animation, std::function<void()> completionHandler)
{
    if (!scrollView)
        return;
    animateScrollViewWithDurationToPointAnimationCompletionHandler(scrollView, stopScrollDuration,
        scrollView->contentView()->boundsOrigin(), animation, std::move(completionHandler));
}

platform::Animator QXAnimator::animatorProxyFor(QObject* object)
{
    return platform::Animator(object, true);
}

platform::Animator QXAnimator::animatorProxyForWithDuration(QObject* object, float duration)
{
    return platform::Animator(object, duration > 0);
}
