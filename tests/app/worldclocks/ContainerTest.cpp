/*
 * Checks when the large and compact world-clock containers count as ready, how the compact one
 * limits and animates its height, and how the strip at its top reacts to window notices and double
 * clicks. A container case builds the view, calls initCustomControl, polls while the event loop
 * builds the list, and ends with removeCustomControl. Polling is needed because the list and the
 * resize animations finish on later turns of the loop. Clocks, menu flags and the double-click
 * setting live in shared preferences, so changes made there are visible to the views without being
 * passed to them.
 */
#include "app/core/support/ZVNotices.h"
#include "tests/app/worldclocks/WorldClockListFixture.h"

#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/interfacekit/text/QXLayoutContraintsForTextAttribute.h"
#include "app/worldclocks/QXViewCompactContainerTop.h"
#include "app/worldclocks/QXWorldClocksCompactContainerView.h"
#include "app/worldclocks/QXWorldClocksLargeContainerView.h"
#include "platform/core/NotificationCenter.h"

namespace {

// Counts the layout requests a container sends its delegate. The type is local to this file, so
// the container can reach the method only by name through the meta-object, which is why it is
// Q_INVOKABLE.
class Responsive : public QObject {
    Q_OBJECT
public:
    int updates = 0;
    Q_INVOKABLE void updateResponsiveLargeDesign() { ++updates; }
};

} // namespace

using ContainerTest = WorldClockListFixture;

TEST_F(ContainerTest, EmptyModelIsReadyAtOnceAndAsksForOneLayout)
{
    ZVUCPreferences::saveDicoOfClocksUnit({});
    ZVUCPreferences::saveClocksUnitOrder({});
    // The model is refreshed only after both the clocks and their order are emptied, so the
    // container starts from zero clocks.
    ZVWorldClocksModel::sharedInstance().updateWorldClocksModel();
    QXWorldClocksLargeContainerView container;
    Responsive responsive;
    container.setDelegateResponsiveController(&responsive);
    container.initCustomControl();
    container.initCustomControl(); // a second call makes no second list
    container.setIsActiveVisible(true);
    // The container stays transparent until its list is ready; the same value is 1 once the wait
    // below has ended.
    EXPECT_EQ(container.qxAlphaValue(), 0);
    ASSERT_TRUE(zvtest::waitUntil([&] { return container.isInitCompleted(); }));
    EXPECT_EQ(container.worldClockController()->numberOfItems(), 0);
    // Exactly one request, although initCustomControl ran twice.
    EXPECT_EQ(responsive.updates, 1);
    EXPECT_EQ(container.qxAlphaValue(), 1);
    container.removeCustomControl();
    EXPECT_FALSE(container.delegateResponsiveController());
}

TEST_F(ContainerTest, WithClocksReadyOnlyOnceItHasHeight)
{
    QXWorldClocksLargeContainerView container;
    container.setTranslatesAutoresizingMaskIntoConstraints(true);
    // Full width but no height: the list inside can finish while the container must not report
    // itself ready.
    container.setFrame(QRectF(0, 0, 800, 0));
    container.initCustomControl();
    // Waits on the inner controller, because the container's own flag cannot turn true at height
    // 0.
    ASSERT_TRUE(zvtest::waitUntil([&] { return container.worldClockController()->isInitCompleted(); }));
    EXPECT_FALSE(container.isInitCompleted());
    container.setFrame(QRectF(0, 0, 800, 200));
    // No wait here: the frame change itself completes the initialisation.
    EXPECT_TRUE(container.isInitCompleted());
    // Counted before teardown and again after the pending events have run, to show that removing
    // the view deletes no stored clock.
    const int clocks = ZVUCPreferences::getDicoOfClocksUnit().size();
    container.removeCustomControl();
    settle();
    EXPECT_EQ(ZVUCPreferences::getDicoOfClocksUnit().size(), clocks);
}

// The list is usually built while its container is already on screen (the window shows first, the
// rows arrive on later turns); every row and its card must end up shown inside the container.
TEST_F(ContainerTest, ListBuiltInAShownContainerShowsEveryRow)
{
    struct Case {
        bool compact;
        // For the compact case five cards take 5 * 182 = 910 points, which fits in the height of
        // 920.
        QSizeF size;
    };
    // Tall enough for five stacked 182-point cards, so every row lies inside.
    for (const Case& c : { Case { false, { 800, 200 } }, Case { true, { 314, 920 } } }) {
        SCOPED_TRACE(c.compact ? "compact" : "large");
        std::unique_ptr<QXWorldClocksLargeContainerView> container(
            c.compact ? new QXWorldClocksCompactContainerView : new QXWorldClocksLargeContainerView);
        container->setTranslatesAutoresizingMaskIntoConstraints(true);
        container->setFrame(QRectF(QPointF(0, 0), c.size));
        container->show();
        container->initCustomControl();
        container->setIsActiveVisible(true);
        ASSERT_TRUE(zvtest::waitUntil([&] { return container->isInitCompleted(); }));
        settle();
        ZVClockCombinedCommonContentView* content = container->worldClockController()->contentView();
        ASSERT_TRUE(content);
        EXPECT_TRUE(content->isVisible());
        EXPECT_EQ(content->enClosingScrollView()->superview(), container.get());
        const auto rows = content->unitViews();
        ASSERT_EQ(rows.size(), 5);
        const QRect inside = container->rect();
        for (const auto& row : rows) {
            ASSERT_TRUE(row);
            EXPECT_TRUE(row->isVisible());
            // Mapped into the container's coordinates, so the check also covers offsets added by
            // the scroll view and content view in between.
            const QRect r(row->mapTo(container.get(), QPoint(0, 0)), row->size());
            EXPECT_FALSE(r.isEmpty());
            EXPECT_TRUE(inside.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            // The compact list holds regular rows, the large one side-by-side cards.
            auto* unit = qobject_cast<ZVClockUnitViewBase*>(row.data());
            ASSERT_TRUE(unit);
            EXPECT_EQ(qobject_cast<ZVClockUnitViewHorizontal*>(unit) != nullptr, !c.compact);
            ASSERT_TRUE(unit->cityContainerView());
            EXPECT_TRUE(unit->cityContainerView()->isVisible());
            EXPECT_FALSE(unit->cityContainerView()->geometry().isEmpty());
        }
        EXPECT_EQ(container->qxAlphaValue(), 1);
        // Teardown and its pending events finish before the unique_ptr deletes the container at
        // the end of this pass.
        container->removeCustomControl();
        settle();
    }
}

TEST_F(ContainerTest, CompactRowLimitFollowsTheDisplayMode)
{
    const struct {
        qint64 mode;
        qint64 rows;
    } cases[] = { { 0, 1000 }, { 1, 4 }, { 5, 12 }, { 6, 1 }, { 7, 1 }, { -1, 1 } };
    QXWorldClocksCompactContainerView container;
    for (const auto& c : cases) {
        container.setWorldClocksMaxDisplayMode(c.mode);
        // The mode reads back as it was set, even -1; only the row limit derived from it falls
        // back to 1.
        EXPECT_EQ(container.worldClocksMaxDisplayMode(), c.mode);
        EXPECT_EQ(container.maxVisibleViews(), c.rows) << c.mode;
    }
}

// A compact container placed by constraints in a window, so its own height constraints count.
struct PlacedCompact {
    PlacedCompact()
    {
        window.setFrame(QRectF(0, 0, 320, 900));
        auto* compact = new QXWorldClocksCompactContainerView;
        window.addSubview(compact);
        // Top, leading and trailing edges are pinned and the bottom is left free. A bottom
        // constraint would tie the height to the window's 900 points and compete with the
        // container's own height constraints.
        QXViewLight::addEdgeConstraintSuperviewSubview(platform::LayoutAttribute::Top, &window, compact);
        QXViewLight::addEdgeConstraintSuperviewSubview(platform::LayoutAttribute::Leading, &window, compact);
        QXViewLight::addEdgeConstraintSuperviewSubview(platform::LayoutAttribute::Trailing, &window, compact);
        container = compact;
        // Set before the list is built, so the first height the container works out is already the
        // one for two rows.
        container->setMaxVisibleViews(2);
        container->initCustomControl();
    }
    platform::View window;
    QPointer<QXWorldClocksCompactContainerView> container;
};

TEST_F(ContainerTest, CompactHeightAnimatesToTheWantedHeightAndFoldsForTheAddCityPanel)
{
    PlacedCompact placed;
    auto* container = placed.container.data();
    ASSERT_TRUE(zvtest::waitUntil([&] { return container->worldClockController()->isInitCompleted(); }));
    // Two stacked rows of the list (three city-name lines each) are wanted, reached through one
    // resize animation.
    const double wanted = 2 * 3
        * QXLayoutContraintsForTextAttribute::sharedInstance()
              .heightConstraintForComplicationCityNameAttributes();
    // The reference constant holds the target as soon as the animation starts, not the height
    // reached so far. With a city-name height of 20 it would be 2 * 3 * 20 = 120.
    EXPECT_EQ(container->dynamicHeightViewReferenceConstant(), wanted);
    EXPECT_TRUE(container->isResizeOnGoing());
    ASSERT_TRUE(zvtest::waitUntil([&] { return !container->isResizeOnGoing(); }));
    placed.window.layoutSubtreeIfNeeded();
    // Within a rounding error: the last animation step lands on the wanted constant, and the
    // solver adds its own error.
    EXPECT_NEAR(container->layoutGeometry().height(), wanted, 1e-6);
    const int before = container->resizeAnimationsStarted();
    // Three height changes during one running animation cause exactly one more after it.
    container->resizeMainThreadView();
    // The call before this one starts an animation; this one and the next two arrive while it runs
    // and are merged into a single follow-up, giving before + 2 rather than before + 4.
    container->resizeMainThreadView();
    container->resizeMainThreadView();
    container->resizeMainThreadView();
    ASSERT_TRUE(zvtest::waitUntil([&] { return !container->isResizeOnGoing(); }));
    // Leaves time for a surplus animation to start, which would push the count past before + 2.
    wait(350);
    EXPECT_EQ(container->resizeAnimationsStarted(), before + 2);
    EXPECT_FALSE(container->worldClocksCompactContainerViewHeightConstraintDynamic()->isActive());

    // The add-city panel folds the list to 0 in 0.25 s.
    auto* menus = QXPreferencesModel::sharedInstance().menusModel();
    ASSERT_TRUE(menus);
    menus->setIsAddCityPanelVisible(true);
    // The call carries no state, so the menu flag has to be changed before it, here and when
    // unfolding.
    container->addCityPanelChanging();
    // The fixed height constraint takes over at once, while its constant reaches 0 only over time,
    // hence the wait that follows.
    EXPECT_TRUE(container->worldClocksCompactContainerViewHeightConstraint()->isActive());
    EXPECT_TRUE(zvtest::waitUntil(
        [&] { return container->worldClocksCompactContainerViewHeightConstraint()->constant() == 0; }));
    menus->setIsAddCityPanelVisible(false);
    container->addCityPanelChanging();
    // Unfolding releases the fixed constraint at once and starts a new resize; the container is
    // then removed with that resize still running.
    EXPECT_FALSE(container->worldClocksCompactContainerViewHeightConstraint()->isActive());
    EXPECT_TRUE(container->isResizeOnGoing());
    container->removeCustomControl();
}

TEST_F(ContainerTest, TopStripMovesAwayAndDoubleClickFollowsTheSetting)
{
    platform::View window;
    window.setFrame(QRectF(0, 0, 300, 400));
    auto* strip = new QXViewCompactContainerTop;
    window.addSubview(strip);
    auto* top
        = QXViewLight::addEdgeConstraintSuperviewSubview(platform::LayoutAttribute::Top, &window, strip);
    // The strip moves by changing this constraint's constant, so the test reads its position from
    // the same object.
    strip->setTopConstraint(top);
    strip->awakeFromNib();
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(QString::fromLatin1(ZVNotices::windowWillGoMenuBarMode));
    EXPECT_TRUE(zvtest::waitUntil([&] { return top->constant() == -16; }));
    center.post(QString::fromLatin1(ZVNotices::windowWillExitMenuBarMode));
    EXPECT_TRUE(zvtest::waitUntil([&] { return top->constant() == 0; }));
    center.post(QString::fromLatin1(QXViewCompactContainerTop::windowWillEnterFullScreenNotice));
    // Checked straight after the post, unlike the menu bar notices above: full screen must move
    // and hide the strip synchronously.
    EXPECT_EQ(top->constant(), -16);
    EXPECT_TRUE(strip->isHidden());
    center.post(QString::fromLatin1(QXViewCompactContainerTop::windowWillExitFullScreenNotice));
    EXPECT_EQ(top->constant(), 0);
    EXPECT_FALSE(strip->isHidden());

    window.show();
    // Sends the double-click press and its release straight to the strip. sendEvent returns after
    // delivery, so the window state can be checked on the next line.
    auto doubleClick = [&] {
        const QPointF p(5, 5);
        QMouseEvent twice(QEvent::MouseButtonDblClick, p, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &twice);
        QMouseEvent up(QEvent::MouseButtonRelease, p, p, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &up);
    };
    const QString key = QString::fromLatin1(QXViewCompactContainerTop::actionOnDoubleClickKey);
    // Read before this test stores a value under the key, so it shows the default.
    EXPECT_EQ(QXViewCompactContainerTop::actionOnDoubleClick(), "Maximize");
    QXPreferencesDB::sharedInstance().updateStringForkey("None", key);
    doubleClick();
    // With None stored, a fall back to the default would show up here as a maximized window.
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(window.isMaximized());
    QXPreferencesDB::sharedInstance().updateStringForkey("Minimize", key);
    doubleClick();
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
    // Replaces Minimize in the shared preferences so that it does not carry over into a later
    // case.
    QXPreferencesDB::sharedInstance().updateStringForkey(QString(), key);
}

#include "ContainerTest.moc"
