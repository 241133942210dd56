#include "tests/app/worldclocks/WorldClockListFixture.h"

#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/timesource/QXTimer.h"

#include <QGuiApplication>
#include <QMouseEvent>

namespace {

// A content view of fixed size holding plain rows a, b, c ... added one by one.
struct Stack {
    explicit Stack(bool horizontal, int rows = 3, double length = 60)
    {
        view.setIsStackingHorizontal(horizontal);
        view.setTranslatesAutoresizingMaskIntoConstraints(true);
        view.setFrame(QRectF(0, 0, 300, 200));
        view.setRowLength(length);
        view.setIsActiveVisible(true);
        view.setDelegate(&delegate);
        for (int i = 0; i < rows; ++i) {
            const QString id(QChar('a' + i));
            view.addViewForBundleIdentifierIsAnimated(new platform::View, id, false);
        }
    }
    RecordingDelegate delegate;
    ZVClockCombinedContentView view;
};

void press(platform::View& view, QPointF p, Qt::MouseButton button = Qt::LeftButton,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent down(QEvent::MouseButtonPress, p, p, button, button, modifiers);
    QCoreApplication::sendEvent(&view, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, p, p, button, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(&view, &up);
}

} // namespace

using StackTest = WorldClockListFixture;

TEST_F(StackTest, RowsAreShownInReverseOfTheStoredOrder)
{
    Stack stack(false);
    // Each row added alone goes on top.
    EXPECT_EQ(stack.view.unitViewsOrder(), (QStringList { "c", "b", "a" }));
    stack.view.reorderUnitViewsWithExternalNewOrder({ "c", "b", "a" });
    EXPECT_EQ(stack.view.unitViewsOrder(), (QStringList { "a", "b", "c" }));
    // Adjacent rows touch.
    EXPECT_EQ(stack.view.viewForIdentifier("a")->frame(), QRectF(0, 0, 300, 60));
    EXPECT_EQ(stack.view.viewForIdentifier("b")->frame(), QRectF(0, 60, 300, 60));
    EXPECT_EQ(stack.view.storedOrder(), (QStringList { "c", "b", "a" }));
}

TEST_F(StackTest, BatchAddRemoveAndOrder)
{
    Stack stack(false, 0);
    QList<ViewIdentifierDico> additions;
    for (const char* id : { "a", "b", "c" })
        additions.append({ new platform::View, id });
    stack.view.modifyViewsWithAddAndRemoveWithOrderIsAnimated(additions, {}, { "c", "b", "a" }, false);
    EXPECT_EQ(stack.view.unitViewsOrder(), (QStringList { "a", "b", "c" }));
    // Not animated: the named row goes at once and is reported.
    stack.view.modifyViewsWithAddAndRemoveWithOrderIsAnimated({}, { "b" }, { "c", "a" }, false);
    EXPECT_EQ(stack.view.unitViewsOrder(), (QStringList { "a", "c" }));
    EXPECT_EQ(stack.delegate.calls, (QStringList { "removed:b" }));
    // Animated removal: the row stays while it slides out, then goes.
    stack.view.removeViewForIdentifierIsAnimated("a", true);
    EXPECT_TRUE(stack.view.unitViewsOrder().contains("a"));
    EXPECT_TRUE(zvtest::waitUntil([&] { return !stack.view.unitViewsOrder().contains("a"); }));
    EXPECT_EQ(stack.delegate.calls.last(), "removed:a");
    // A batch with removals on an empty stack does nothing.
    Stack empty(false, 0);
    empty.view.modifyViewsWithAddAndRemoveWithOrderIsAnimated({}, { "x" }, {}, false);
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
        seven.view.setMaxVisibleViews(c.max);
        EXPECT_EQ(seven.view.wantedHeight(), c.height) << c.max;
    }
    Stack three(false, 3, 60);
    three.view.setMaxVisibleViews(5);
    EXPECT_EQ(three.view.wantedHeight(), 180);
    Stack horizontal(true, 3, 60);
    horizontal.view.setMaxVisibleViews(5);
    EXPECT_EQ(horizontal.view.wantedHeight(), 0);
}

TEST_F(StackTest, ScrollingUpdatesRowVisibility)
{
    Stack stack(false, 6, 60);
    auto visible
        = [&](const char* id) { return stack.view.viewForIdentifier(id)->property("isActiveVisible"); };
    // Plain rows carry the flag as a dynamic property; the stack only sets it.
    EXPECT_TRUE(visible("f").toBool());
    EXPECT_FALSE(visible("a").toBool());
    stack.view.setScrollOffset(1000);
    EXPECT_EQ(stack.view.scrollOffset(), 160);
    EXPECT_FALSE(visible("f").toBool());
    EXPECT_TRUE(visible("a").toBool());
}

TEST_F(StackTest, SwipeIncrements)
{
    const struct {
        double delta;
        float increment;
    } cases[] = { { 30, 3.75f }, { -30, -3.75f }, { 8, 1.0f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ZVClockCombinedContentView::swipeIncrementForDelta(c.delta), c.increment) << c.delta;

    Stack stack(false);
    // A phase-less wheel event (X11 touchpad) sideways reaches the delegate as a swipe step.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(30, 0), QPoint(0, 0), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&stack.view, &wheel);
    ASSERT_EQ(stack.delegate.swipes.size(), 1);
    EXPECT_FLOAT_EQ(stack.delegate.swipes.first(), 3.75f);
}

TEST_F(StackTest, ClickStateMachine)
{
    Stack stack(false);
    // Rows: c at 0..60, b at 60..120, a at 120..180; empty space below.
    press(stack.view, { 10, 10 });
    EXPECT_EQ(stack.delegate.calls, (QStringList { "start" }));
    wait(ZVClockCombinedContentView::doubleClickInterval + 80);
    EXPECT_EQ(stack.delegate.calls, (QStringList { "start", "primary:c" }));

    stack.delegate.calls.clear();
    press(stack.view, { 10, 70 });
    press(stack.view, { 10, 70 });
    wait(ZVClockCombinedContentView::doubleClickInterval + 80);
    EXPECT_EQ(stack.delegate.calls, (QStringList { "start", "start", "double:b" }));

    stack.delegate.calls.clear();
    press(stack.view, { 10, 130 }, Qt::RightButton);
    press(stack.view, { 10, 130 }, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(stack.delegate.calls, (QStringList { "start", "secondary:a", "start", "double:a" }));

    // A double click on empty space returns to the live time.
    stack.delegate.calls.clear();
    press(stack.view, { 10, 190 });
    press(stack.view, { 10, 190 });
    EXPECT_EQ(stack.delegate.calls, (QStringList { "start", "start", "doubletap" }));
}

TEST_F(StackTest, DragReordersAndReportsOnce)
{
    for (const bool rtl : { false, true }) {
        QGuiApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        Stack stack(true, 3, 100);
        // Display order c, b, a; in a right-to-left list the first row sits at the right edge.
        const double firstX = rtl ? 250 : 50;
        const double lastX = rtl ? 50 : 250;
        stack.view.beginDragAt({ firstX, 10 });
        ASSERT_EQ(stack.view.draggedIdentifier(), "c");
        ASSERT_TRUE(stack.view.dragShield());
        stack.view.dragTo({ lastX, 10 });
        stack.view.endDrag();
        // A second drag that ends before the first settled: both settle once.
        stack.view.beginDragAt({ lastX, 10 });
        stack.view.dragTo({ lastX, 10 });
        stack.view.endDrag();
        wait(ZVClockCombinedContentView::settleDuration * 1000 + 150);
        EXPECT_EQ(stack.view.unitViewsOrder(), (QStringList { "b", "a", "c" })) << rtl;
        EXPECT_EQ(stack.delegate.calls.count("dragend"), 1) << rtl;
        ASSERT_EQ(stack.delegate.orders.size(), 1);
        EXPECT_EQ(stack.delegate.orders.first(), (QStringList { "c", "a", "b" })) << rtl;
        EXPECT_FALSE(stack.view.dragShield());
    }
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(StackTest, TeardownRemovesShieldAndReportsOnlyWithDelegate)
{
    Stack stack(false);
    stack.view.beginDragAt({ 10, 10 });
    QPointer<platform::View> shield = stack.view.dragShield();
    ASSERT_TRUE(shield);
    stack.view.removeCustomControl();
    EXPECT_FALSE(shield);
    EXPECT_EQ(stack.delegate.calls.count("removed:a"), 1);

    Stack detached(false);
    detached.view.setDelegate(nullptr);
    detached.view.removeCustomControl();
    EXPECT_TRUE(detached.view.unitViewsOrder().isEmpty());
    EXPECT_TRUE(detached.delegate.calls.isEmpty());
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

TEST_F(ListTest, DeleteRemovesTheClock)
{
    start();
    const int count = ZVUCPreferences::getDicoOfClocksUnit().size();
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(ZVWorldClocksModel::worldClocksToBeRemovedNotice), nullptr,
        { { ZVWorldClocksController::objectKey, "paris" } });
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
    const struct {
        double width;
        QList<double> lefts;
    } cases[] = { { 300, { 4, 98, 192 } }, { 400, { 4, 100, 196, 292 } }, { 80, { 4 } } };
    for (const auto& c : cases) {
        ZVClockCombinedMiniModeContentView grid;
        grid.setTranslatesAutoresizingMaskIntoConstraints(true);
        grid.setFrame(QRectF(0, 0, c.width, 400));
        for (int i = 0; i < 7; ++i)
            grid.addViewForBundleIdentifierIsAnimated(new platform::View, QString::number(i), false);
        for (int i = 0; i < c.lefts.size(); ++i)
            EXPECT_EQ(grid.viewForIdentifier(grid.unitViewsOrder().at(i))->frame().left(), c.lefts.at(i))
                << c.width;
        EXPECT_EQ(grid.numberOfViewsPerRow(), c.lefts.size());
    }
    ZVClockCombinedMiniModeContentView grid;
    grid.setTranslatesAutoresizingMaskIntoConstraints(true);
    grid.setFrame(QRectF(0, 0, 300, 400));
    for (int i = 0; i < 7; ++i)
        grid.addViewForBundleIdentifierIsAnimated(new platform::View, QString::number(i), false);
    grid.setMaxVisibleViews(6);
    EXPECT_EQ(grid.wantedHeight(), 196);
    grid.setMaxVisibleViews(9);
    EXPECT_EQ(grid.wantedHeight(), 294);
    grid.setIsOnlyFirstRowVisible(true);
    EXPECT_TRUE(grid.viewForIdentifier(grid.unitViewsOrder().at(2))->isVisibleTo(&grid));
    EXPECT_FALSE(grid.viewForIdentifier(grid.unitViewsOrder().at(3))->isVisibleTo(&grid));
}
