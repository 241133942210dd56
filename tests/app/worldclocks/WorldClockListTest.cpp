#include "app/core/support/ZVNotices.h"
#include "tests/app/worldclocks/WorldClockListFixture.h"

#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/scroll/QXScrollView.h"
#include "app/worldclocks/ZVClockCombinedScrollView.h"
#include "app/worldclocks/ZVClockReOrderShieldView.h"
#include "app/worldclocks/ZVClockUnitViewBase.h"
#include "app/worldclocks/ZVWorldClocksUIController.h"
#include "platform/core/Clock.h"
#include "platform/ui/ClipView.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>

namespace {

// A list built as the window builds it (container, scroll view, stack), holding plain rows
// a, b, c ... added one by one, so the first row shown is the last one added.
struct Stack {
    explicit Stack(bool horizontal, int rows = 3, double length = 60, QSizeF size = { 300, 200 })
    {
        container.setFrame(QRectF(QPointF(0, 0), size));
        // Shown, as in the window: scrolling moves the stack's widget, which the stack follows.
        container.show();
        ui.initCustomControlInContainerIsHorizontalStackingIsMiniMode(&container, horizontal, false);
        ui.setDelegate(&delegate);
        view()->setRowLength(length);
        ui.initCompleted();
        ui.setIsActiveVisible(true);
        for (int i = 0; i < rows; ++i)
            view()->addViewForBundleIdentifierIsAnimated(new platform::View, QString(QChar('a' + i)), false);
        container.layoutSubtreeIfNeeded();
        ClockFacesFixture::settle();
    }
    ZVClockCombinedContentView* view() const
    {
        return qobject_cast<ZVClockCombinedContentView*>(ui.contentView());
    }
    ZVClockCombinedScrollView* scroll() const { return ui.scrollView(); }
    QRectF frameOf(const char* id) const { return view()->viewForIdentifier(id)->layoutGeometry(); }
    bool activeVisible(const char* id) const
    {
        return view()->viewForIdentifier(id)->property("isActiveVisible").toBool();
    }
    platform::View container;
    RecordingDelegate delegate;
    ZVWorldClocksUIController ui;
};

void send(QWidget* target, QEvent::Type type, QPointF p, Qt::MouseButton button = Qt::LeftButton,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons held
        = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, p, p, type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    QCoreApplication::sendEvent(target, &event);
}

void click(QWidget* target, QPointF p, Qt::MouseButton button = Qt::LeftButton,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    send(target, QEvent::MouseButtonPress, p, button, modifiers);
    send(target, QEvent::MouseButtonRelease, p, button, modifiers);
}

// The second click of a double click, as the desktop reports it.
void secondClick(QWidget* target, QPointF p)
{
    send(target, QEvent::MouseButtonDblClick, p);
    send(target, QEvent::MouseButtonRelease, p);
}

// The single-click timer's time has come (the tests' clock for it).
void fireClickTimer(ZVClockCombinedCommonContentView* view)
{
    if (view->isClickPending()) {
        view->doubleClickTimer().stop();
        view->timerOut();
    }
}

void wheel(QWidget* target, QPoint pixels, Qt::ScrollPhase phase)
{
    QWheelEvent event(
        QPointF(10, 10), QPointF(10, 10), pixels, QPoint(0, 0), Qt::NoButton, Qt::NoModifier, phase, false);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

using StackTest = WorldClockListFixture;

TEST_F(StackTest, BuiltInsideAScrollViewInTheContainer)
{
    Stack stack(false);
    ZVClockCombinedContentView* view = stack.view();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->enClosingScrollView(), stack.scroll());
    EXPECT_EQ(view->containerView(), &stack.container);
    EXPECT_EQ(stack.scroll()->superview(), &stack.container);
    ASSERT_TRUE(view->viewBelowScrollViewToCaptureTouchCoordinates());
    EXPECT_EQ(view->viewBelowScrollViewToCaptureTouchCoordinates()->layoutGeometry(),
        stack.scroll()->layoutGeometry());
    // The stack is as long as its rows, across the whole scroll view.
    EXPECT_EQ(view->layoutGeometry().size(), QSizeF(300, 180));
    EXPECT_EQ(stack.ui.numberOfViewsPerRow(), 1);
}

TEST_F(StackTest, RowsAreShownInReverseOfTheStoredOrder)
{
    Stack stack(false);
    // Each row added alone goes on top.
    EXPECT_EQ(stack.view()->unitViewsOrder(), (QStringList { "c", "b", "a" }));
    stack.view()->reorderUnitViewsWithExternalNewOrder({ "c", "b", "a" });
    EXPECT_EQ(stack.view()->unitViewsOrder(), (QStringList { "a", "b", "c" }));
    // Adjacent rows touch.
    EXPECT_EQ(stack.frameOf("a"), QRectF(0, 0, 300, 60));
    EXPECT_EQ(stack.frameOf("b"), QRectF(0, 60, 300, 60));
    EXPECT_EQ(stack.view()->storedOrder(), (QStringList { "c", "b", "a" }));
}

TEST_F(StackTest, AddBatchAndRemoveOrdering)
{
    Stack stack(false, 0);
    QList<ViewIdentifierDico> additions;
    for (const char* id : { "a", "b", "c" })
        additions.append({ new platform::View, id });
    stack.ui.modifyViewsWithAddAndRemoveWithOrderIsAnimated(additions, {}, { "c", "b", "a" }, false);
    EXPECT_EQ(stack.view()->unitViewsOrder(), (QStringList { "a", "b", "c" }));
    // One record added through the controller goes on top, animated.
    stack.ui.addUnitViewWithBundleIdentifier({ new platform::View, "d" });
    EXPECT_EQ(stack.view()->unitViewsOrder().first(), "d");
    // A list of them goes in without animation, each on top of the one before.
    stack.ui.addUnitViewsForWithArray({ { new platform::View, "e" }, { new platform::View, "f" } });
    EXPECT_EQ(stack.view()->unitViewsOrder(), (QStringList { "f", "e", "d", "a", "b", "c" }));
    EXPECT_EQ(stack.frameOf("f"), QRectF(0, 0, 300, 60));
    // Not animated: the named rows go at once and are reported in order.
    stack.ui.removeUnitViewsForWithArray({ "e", "f" });
    stack.ui.modifyViewsWithAddAndRemoveWithOrderIsAnimated({}, { "b" }, { "c", "a", "d" }, false);
    EXPECT_EQ(stack.view()->unitViewsOrder(), (QStringList { "d", "a", "c" }));
    EXPECT_EQ(stack.delegate.calls, (QStringList { "removed:e", "removed:f", "removed:b" }));
    // Animated removal: the row slides out sideways by its own width, then goes.
    stack.ui.removeUnitViewWithBundleIdentifier("a");
    EXPECT_TRUE(stack.view()->unitViewsOrder().contains("a"));
    EXPECT_TRUE(zvtest::waitUntil([&] { return !stack.view()->unitViewsOrder().contains("a"); }));
    EXPECT_EQ(stack.delegate.calls.last(), "removed:a");
    EXPECT_TRUE(zvtest::waitUntil([&] { return stack.frameOf("c") == QRectF(0, 60, 300, 60); }));
    EXPECT_EQ(announcements.count("successfully deleted"), 3);
    // An identifier the stack does not hold slides nothing and is still reported.
    stack.ui.removeUnitViewsForWithArray({ "zzz" });
    EXPECT_EQ(stack.delegate.calls.last(), "removed:zzz");
    EXPECT_EQ(stack.view()->unitViewsOrder(), (QStringList { "d", "c" }));
    // A batch with removals on an empty stack does nothing; removing there only announces.
    Stack empty(false, 0);
    empty.ui.modifyViewsWithAddAndRemoveWithOrderIsAnimated({}, { "x" }, {}, false);
    empty.ui.removeUnitViewsForWithArray({ "x" });
    EXPECT_TRUE(empty.delegate.calls.isEmpty());
}

TEST_F(StackTest, WantedHeightFollowsMaximumRows)
{
    Stack seven(false, 7, 60);
    const struct {
        qint64 max;
        double height;
    } cases[] = { { 5, 300 }, { 0, 0 }, { 9, 420 } };
    for (const auto& c : cases) {
        seven.ui.setMaxVisibleViews(c.max);
        EXPECT_EQ(seven.view()->wantedHeight(), c.height) << c.max;
        ASSERT_TRUE(seven.ui.dynamicHeightViewConstraint());
        EXPECT_EQ(seven.ui.dynamicHeightViewConstraint()->constant(), c.height) << c.max;
    }
    seven.container.layoutSubtreeIfNeeded();
    EXPECT_EQ(seven.ui.dynamicHeightViewReference()->layoutGeometry().height(), 420);
    Stack three(false, 3, 60);
    three.ui.setMaxVisibleViews(5);
    EXPECT_EQ(three.view()->wantedHeight(), 180);
    // A row kind that states its height sets the stack's row extent.
    struct TallRow : platform::View {
        QSizeF intrinsicContentSize() const override { return { -1, 100 }; }
    };
    Stack tall(false, 0, 60);
    tall.ui.addUnitViewsForWithArray({ { new TallRow, "x" }, { new TallRow, "y" } });
    tall.ui.setMaxVisibleViews(5);
    EXPECT_EQ(tall.view()->wantedHeight(), 200);
    EXPECT_EQ(tall.frameOf("x"), QRectF(0, 100, 300, 100));
    // Side by side there is no wanted height.
    Stack horizontal(true, 3, 60);
    horizontal.ui.setMaxVisibleViews(5);
    EXPECT_EQ(horizontal.view()->wantedHeight(), 0);
    EXPECT_FALSE(horizontal.ui.dynamicHeightViewConstraint());
}

TEST_F(StackTest, ScrollingUpdatesRowVisibility)
{
    Stack stack(false, 6, 60);
    // Rows f..a from the top of a 200-point list: f, e, d, c show.
    EXPECT_TRUE(stack.activeVisible("f"));
    EXPECT_TRUE(stack.activeVisible("c"));
    EXPECT_FALSE(stack.activeVisible("b"));
    stack.scroll()->contentView()->setBoundsOrigin(QPointF(0, 160));
    settle();
    EXPECT_FALSE(stack.activeVisible("f"));
    EXPECT_TRUE(stack.activeVisible("a"));
    // The list switched off: every row is off, whatever shows.
    stack.ui.setIsActiveVisible(false);
    settle();
    EXPECT_FALSE(stack.activeVisible("a"));
}

TEST_F(StackTest, SidewaysSwipesBecomePlannedTimeSteps)
{
    const struct {
        double delta;
        float increment;
    } cases[] = { { 30, 3.75f }, { -30, -3.75f }, { 8, 1.0f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ZVClockCombinedScrollView::swipeIncrementForDelta(c.delta), c.increment) << c.delta;

    Stack stack(false);
    // X11 touchpads send no phases: each sideways step counts, and a quiet period ends the gesture.
    wheel(stack.scroll(), QPoint(30, 0), Qt::NoScrollPhase);
    wheel(stack.scroll(), QPoint(8, 2), Qt::NoScrollPhase);
    EXPECT_TRUE(stack.scroll()->isSwipeGestureActive());
    EXPECT_TRUE(zvtest::waitUntil([&] { return !stack.scroll()->isSwipeGestureActive(); }));
    // Phases where they exist: only the changing phase steps; mostly vertical steps never do.
    wheel(stack.scroll(), QPoint(-30, 0), Qt::ScrollBegin);
    wheel(stack.scroll(), QPoint(-30, 0), Qt::ScrollUpdate);
    wheel(stack.scroll(), QPoint(2, 20), Qt::ScrollUpdate);
    wheel(stack.scroll(), QPoint(30, 0), Qt::ScrollEnd);
    EXPECT_EQ(stack.delegate.swipes, (QList<float> { 3.75f, 1.0f, -3.75f }));
}

TEST_F(StackTest, ClickStateMachine)
{
    Stack stack(false, 3, 60, { 300, 300 });
    ZVClockCombinedContentView* view = stack.view();
    auto& calls = stack.delegate.calls;
    // Rows: c at 0..60, b at 60..120, a at 120..180; empty space below.
    click(view, { 10, 10 });
    EXPECT_EQ(calls, (QStringList { "start" }));
    EXPECT_TRUE(view->isClickPending());
    fireClickTimer(view);
    EXPECT_EQ(calls, (QStringList { "start", "primary:c" }));

    // A second press inside the time: one double selection, no single one.
    calls.clear();
    click(view, { 10, 70 });
    secondClick(view, { 10, 70 });
    fireClickTimer(view);
    EXPECT_EQ(calls, (QStringList { "start", "start", "double:b" }));

    // A second press after the timer fired was a single click already: nothing more.
    calls.clear();
    click(view, { 10, 70 });
    fireClickTimer(view);
    secondClick(view, { 10, 70 });
    EXPECT_EQ(calls, (QStringList { "start", "primary:b", "start" }));

    // Right press anywhere, Control (Meta) press at once without a timer.
    calls.clear();
    click(view, { 10, 130 }, Qt::RightButton);
    stack.scroll()->contentView()->setBoundsOrigin(QPointF(0, 0));
    send(stack.scroll(), QEvent::MouseButtonPress, { 10, 250 }, Qt::RightButton);
    click(view, { 10, 130 }, Qt::LeftButton, Qt::MetaModifier);
    EXPECT_FALSE(view->isClickPending());
    EXPECT_EQ(calls, (QStringList { "secondary:a", "secondary:", "start", "double:a" }));

    // A press held past the time asks for a drag, not a selection.
    calls.clear();
    send(view, QEvent::MouseButtonPress, { 10, 10 });
    fireClickTimer(view);
    EXPECT_EQ(calls, (QStringList { "start", "dragstart" }));
    EXPECT_EQ(view->draggingIdentifier(), "c");
    send(view, QEvent::MouseButtonRelease, { 10, 10 });
    ASSERT_TRUE(zvtest::waitUntil([&] { return calls.contains("dragend"); }));

    // A double click on empty list space (below the rows, on the scroll view) returns to live time.
    calls.clear();
    click(stack.scroll(), { 10, 250 });
    secondClick(stack.scroll(), { 10, 250 });
    EXPECT_EQ(calls, (QStringList { "start", "start", "doubletap" }));
}

TEST_F(StackTest, FullDragSequenceReportsTheReversedOrderOnce)
{
    Stack stack(false, 5, 60, { 300, 400 });
    ZVClockCombinedContentView* view = stack.view();
    // Display order e, d, c, b, a. Lift the top row by moving during the press.
    send(view, QEvent::MouseButtonPress, { 10, 10 });
    send(view, QEvent::MouseMove, { 10, 10 });
    ASSERT_EQ(view->draggingIdentifier(), "e");
    ZVClockReOrderShieldView* shield = view->temporarydragandropshield();
    ASSERT_TRUE(shield);
    EXPECT_EQ(view->viewForIdentifier("e")->superview(), shield);
    EXPECT_EQ(shield->layoutGeometry(), stack.scroll()->layoutGeometry());
    // Down 100 points: 100 / 60 rounds to slot 2; then up to 89 points: slot 1.
    send(view, QEvent::MouseMove, { 10, 110 });
    EXPECT_EQ(view->unitViewsOrder(), (QStringList { "d", "c", "e", "b", "a" }));
    EXPECT_EQ(view->viewForIdentifier("e")->layoutGeometry().top(), 100);
    send(view, QEvent::MouseMove, { 10, 99 });
    EXPECT_EQ(view->unitViewsOrder(), (QStringList { "d", "e", "c", "b", "a" }));
    settle();
    EXPECT_TRUE(stack.activeVisible("e")) << "the lifted row goes on following the time";
    // Released while both 0.15-s animations still run: it settles once, after the last.
    send(view, QEvent::MouseButtonRelease, { 10, 99 });
    EXPECT_EQ(view->numberOfReorderAnimOnGoing(), 3);
    EXPECT_TRUE(stack.delegate.orders.isEmpty());
    ASSERT_TRUE(zvtest::waitUntil([&] { return stack.delegate.calls.contains("dragend"); }));
    wait(100);
    EXPECT_EQ(stack.delegate.calls, (QStringList { "start", "dragstart", "order", "dragend" }));
    ASSERT_EQ(stack.delegate.orders.size(), 1);
    EXPECT_EQ(stack.delegate.orders.first(), (QStringList { "a", "b", "c", "e", "d" }));
    EXPECT_FALSE(view->temporarydragandropshield());
    EXPECT_EQ(view->viewForIdentifier("e")->superview(), view);
    EXPECT_EQ(view->viewForIdentifier("e")->layoutGeometry(), QRectF(0, 60, 300, 60));
    EXPECT_EQ(view->viewForIdentifier("e")->alphaValue(), 1.0);
    settle();
    EXPECT_TRUE(stack.activeVisible("e")) << "the row put back is a live clock";

    // Released in its own slot: the unchanged order is still reported. Over empty space nothing
    // is lifted and nothing follows the drag request.
    stack.delegate.calls.clear();
    stack.delegate.orders.clear();
    send(view, QEvent::MouseButtonPress, { 10, 10 });
    send(view, QEvent::MouseMove, { 10, 12 });
    send(view, QEvent::MouseButtonRelease, { 10, 12 });
    ASSERT_TRUE(zvtest::waitUntil([&] { return stack.delegate.calls.contains("dragend"); }));
    EXPECT_EQ(stack.delegate.orders.first(), (QStringList { "a", "b", "c", "e", "d" }));
    stack.delegate.calls.clear();
    send(stack.scroll(), QEvent::MouseButtonPress, { 10, 350 });
    send(stack.scroll(), QEvent::MouseMove, { 10, 340 });
    send(stack.scroll(), QEvent::MouseButtonRelease, { 10, 340 });
    wait(300);
    EXPECT_EQ(stack.delegate.calls, (QStringList { "start", "dragstart" }));
}

// A strip of cards narrower than its area sits centred in it: a lifted card dragged past the
// strip's ends must stay whole, not be cut off at the strip's edge.
TEST_F(StackTest, ALiftedCardLeavesANarrowStripWhole)
{
    Stack stack(true, 3, 60, { 300, 200 });
    ZVClockCombinedContentView* view = stack.view();
    ASSERT_EQ(stack.scroll()->layoutGeometry(), QRectF(60, 0, 180, 200));
    // Display order c, b, a: lift the leading card and drag it 60 points past the strip's start.
    send(view, QEvent::MouseButtonPress, { 10, 10 });
    send(view, QEvent::MouseMove, { 10, 10 });
    ASSERT_EQ(view->draggingIdentifier(), "c");
    ZVClockReOrderShieldView* shield = view->temporarydragandropshield();
    ASSERT_TRUE(shield);
    platform::View* card = view->viewForIdentifier("c");
    const auto inContainer = [&] { return card->layoutGeometry().translated(shield->layoutGeometry().topLeft()); };
    EXPECT_EQ(inContainer(), QRectF(60, 0, 60, 200)) << "lifted where it lay";
    send(view, QEvent::MouseMove, { -50, 10 });
    EXPECT_EQ(inContainer(), QRectF(0, 0, 60, 200)) << "following the pointer";
    EXPECT_TRUE(QRectF(QPointF(0, 0), shield->layoutGeometry().size()).contains(card->layoutGeometry()))
        << "drawn whole inside the shield that holds it";
    EXPECT_EQ(view->unitViewsOrder().first(), "c") << "its slot stays the first";
    send(view, QEvent::MouseButtonRelease, { -50, 10 });
    ASSERT_TRUE(zvtest::waitUntil([&] { return stack.delegate.calls.contains("dragend"); }));
    EXPECT_EQ(stack.frameOf("c"), QRectF(0, 0, 60, 200));
}

TEST_F(StackTest, RightToLeftDragMovesTowardTheTrailingEnd)
{
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    {
        Stack stack(true, 3, 100, { 300, 200 });
        ZVClockCombinedContentView* view = stack.view();
        // Display order c, b, a from the right edge.
        EXPECT_EQ(stack.frameOf("c"), QRectF(200, 0, 100, 200));
        send(view, QEvent::MouseButtonPress, { 250, 10 });
        send(view, QEvent::MouseMove, { 250, 10 });
        ASSERT_EQ(view->draggingIdentifier(), "c");
        send(view, QEvent::MouseMove, { 150, 10 });
        EXPECT_EQ(view->unitViewsOrder(), (QStringList { "b", "c", "a" }));
        send(view, QEvent::MouseButtonRelease, { 150, 10 });
        ASSERT_TRUE(zvtest::waitUntil([&] { return stack.delegate.calls.contains("dragend"); }));
        EXPECT_EQ(stack.delegate.orders.value(0), (QStringList { "a", "c", "b" }));
        EXPECT_EQ(stack.frameOf("c"), QRectF(100, 0, 100, 200));
    }
    {
        // A list wider than its window opens at its leading (right) end.
        platform::View container;
        container.setFrame(QRectF(0, 0, 300, 200));
        ZVWorldClocksUIController ui;
        ui.initCustomControlInContainerIsHorizontalStackingIsMiniMode(&container, true, false);
        QList<ViewIdentifierDico> rows;
        for (const char* id : { "a", "b", "c", "d", "e" })
            rows.append({ new platform::View, id });
        ui.addUnitViewsForWithArray(rows);
        ui.initCompleted();
        EXPECT_EQ(
            ui.scrollView()->contentOffset().x(), 5 * ZVWorldClocksUIController::horizontalRowWidth - 300);
        EXPECT_EQ(ui.scrollView()->contentOffsetToTop().x(), 0);
    }
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(StackTest, AutoScrollNearTheEndsOnlyWhenRowsDoNotFit)
{
    Stack fits(false, 3, 60);
    fits.scroll()->autoScroll({ 10, 198 });
    settle();
    EXPECT_EQ(fits.scroll()->lastTouchArea(), 0);

    Stack stack(false, 6, 60); // 360 points in 200
    ZVClockCombinedScrollView* scroll = stack.scroll();
    EXPECT_FLOAT_EQ(scroll->autoScrollBottomArea(), 195);
    EXPECT_FLOAT_EQ(scroll->bottomTarget(), 160);
    EXPECT_FLOAT_EQ(scroll->estimateTimeToTarget(160), 160.0f / 480);
    scroll->autoScroll({ 10, 197 });
    settle();
    EXPECT_EQ(scroll->lastTouchArea(), 2);
    EXPECT_TRUE(scroll->isAnimRunning());
    scroll->autoScroll({ 10, 100 });
    settle();
    EXPECT_EQ(scroll->lastTouchArea(), 0);
    EXPECT_FALSE(scroll->isAnimRunning());
    scroll->autoScroll({ 10, 196 });
    EXPECT_TRUE(zvtest::waitUntil([&] { return scroll->contentOffset().y() == 160; }));
    scroll->autoScroll({ 10, 2 });
    settle();
    EXPECT_EQ(scroll->lastTouchArea(), 1);
    scroll->cancelAutoScroll();
    EXPECT_EQ(scroll->lastTouchArea(), 0);
}

TEST_F(StackTest, TeardownRemovesShieldAndReportsOnlyWithDelegate)
{
    Stack stack(false);
    send(stack.view(), QEvent::MouseButtonPress, { 10, 10 });
    send(stack.view(), QEvent::MouseMove, { 10, 12 });
    QPointer<ZVClockReOrderShieldView> shield = stack.view()->temporarydragandropshield();
    ASSERT_TRUE(shield);
    stack.view()->removeCustomControl();
    EXPECT_FALSE(shield);
    EXPECT_EQ(stack.delegate.calls.count("removed:a"), 1);
    EXPECT_FALSE(stack.view()->viewBelowScrollViewToCaptureTouchCoordinates());

    // The owner detaches first: a teardown reports nothing.
    Stack detached(false);
    detached.ui.removeCustomControl();
    EXPECT_FALSE(detached.ui.contentView());
    EXPECT_TRUE(detached.delegate.calls.isEmpty());

    // A shield whose list is gone passes a press to nothing.
    ZVClockReOrderShieldView orphan;
    {
        Stack gone(false);
        orphan.setUnderView(gone.view());
    }
    EXPECT_FALSE(orphan.underView());
    click(&orphan, { 5, 5 });
}

TEST_F(StackTest, TextDropAcceptsOnlyText)
{
    Stack stack(false);
    QMimeData text;
    text.setText("no date in here");
    QMimeData image;
    image.setData("image/png", QByteArray("x"));
    QDragEnterEvent withText(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(stack.view(), &withText);
    EXPECT_TRUE(withText.isAccepted());
    QDragEnterEvent withImage(QPoint(5, 5), Qt::CopyAction, &image, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(stack.view(), &withImage);
    EXPECT_FALSE(withImage.isAccepted());
    const double before = QXTimer::sharedTimer().doubleTimeValue();
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(stack.view(), &drop);
    EXPECT_EQ(QXTimer::sharedTimer().doubleTimeValue(), before);
}

TEST_F(StackTest, ListIsHiddenFromAccessibilityUnderTheAddCityPanel)
{
    Stack stack(false);
    auto* menus = QXPreferencesModel::sharedInstance().menusModel();
    ASSERT_TRUE(menus);
    EXPECT_TRUE(stack.view()->isAccessibilityElement());
    EXPECT_EQ(stack.view()->accessibilityLabel(), "World Clocks");
    menus->setIsAddCityPanelVisible(true);
    EXPECT_FALSE(stack.view()->isAccessibilityElement());
    EXPECT_TRUE(stack.view()->accessibilityLabel().isEmpty());
    EXPECT_TRUE(stack.view()->accessibilityRole().isEmpty());
    menus->setIsAddCityPanelVisible(false);
}

class ListTest : public WorldClockListFixture {
public:
    void SetUp() override
    {
        WorldClockListFixture::SetUp();
        container = std::make_unique<platform::View>();
        container->setTranslatesAutoresizingMaskIntoConstraints(true);
        container->setFrame(QRectF(0, 0, 800, 300));
    }
    void TearDown() override
    {
        list.reset();
        container.reset();
        settle();
        WorldClockListFixture::TearDown();
    }
    void start(bool horizontal = true)
    {
        list = std::make_unique<ZVWorldClocksController>();
        list->initCustomControlInContainerIsHorizontalStackingIsMiniMode(container.get(), horizontal, false);
        ASSERT_TRUE(zvtest::waitUntil([&] { return list->isInitCompleted(); }));
        settle();
    }
    std::unique_ptr<platform::View> container;
    std::unique_ptr<ZVWorldClocksController> list;
};

TEST_F(ListTest, TeardownNeverDeletesClocks)
{
    resetModels();
    modelWith({ { "paris", zvtest::cityEntry("Paris", "Europe/Paris") },
                  { "ny", zvtest::cityEntry("New York", "America/New_York") },
                  { "tokyo", zvtest::cityEntry("Tokyo", "Asia/Tokyo") } },
        { "paris", "ny", "tokyo" });
    start();
    ASSERT_EQ(list->contentView()->unitViewsOrder().size(), 3);
    list->removeCustomControl();
    settle();
    EXPECT_EQ(ZVUCPreferences::getDicoOfClocksUnit().size(), 3);
    EXPECT_EQ(ZVWorldClocksModel::sharedInstance().worldClocks().size(), 3);
}

// A long list builds only the rows in view; the others build as they scroll into view, and tell
// screen readers their city before that.
TEST_F(ListTest, RowsOutOfViewBuildWhenTheyScrollIntoView)
{
    resetModels();
    QVariantMap clocks;
    QStringList order;
    for (int i = 0; i < 12; ++i) {
        const QString id = QStringLiteral("c%1").arg(i);
        clocks.insert(id, zvtest::cityEntry(QStringLiteral("City %1").arg(i), "Europe/Paris"));
        order << id;
    }
    modelWith(clocks, order);
    start();
    container->show();
    list->setIsActiveVisible(true);
    settle();
    ZVClockCombinedCommonContentView* content = list->contentView();
    ASSERT_EQ(content->unitViewsOrder().size(), 12);
    const auto row = [&](const QString& id) {
        return qobject_cast<ZVClockUnitViewBase*>(content->viewForIdentifier(id));
    };
    QStringList built, waiting;
    for (const QString& id : order)
        (row(id)->complicationsManager() ? built : waiting) << id;
    // 800 points show five or six of the 154-point rows.
    EXPECT_GE(built.size(), 5);
    EXPECT_LE(built.size(), 7);
    ASSERT_FALSE(waiting.isEmpty());
    for (const QString& id : waiting) {
        EXPECT_TRUE(row(id)->isWaitingToBeShown()) << id.toStdString();
        EXPECT_EQ(row(id)->accessibilityLabelText(), ZVWorldClocksModel::sharedInstance().cityNameFor(id));
    }
    // Scrolled to the far end at once, as a fast wheel does: the rows now in view build, and
    // follow the time, before the list is drawn again.
    auto* clip = list->uiController()->scrollView()->contentView();
    clip->setBoundsOrigin(QPointF(content->layoutGeometry().width() - 800, 0));
    for (const QString& id : waiting)
        if (content->isRowInView(row(id))) {
            EXPECT_TRUE(row(id)->complicationsManager()) << "before a turn: " << id.toStdString();
            EXPECT_TRUE(row(id)->isActiveVisible()) << "before a turn: " << id.toStdString();
        }
    settle();
    // The rows that build make the layout solve again: the list stays pinned to the scroll
    // view's origin rather than moving by the scrolled distance a second time.
    EXPECT_EQ(content->layoutGeometry().x(), 0);
    int nowInView = 0;
    for (const QString& id : waiting)
        if (content->isRowInView(row(id))) {
            ++nowInView;
            EXPECT_TRUE(row(id)->complicationsManager()) << id.toStdString();
            EXPECT_TRUE(row(id)->isActiveVisible()) << id.toStdString();
            // Laid out, not left at zero size until something else moves.
            EXPECT_GT(row(id)->cityContainerView()->frame().width(), 100) << id.toStdString();
        }
    EXPECT_GE(nowInView, 5);
    // The first rows shown, now more than half a view away, gave back what they held; back in
    // view, they build again.
    const QStringList firstShown = content->unitViewsOrder().mid(0, 2);
    for (const QString& id : firstShown) {
        EXPECT_TRUE(row(id)->isWaitingToBeShown()) << id.toStdString();
        EXPECT_FALSE(row(id)->complicationsManager()) << id.toStdString();
    }
    clip->setBoundsOrigin(QPointF(0, 0));
    settle();
    for (const QString& id : firstShown) {
        EXPECT_TRUE(row(id)->complicationsManager()) << id.toStdString();
        EXPECT_GT(row(id)->cityContainerView()->frame().width(), 100) << id.toStdString();
    }
}

// Under the add-city panel the rows leave the focus chain and are not read, until it closes.
TEST_F(ListTest, RowsUnderTheAddCityPanelAreOutOfTheFocusChain)
{
    start();
    container->show();
    settle();
    auto* menus = QXPreferencesModel::sharedInstance().menusModel();
    ASSERT_TRUE(menus);
    ZVClockCombinedCommonContentView* content = list->contentView();
    ASSERT_FALSE(content->unitViewsOrder().isEmpty());
    for (const bool covered : { true, false }) {
        menus->setIsAddCityPanelVisible(covered);
        for (const QString& id : content->unitViewsOrder()) {
            QWidget* row = content->viewForIdentifier(id);
            EXPECT_EQ(row->focusPolicy(), covered ? Qt::NoFocus : Qt::StrongFocus) << id.toStdString();
            EXPECT_EQ(QAccessible::queryAccessibleInterface(row)->state().invisible, covered)
                << id.toStdString();
        }
    }
}

TEST_F(ListTest, UserReorderUpdatesModelThenNoticeThenStore)
{
    start();
    const QStringList before = ZVWorldClocksModel::sharedInstance().worldClocksOrder();
    QStringList next = before;
    std::reverse(next.begin(), next.end());
    QStringList seen;
    QObject receiver;
    platform::NotificationCenter::defaultCenter().addObserver(&receiver,
        QString::fromLatin1(ZVWorldClocksModel::worldClocksDidReOrderNotice),
        [&](const platform::Notification& n) {
            seen << (ZVWorldClocksModel::sharedInstance().worldClocksOrder() == next ? "model"
                                                                                     : "stale-model");
            QStringList stored;
            for (const QVariant& v : ZVUCPreferences::getClocksUnitOrder())
                stored << v.toString();
            seen << (stored == next ? "already-stored" : "not-stored");
            seen << (n.object == list.get() ? "from-list" : "other");
        });
    list->viewOrderDidUpdate(next);
    EXPECT_EQ(seen, (QStringList { "model", "not-stored", "from-list" }));
    QStringList stored;
    for (const QVariant& v : ZVUCPreferences::getClocksUnitOrder())
        stored << v.toString();
    EXPECT_EQ(stored, next);
    // Its own notice does not reorder this list a second time; another list's does.
    settle();
    EXPECT_EQ(list->contentView()->storedOrder(), before);
    list->viewOrderDidUpdateFromVO(next);
    settle();
    EXPECT_EQ(list->contentView()->storedOrder(), next);
}

TEST_F(ListTest, ReloadAddsRowsForRecordsOnlyAndRetriesLater)
{
    start();
    auto& model = ZVWorldClocksModel::sharedInstance();
    QStringList order = model.worldClocksOrder();
    order << "ghost";
    model.updateWorldClocksOrderArrayWith(order);
    list->worldClocksToBeReloaded();
    EXPECT_FALSE(list->currentPresentBundleIdentifiers().contains("ghost"));
    EXPECT_FALSE(list->contentView()->viewForIdentifier("ghost"));
    // The record arrives: the next reload adds the row.
    ZVUCPreferences::updatePreferencesWithNewCity({ { "ghost", zvtest::cityEntry("Lima", "America/Lima") } });
    model.updateWorldClocksModel();
    EXPECT_TRUE(
        zvtest::waitUntil([&] { return list->contentView()->viewForIdentifier("ghost") != nullptr; }));
    EXPECT_EQ(list->contentView()->unitViewsOrder().first(), "ghost");
}

// At rest the list costs nothing between minutes: a tick that keeps the minute of digital faces
// without seconds repaints no view of it, and the next minute repaints the rows.
TEST_F(ListTest, ATickThatKeepsTheMinutePaintsNothingInAListOfDigitalRows)
{
    platform::ScopedFakeClock clock(platform::Date(at(2024, 5, 6, 9, 41, 0)));
    if (auto* appearance = QXPreferencesModel::sharedInstance().worldClockModel())
        appearance->setDigitalAnalogDigital(1);
    start();
    // Shown for real (offscreen), so that paints come from the views' own update requests.
    container->setAttribute(Qt::WA_DontShowOnScreen, false);
    container->show();
    list->setIsActiveVisible(true);
    QXTimer& timer = QXTimer::sharedTimer();
    timer.setIsWindowDateActive(true);
    timer.forceUpdateTimers();
    settle();
    const auto paints = [&] {
        quint64 total = container->paintGeneration();
        for (const platform::View* view : container->findChildren<platform::View*>())
            total += view->paintGeneration();
        return total;
    };
    const quint64 before = paints();
    for (int second = 1; second < 4; ++second) {
        clock.clock.set(platform::Date(at(2024, 5, 6, 9, 41, second)));
        timer.forceUpdateTimers();
        settle();
    }
    EXPECT_EQ(paints(), before);
    clock.clock.set(platform::Date(at(2024, 5, 6, 9, 42, 0)));
    timer.forceUpdateTimers();
    EXPECT_TRUE(zvtest::waitUntil([&] { return paints() > before; }));
    timer.setIsWindowDateActive(false);
}

TEST_F(ListTest, DeleteRemovesTheClock)
{
    start();
    const int count = ZVUCPreferences::getDicoOfClocksUnit().size();
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(ZVNotices::worldClocksToBeRemoved),
        nullptr, { { ZVWorldClocksController::objectKey, "paris" } });
    EXPECT_TRUE(
        zvtest::waitUntil([&] { return ZVUCPreferences::getDicoOfClocksUnit().size() == count - 1; }));
    EXPECT_FALSE(ZVUCPreferences::getDicoOfClocksUnit().contains("paris"));
}

TEST_F(ListTest, VoiceOverMoveMessages)
{
    resetModels();
    modelWith({ { "paris", zvtest::cityEntry("Paris", "Europe/Paris") },
                  { "ny", zvtest::cityEntry("New York", "America/New_York") },
                  { "tokyo", zvtest::cityEntry("Tokyo", "Asia/Tokyo") } },
        { "paris", "ny", "tokyo" });
    start();
    // Stored order paris, ny, tokyo: tokyo is the first row, paris the last.
    list->setAccessibilityFocusedIdentifier("tokyo");
    list->accessibilityMoveClockBefore();
    list->setAccessibilityFocusedIdentifier("paris");
    list->accessibilityMoveClockAfter();
    list->setAccessibilityFocusedIdentifier("ny");
    list->accessibilityMoveClockBefore();
    settle();
    EXPECT_EQ(announcements,
        (QStringList { "Tokyo is now at first position", "Paris is now at last position",
            "New York is now at first position" }));
    announcements.clear();
    list->setAccessibilityFocusedIdentifier("ny");
    list->accessibilityMoveClockAfter();
    settle();
    EXPECT_EQ(announcements, (QStringList { "New York moved after Tokyo" }));

    list.reset();
    resetModels();
    modelWith({ { "paris", zvtest::cityEntry("Paris", "Europe/Paris") } }, { "paris" });
    start();
    announcements.clear();
    list->setAccessibilityFocusedIdentifier("paris");
    list->accessibilityMoveClockBefore();
    list->accessibilityMoveClockAfter();
    settle();
    EXPECT_EQ(
        announcements, (QStringList { "Paris is now at first position", "Paris is now at last position" }));
}

TEST_F(StackTest, MiniGridPlacesCellsAndSizesTheList)
{
    struct Grid {
        explicit Grid(double width)
        {
            container.setFrame(QRectF(0, 0, width, 400));
            ui.initCustomControlInContainerIsHorizontalStackingIsMiniMode(&container, false, true);
            ui.setDelegate(&delegate);
            ui.initCompleted();
            for (int i = 0; i < 7; ++i)
                ui.addUnitViewWithBundleIdentifier({ new platform::View, QString::number(i) });
            container.layoutSubtreeIfNeeded();
        }
        ZVClockCombinedMiniModeContentView* view() const
        {
            return qobject_cast<ZVClockCombinedMiniModeContentView*>(ui.contentView());
        }
        platform::View container;
        RecordingDelegate delegate;
        ZVWorldClocksUIController ui;
    };
    const struct {
        double width;
        QList<double> lefts;
    } cases[] = { { 300, { 4, 98, 192 } }, { 400, { 4, 100, 196, 292 } }, { 80, { 4 } } };
    for (const auto& c : cases) {
        Grid grid(c.width);
        ASSERT_TRUE(grid.view());
        for (int i = 0; i < c.lefts.size(); ++i)
            EXPECT_EQ(
                grid.view()->viewForIdentifier(grid.view()->unitViewsOrder().at(i))->layoutGeometry().left(),
                c.lefts.at(i))
                << c.width;
        EXPECT_EQ(grid.ui.numberOfViewsPerRow(), c.lefts.size());
    }
    Grid grid(300);
    grid.ui.setMaxVisibleViews(6);
    EXPECT_EQ(grid.ui.dynamicHeightViewConstraint()->constant(), 196);
    grid.ui.setMaxVisibleViews(9);
    EXPECT_EQ(grid.ui.dynamicHeightViewConstraint()->constant(), 294);
    grid.ui.setIsOnlyFirstRowVisible(true);
    EXPECT_TRUE(
        grid.view()->viewForIdentifier(grid.view()->unitViewsOrder().at(2))->isVisibleTo(grid.view()));
    EXPECT_FALSE(
        grid.view()->viewForIdentifier(grid.view()->unitViewsOrder().at(3))->isVisibleTo(grid.view()));
    grid.ui.setIsOnlyFirstRowVisible(false);
    EXPECT_TRUE(
        grid.view()->viewForIdentifier(grid.view()->unitViewsOrder().at(3))->isVisibleTo(grid.view()));
    // Orders from outside and sideways swipes change nothing in the grid.
    const QStringList before = grid.view()->unitViewsOrder();
    grid.ui.reorderUnitViewsWithExternalNewOrder(QStringList(before.crbegin(), before.crend()));
    EXPECT_EQ(grid.view()->unitViewsOrder(), before);
    wheel(grid.ui.scrollView(), QPoint(30, 0), Qt::NoScrollPhase);
    EXPECT_TRUE(grid.delegate.swipes.isEmpty());
}

TEST_F(ListTest, SwipesMovePlannedTimeInTheStackedListOnly)
{
    auto& timer = QXTimer::sharedTimer();
    start(false);
    timer.resetDoubleTimeValue();
    list->viewSwipeWithIncrementOf(3.75f);
    EXPECT_DOUBLE_EQ(timer.doubleTimeValue(), 3.75);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    list->viewSwipeWithIncrementOf(1.0f);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_DOUBLE_EQ(timer.doubleTimeValue(), 2.75);
    // A double click on empty list space returns to the live time.
    ZVClockCombinedCommonContentView* content = list->contentView();
    ASSERT_TRUE(content);
    container->setFrame(QRectF(0, 0, 300, 5 * ZVWorldClocksUIController::verticalRowHeight + 100));
    container->layoutSubtreeIfNeeded();
    QWidget* scroll = content->enClosingScrollView();
    const QPointF empty(10, 5 * ZVWorldClocksUIController::verticalRowHeight + 50);
    click(scroll, empty);
    secondClick(scroll, empty);
    EXPECT_EQ(timer.doubleTimeValue(), 0);

    list.reset();
    start(true);
    list->viewSwipeWithIncrementOf(3.75f);
    EXPECT_EQ(timer.doubleTimeValue(), 0);
}

TEST_F(ListTest, SettingsByCityMatchNameOrAliasRegardlessOfCase)
{
    resetModels();
    modelWith(
        { { "paris", zvtest::cityEntry("Paris", "Europe/Paris") },
            { "ny", zvtest::cityEntry("New York", "America/New_York", { { "CityAlias", "Office" } }) } },
        { "paris", "ny" });
    start();
    EXPECT_EQ(list->identifierForCity("PARIS"), "paris");
    EXPECT_EQ(list->identifierForCity("office"), "ny");
    EXPECT_TRUE(list->identifierForCity("Lima").isEmpty());
    QStringList opened;
    QObject::connect(list.get(), &ZVWorldClocksController::popUpRequested,
        [&](const QString& id, platform::View* view, int tab) {
            opened << QStringLiteral("%1:%2:%3").arg(id).arg(view != nullptr).arg(tab);
        });
    auto& center = platform::NotificationCenter::defaultCenter();
    const QString notice = QString::fromLatin1(ZVNotices::showPreferencesWorldClockWithCity);
    center.post(notice, nullptr, { { "city", "new york" }, { "tab", 2 } });
    center.post(notice, nullptr, { { "city", "Lima" } });
    EXPECT_EQ(opened, (QStringList { "ny:1:2" }));
}

// A clock's settings asked for by its city point at its row: a row scrolled out of a short list
// comes into view first.
TEST_F(ListTest, SettingsByCityBringTheRowIntoView)
{
    resetModels();
    QStringList order;
    QVariantMap clocks;
    for (const char* city : { "Paris", "Lima", "Oslo", "Quito", "Tokyo" }) {
        const QString id = QString::fromLatin1(city).toLower();
        clocks.insert(id, zvtest::cityEntry(city, "Europe/Paris"));
        order << id;
    }
    modelWith(clocks, order);
    start(false);
    list->setMaxVisibleViews(2);
    container->layoutSubtreeIfNeeded();
    settle();
    ZVClockCombinedCommonContentView* content = list->contentView();
    ASSERT_TRUE(content);
    QXScrollView* scroll = content->enClosingScrollView();
    ASSERT_TRUE(scroll);
    // The order is kept bottom row first: Paris is the last row.
    platform::View* last = content->viewForIdentifier(QStringLiteral("paris"));
    ASSERT_TRUE(last);
    ASSERT_FALSE(scroll->visibleFrame().contains(last->frame()));
    bool shown = false;
    QObject::connect(list.get(), &ZVWorldClocksController::popUpRequested,
        [&](const QString&, platform::View* view, int) { shown = view && scroll->visibleFrame().contains(view->frame()); });
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(ZVNotices::showPreferencesWorldClockWithCity), nullptr, { { "city", "Paris" } });
    EXPECT_TRUE(shown);
}
