/*
 * Checks how property changes turn into animations over time. Code run inside runAnimationGroup
 * sees a current AnimationContext, and setters called through Animator, or frames changed by a
 * layout pass when implicit animation is allowed, then move gradually with that context's
 * duration. The group call returns before its animations end, so tests that need the final value
 * wait for the completion callback, and the objects and flags the callbacks capture must live
 * until then. Layers are animated directly, by key and property name.
 */
#include "platform/ui/AnimationContext.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

#include "tests/support/TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(AnimationContext, ProxyAnimatesInsideAGroupAndCompletesOnce)
{
    View view;
    int completions = 0;
    AnimationContext::runAnimationGroup(
        [&](AnimationContext& context) {
            context.setDuration(0.1);
            context.setTimingFunction(TimingFunction::EaseOut);
            Animator(&view).setAlphaValue(0.2);
            EXPECT_EQ(AnimationContext::current(), &context);
        },
        [&] { ++completions; });
    // The group has returned but no time has passed for the animation, so the view still shows its
    // starting value and the completion has not run.
    EXPECT_EQ(view.alphaValue(), 1.0);
    EXPECT_EQ(completions, 0);
    ASSERT_TRUE(zvtest::waitUntil([&] { return completions > 0; }));
    EXPECT_DOUBLE_EQ(view.alphaValue(), 0.2);
    // Keeps the event loop running a little longer, so that a second completion would have the
    // chance to show up.
    QTest::qWait(50);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(AnimationContext::current(), nullptr);
}

TEST(AnimationContext, OutsideAGroupOrWithoutAnimationChangesApplyAtOnce)
{
    View view;
    Animator(&view).setAlphaValue(0.4);
    EXPECT_DOUBLE_EQ(view.alphaValue(), 0.4);
    AnimationContext::runAnimationGroup([&](AnimationContext& context) {
        context.setDuration(0.3);
        // The false argument turns animation off for this proxy, so the value lands at once
        // despite the group's duration.
        Animator(&view, false).setAlphaValue(0.7);
    });
    EXPECT_DOUBLE_EQ(view.alphaValue(), 0.7);
}

TEST(AnimationContext, NewValueOvertakesARunningAnimation)
{
    View view;
    AnimationContext::runAnimationGroup([&](AnimationContext& context) {
        // Long enough that the animation is certainly still running when it is overtaken.
        context.setDuration(5);
        Animator(&view).setAlphaValue(0.0);
    });
    EXPECT_TRUE(Animator::isAnimating(&view, "alphaValue"));
    // Outside a group the proxy sets the value directly, and doing so also ends the running
    // animation, which would otherwise keep pulling the value towards 0.
    Animator(&view).setAlphaValue(0.5);
    EXPECT_FALSE(Animator::isAnimating(&view, "alphaValue"));
    EXPECT_DOUBLE_EQ(view.alphaValue(), 0.5);
}

TEST(AnimationContext, LayoutPassInsideAGroupAnimatesTheFramesItChanges)
{
    View root;
    root.setLayoutGeometry(QRectF(0, 0, 300, 100));
    auto* box = new View(&root);
    auto* left = LayoutConstraint::create(
        box, LayoutAttribute::Left, LayoutRelation::Equal, &root, LayoutAttribute::Left, 1, 0);
    left->setActive(true);
    // With no second item the width is just the constant, 50, so the left constraint alone decides
    // where the box moves.
    LayoutConstraint::create(
        box, LayoutAttribute::Width, LayoutRelation::Equal, nullptr, LayoutAttribute::NotAnAttribute, 1, 50)
        ->setActive(true);
    // Settles the box at x 0 first, which gives the later animation a known starting frame.
    root.layoutSubtreeIfNeeded();
    ASSERT_EQ(box->layoutGeometry().x(), 0);

    bool done = false;
    AnimationContext::runAnimationGroup(
        [&](AnimationContext& context) {
            context.setDuration(0.15);
            context.setAllowsImplicitAnimation(true);
            left->setConstant(200);
            // The pass has to run inside the group: changing the constant alone moves no frame,
            // and it is the pass that finds the new x of 200 and animates towards it.
            root.layoutSubtreeIfNeeded();
        },
        [&] { done = true; });
    EXPECT_LT(box->layoutGeometry().x(), 200);
    ASSERT_TRUE(zvtest::waitUntil([&] { return done; }));
    EXPECT_EQ(box->layoutGeometry().x(), 200);

    // Without implicit animation the same pass jumps.
    AnimationContext::runAnimationGroup([&](AnimationContext& context) {
        // Implicit animation is off unless a group asks for it, and the permission given in the
        // previous group does not carry over.
        context.setDuration(0.15);
        left->setConstant(10);
        root.layoutSubtreeIfNeeded();
    });
    EXPECT_EQ(box->layoutGeometry().x(), 10);
}

TEST(AnimationContext, ConstraintConstantAnimatesThroughItsProxy)
{
    View root;
    root.setLayoutGeometry(QRectF(0, 0, 300, 100));
    auto* box = new View(&root);
    auto* width = LayoutConstraint::create(
        box, LayoutAttribute::Width, LayoutRelation::Equal, nullptr, LayoutAttribute::NotAnAttribute, 1, 10);
    width->setActive(true);
    bool done = false;
    AnimationContext::runAnimationGroup(
        [&](AnimationContext& context) {
            context.setDuration(0.1);
            context.setTimingFunction(TimingFunction::Linear);
            Animator(width).setConstant(110);
        },
        [&] { done = true; });
    ASSERT_TRUE(zvtest::waitUntil([&] { return done; }));
    // The animation changes the constant; this pass brings the box's frame into line with it
    // before the width is read.
    root.layoutSubtreeIfNeeded();
    EXPECT_EQ(width->constant(), 110);
    EXPECT_EQ(box->layoutGeometry().width(), 110);
}

TEST(LayerAnimation, ColourAndNumberAnimationsEndOnTheirTargetAndReplaceByKey)
{
    Layer layer;
    bool finished = false;
    layer.addAnimation(QStringLiteral("fade"), "backgroundColor", QColor(Qt::red), QColor(Qt::blue), 0.05,
        TimingFunction::Linear, 1, [&] { finished = true; });
    // The start value is applied as soon as the animation is added, before any time passes.
    EXPECT_EQ(layer.backgroundColor(), QColor(Qt::red));
    ASSERT_TRUE(zvtest::waitUntil([&] { return finished; }));
    EXPECT_EQ(layer.backgroundColor(), QColor(Qt::blue));
    // A finished animation gives up its key, while the layer keeps the end value.
    EXPECT_TRUE(layer.animationKeys().isEmpty());

    layer.addAnimation(QStringLiteral("spin"), "opacity", 1.0, 0.0, 10);
    // Reusing the key replaces the first animation, so one entry remains and not two. Ten seconds
    // keeps either from finishing before the checks.
    layer.addAnimation(QStringLiteral("spin"), "opacity", 1.0, 0.5, 10);
    EXPECT_EQ(layer.animationKeys().size(), 1);
    layer.removeAllAnimations();
    EXPECT_TRUE(layer.animationKeys().isEmpty());
}

} // namespace
