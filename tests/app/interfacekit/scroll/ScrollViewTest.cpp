/*
 * Checks the list scroll view inside a fixed root of 400 x 300, and the animator that moves it.
 * The fixture's build() puts a document of a given length into the scroll view and runs a layout
 * pass; tests then change a constraint, lay out again and read the geometry, the offsets and the
 * state of the bars. The animator tests separate what happens before a call returns from what
 * needs the event loop, for which they wait on a flag set by the completion handler.
 */
#include "platform/ui/ClipView.h"
#include "tests/app/interfacekit/InterfaceKitFixture.h"
#include "tests/support/TestSupport.h"
#include "app/interfacekit/scroll/QXAnimator.h"
#include "app/interfacekit/scroll/QXScrollView.h"
#include "app/interfacekit/views/QXViewLight.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <functional>
#include <QTest>

namespace {

using platform::LayoutAttribute;

// build() hooks document and scroll into the root's tree, and tests that call it leave both alone.
// Tests that skip it delete the two themselves.
struct ScrollFixture : InterfaceKitFixture {
    QXViewLight root;
    QXViewLight* document = new QXViewLight;
    QXScrollView* scroll = new QXScrollView;
    // Both constraints are null until build() has run.
    platform::LayoutConstraint* width = nullptr;
    platform::LayoutConstraint* height = nullptr;

    // Activates the size constraint along the list and leaves the other one inactive, so the
    // document takes its cross size from the scroll view. With horizontal set, a width of 900
    // gives a document of 900 x 300.
    void build(bool horizontal, double documentWidth, double documentHeight)
    {
        root.setLayoutGeometry(QRectF(0, 0, 400, 300));
        scroll->setIsStackingHorizontal(horizontal);
        root.addSubview(scroll);
        scroll->setQXDocumentView(document);
        width = QXViewLight::edgeConstraintViewWithConstant(LayoutAttribute::Width, document, documentWidth);
        height
            = QXViewLight::edgeConstraintViewWithConstant(LayoutAttribute::Height, document, documentHeight);
        if (horizontal)
            width->setActive(true);
        else
            height->setActive(true);
        root.qxLayoutSubTreeIfNeeded();
    }
};

TEST_F(ScrollFixture, HorizontalListNarrowerThanTheSuperviewIsCentredAndAsWideAsItsDocument)
{
    build(true, 150, 0);
    // 150 is less than the root's 400, so the view starts at (400 - 150) / 2 = 125.
    EXPECT_EQ(scroll->layoutGeometry(), QRectF(125, 0, 150, 300));
    width->setConstant(900);
    root.qxLayoutSubTreeIfNeeded();
    // The width of the view stops at the root's 400, while the document keeps its 900 and becomes
    // scrollable.
    EXPECT_EQ(scroll->layoutGeometry(), QRectF(0, 0, 400, 300));
    EXPECT_EQ(document->layoutGeometry().size(), QSizeF(900, 300));
    scroll->flashScrollers();
    // isVisibleTo() asks whether the bar would show if the scroll view did. The root is never
    // shown here, so isVisible() would be false for any bar.
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisibleTo(scroll));
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisibleTo(scroll));
}

// Overlay bars sit over the list's last line: they may show only while the list moves.
TEST_F(ScrollFixture, ScrollBarsShowWhileScrollingOrFlashingAndThenFadeAway)
{
    build(false, 0, 1000);
    QScrollBar* bar = scroll->verticalScrollBar();
    EXPECT_FALSE(bar->isVisibleTo(scroll)) << "a list at rest shows no bar";
    height->setConstant(1200);
    root.qxLayoutSubTreeIfNeeded();
    EXPECT_FALSE(bar->isVisibleTo(scroll)) << "a document that grows is not a scroll";

    // Four ways to set the bar off: a flash, a wheel turn, a move of the clip view and a change of
    // the bar's own value.
    const std::function<void()> triggers[] = {
        [&] { scroll->flashScrollers(); },
        [&] {
            // An angle delta of -120 is one notch of an ordinary wheel, turned towards the end of
            // the list.
            QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(0, -30), QPoint(0, -120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(scroll, &wheel);
        },
        [&] { // an animated scroll's end
            scroll->contentView()->setBoundsOrigin(scroll->contentView()->boundsOrigin() + QPointF(0, 50));
            scroll->reflectScrolledClipView();
        },
        [&] { bar->setValue(bar->value() + 40); },
    };
    int index = 0;
    for (const auto& trigger : triggers) {
        SCOPED_TRACE(index++);
        trigger();
        EXPECT_TRUE(bar->isVisibleTo(scroll));
        // The bar has to be gone before the next trigger runs; otherwise one left over from this
        // round would satisfy the next check.
        ASSERT_TRUE(zvtest::waitUntil([&] { return !bar->isVisibleTo(scroll); }));
    }
    EXPECT_GT(scroll->contentOffset().y(), 0) << "the scrolling triggers moved the list";

    // A document that fits has nothing to show, flashed or not.
    height->setConstant(100);
    root.qxLayoutSubTreeIfNeeded();
    scroll->flashScrollers();
    EXPECT_FALSE(bar->isVisibleTo(scroll));
}

TEST_F(ScrollFixture, StackingChoosesTheScroller)
{
    // Vertical is the state of a new scroll view, before any direction is set.
    EXPECT_TRUE(scroll->hasVerticalScroller());
    EXPECT_FALSE(scroll->hasHorizontalScroller());
    scroll->setIsStackingHorizontal(true);
    EXPECT_FALSE(scroll->hasVerticalScroller());
    EXPECT_TRUE(scroll->hasHorizontalScroller());
    delete scroll;
    delete document;
}

TEST_F(ScrollFixture, VerticalListFillsTheSuperviewAndReportsTheDistanceToTheEnd)
{
    build(false, 0, 1000);
    EXPECT_EQ(scroll->layoutGeometry(), QRectF(0, 0, 400, 300));
    EXPECT_EQ(document->layoutGeometry().size(), QSizeF(400, 1000));
    // The value is what remains to be scrolled: 1000 - 300 = 700 at the start, and 0 once the
    // offset is 700.
    EXPECT_EQ(scroll->contentOffsetToTop(), QPointF(0, 700));
    scroll->contentView()->setBoundsOrigin(QPointF(0, 700));
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 700));
    EXPECT_EQ(scroll->contentOffsetToTop().y(), 0);
    EXPECT_EQ(scroll->visibleFrame(), QRectF(0, 700, 400, 300));
    // The document is scrolled inside the clip view: its widget sits 700 points up.
    EXPECT_EQ(document->geometry().top(), -700);
}

// No call is made on the scroll view after setSettings, so it has to pick up the window colour by
// itself.
TEST_F(ScrollFixture, KnobsAreLightOnDarkWindowColoursAndDarkOnWhite)
{
    for (qint64 colour : { 0, 2, 3 }) {
        setSettings(colour);
        EXPECT_EQ(scroll->scrollerKnobStyle(), platform::ScrollView::KnobStyle::Light) << colour;
    }
    setSettings(1);
    EXPECT_EQ(scroll->windowColor(), 1);
    EXPECT_EQ(scroll->scrollerKnobStyle(), platform::ScrollView::KnobStyle::Dark);
    delete scroll;
    delete document;
}

TEST(Animator, ZeroDurationRunsBothHandlersBeforeReturning)
{
    QStringList order;
    QXAnimator::animateWithDurationAnimationCompletionHandler(
        0, [&] { order << QStringLiteral("animation"); }, [&] { order << QStringLiteral("completion"); });
    // Nothing here runs an event loop, so both handlers must have finished inside the call, the
    // animation first.
    EXPECT_EQ(order, QStringList({ QStringLiteral("animation"), QStringLiteral("completion") }));
}

TEST(Animator, PositiveDurationRunsTheAnimationNowAndTheCompletionLater)
{
    QXViewLight view;
    bool animated = false, completed = false;
    QXAnimator::animateWithDurationAnimationCompletionHandler(
        0.2,
        [&] {
            animated = true;
            QXAnimator::animatorProxyFor(&view).setAlphaValue(0.0);
        },
        [&] { completed = true; });
    EXPECT_TRUE(animated);
    EXPECT_FALSE(completed);
    // The proxy does not set the value at once: alpha is still 1 after the call and has reached 0
    // by the time the completion runs.
    EXPECT_EQ(view.qxAlphaValue(), 1.0);
    ASSERT_TRUE(zvtest::waitUntil([&] { return completed; }));
    EXPECT_EQ(view.qxAlphaValue(), 0.0);
}

TEST(Animator, ProxyWithZeroDurationIsTheObjectItself)
{
    QXViewLight view;
    // A duration of 0 on the proxy overrides the surrounding 1.0, so the new alpha is there
    // without any waiting.
    QXAnimator::animateWithDurationAnimation(
        1.0, [&] { QXAnimator::animatorProxyForWithDuration(&view, 0).setAlphaValue(0.3); });
    EXPECT_DOUBLE_EQ(view.qxAlphaValue(), 0.3);
}

TEST_F(ScrollFixture, AnimatedScrollEndsAtThePointAndAStopHoldsWhereItIs)
{
    build(false, 0, 1000);
    bool done = false;
    QXAnimator::animateScrollViewWithDurationToPointAnimationCompletionHandler(
        scroll, 0.1, QPointF(0, 500), [] {}, [&] { done = true; });
    ASSERT_TRUE(zvtest::waitUntil([&] { return done; }));
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 500));
    // The bar has to keep step with the clip view, or the next drag would start from an old
    // position.
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 500);

    // Reset, because the second wait would otherwise end at once on the first scroll's result.
    done = false;
    QXAnimator::animateScrollViewWithDurationToPointAnimationCompletionHandler(
        scroll, 10, QPointF(0, 0), [] {}, [] {});
    // Lets the scroll get under way; with a duration of 10, a hundred times that of the first, it
    // should still be far from its end.
    QTest::qWait(30);
    // Read directly before the stop, with no event loop in between, so no animation step can move
    // the list from this offset before the stop is called.
    const QPointF now = scroll->contentOffset();
    QXAnimator::stopAnimationScrollViewAnimationCompletionHandler(
        scroll, [] {}, [&] { done = true; });
    ASSERT_TRUE(zvtest::waitUntil([&] { return done; }));
    EXPECT_EQ(scroll->contentOffset(), now);
}

} // namespace
