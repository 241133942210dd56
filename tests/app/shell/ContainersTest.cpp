/*
 * Checks when ZVContainersController builds, keeps and releases the containers of its two layouts,
 * together with the width rule that picks a layout and one rule of the menu model. The controller
 * gets its delays from a clock moved by hand, so a release five seconds away is reached without
 * waiting. A recording container, registered through setFactory, shows what the controller asks of
 * the containers it makes. Menu state lives in the shared preferences, which are reset before the
 * tests that use it.
 */
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/shell/window/ZVContainersController.h"
#include "app/shell/window/ZVResponsiveView.h"

#include <QCoreApplication>
#include <QPointer>
#include <cmath>
#include <gtest/gtest.h>

using Kind = ZVMainWindowContainer::Kind;

namespace {

// A clock the test moves by hand: scheduled tasks run when their time is reached.
struct FakeClock {
    // The due time is absolute on this clock: a delay of 5000 asked for at 2000 is stored as 7000.
    struct Task {
        int due;
        std::function<void()> run;
    };
    int now = 0;
    std::vector<Task> tasks;
    ZVContainersController::Scheduler scheduler()
    {
        // The returned function points back to this clock, so the clock must not be moved or
        // copied away while the scheduler is in use.
        return [this](int ms, std::function<void()> task) { tasks.push_back({ now + ms, std::move(task) }); };
    }
    void advance(int ms)
    {
        now += ms;
        // Due tasks are taken out of the list before any of them runs. A task may schedule
        // another, and that push_back would invalidate the iterator of a loop still walking the
        // list. Anything scheduled by a task waits for the next advance, even with no delay.
        std::vector<Task> due;
        for (auto it = tasks.begin(); it != tasks.end();) {
            // A task due exactly now runs, which lets the tests step to the last millisecond
            // before a release and then onto it.
            if (it->due <= now) {
                due.push_back(std::move(*it));
                it = tasks.erase(it);
            } else {
                ++it;
            }
        }
        // They run in the order they were scheduled, not by due time.
        for (auto& t : due)
            t.run();
    }
};

// A feature's container that records what the window asked of it.
class RecordingContainer : public ZVMainWindowContainer {
public:
    using ZVMainWindowContainer::ZVMainWindowContainer;
    void initCustomControl() override
    {
        ++inits;
        // The base class still has to do its part, since the test expects isInitCompleted()
        // afterwards.
        ZVMainWindowContainer::initCustomControl();
    }
    void updateVisibilityState() override { ++updates; }
    int inits = 0;
    int updates = 0;
};

class Containers : public ::testing::Test {
protected:
    void SetUp() override
    {
        QXPreferencesModel::resetSharedInstanceForTesting();
        // Set before any layout is built or released, so the release delay is counted on the fake
        // clock.
        controller.setScheduler(clock.scheduler());
        controller.initCustomControl();
    }
    // The factory set by a test captures one of its local variables by reference, so it must not
    // stay registered after the test.
    void TearDown() override { ZVMainWindowContainer::setFactory(Kind::WorldClocks, nullptr); }
    QWidget compactHost;
    QWidget largeHost;
    ZVContainersController controller { &compactHost, &largeHost };
    FakeClock clock;
};

} // namespace

// The step lies just above 550: that width is still compact and 550.5 is large. A width that is
// not a number gives a result that tests as false, so no layout is chosen.
TEST(ResponsiveLayout, WidthRule)
{
    EXPECT_EQ(ZVResponsiveView::layoutForWidth(300), ZVContainersController::Compact);
    EXPECT_EQ(ZVResponsiveView::layoutForWidth(550), ZVContainersController::Compact);
    EXPECT_EQ(ZVResponsiveView::layoutForWidth(550.5), ZVContainersController::Large);
    EXPECT_FALSE(ZVResponsiveView::layoutForWidth(std::nan("")));
}

// In milliseconds: at 0 large takes over and the release of compact is set for 5000. At 2000 the
// switch goes back and the release of large is set for 7000. At 5000 compact is wanted again and
// stays; at 7000 large is released.
TEST_F(Containers, SwitchingBackWithinTheDelayRebuildsNothing)
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    controller.initCustomControlForView(ZVContainersController::Compact);
    // The mode follows the layout last asked for: 1 for compact, 2 for large.
    EXPECT_EQ(menus->appCLMode(), 1u);
    controller.initCustomControlForView(ZVContainersController::Large);
    controller.removeCustomControlAfterDelay(ZVContainersController::Compact);
    EXPECT_EQ(menus->appCLMode(), 2u);
    // The map hears that the large layout was built, and later that it was released.
    QPointer<ZVMainWindowContainer> map = controller.container(ZVContainersController::Large, Kind::Map);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isLargeContainerVisible());
    clock.advance(2000);
    controller.initCustomControlForView(ZVContainersController::Compact);
    controller.removeCustomControlAfterDelay(ZVContainersController::Large);

    clock.advance(3000); // the compact release finds compact asked for last
    EXPECT_TRUE(controller.isInitialized(ZVContainersController::Compact));
    EXPECT_EQ(controller.buildCount(ZVContainersController::Compact), 1);
    EXPECT_TRUE(controller.isInitialized(ZVContainersController::Large));

    // 2000 + 3000 + 1999 makes 6999, one millisecond short of the release.
    clock.advance(1999);
    EXPECT_TRUE(controller.isInitialized(ZVContainersController::Large));
    clock.advance(1); // five seconds after the second switch
    // A QPointer turns null once its object is destroyed, so this shows that the container
    // outlives its release until the event loop runs. The controller has already forgotten it, as
    // container() returns null below.
    ASSERT_NE(map, nullptr) << "deleted later, not at once";
    EXPECT_FALSE(map->isLargeContainerVisible());
    EXPECT_FALSE(controller.isInitialized(ZVContainersController::Large));
    EXPECT_EQ(controller.container(ZVContainersController::Large, Kind::Map), nullptr);
    EXPECT_EQ(menus->appCLMode(), 1u);

    // Asking for the layout already built builds nothing again.
    controller.initCustomControlForView(ZVContainersController::Compact);
    EXPECT_EQ(controller.buildCount(ZVContainersController::Compact), 1);
}

TEST_F(Containers, RegisteredFactoryReplacesThePlaceholderAndHearsPanelChanges)
{
    RecordingContainer* made = nullptr;
    ZVMainWindowContainer::setFactory(Kind::WorldClocks, [&made](bool large, QWidget* parent) {
        made = new RecordingContainer(Kind::WorldClocks, parent);
        made->setProperty("large", large);
        return made;
    });
    controller.initCustomControlForView(ZVContainersController::Large);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(controller.container(ZVContainersController::Large, Kind::WorldClocks), made);
    EXPECT_TRUE(made->property("large").toBool());
    EXPECT_EQ(made->inits, 1);
    EXPECT_TRUE(made->isInitCompleted());
    EXPECT_EQ(made->parentWidget(), &largeHost);
    EXPECT_EQ(made->delegateResponsiveController(), &controller);
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    const bool calendar = menus->isCalendarPanelVisible();
    // Building the layout may already have caused updates, so only the difference is checked.
    const int before = made->updates;
    // Flipping the value found makes this a real change, however the stored setting stood.
    menus->setIsCalendarPanelVisible(!calendar);
    EXPECT_EQ(made->updates, before + 1);
    menus->setIsCalendarPanelVisible(calendar); // a stored setting: left as found
    // Other kinds still get their placeholder, which completes its set-up.
    ZVMainWindowContainer* map = controller.container(ZVContainersController::Large, Kind::Map);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isInitCompleted());
}

// Opening the add-city panel ends delete mode and bars it. Reloading the preferences meanwhile
// must not lift the bar; closing the panel does.
TEST(MainMenuModel, DeleteModeStaysOffWhileAddingACityAfterAReload)
{
    QXPreferencesModel::resetSharedInstanceForTesting();
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    menus->setIsDeleteCityModeVisible(true);
    menus->setIsAddCityPanelVisible(true);
    EXPECT_FALSE(menus->isDeleteCityModeEnabled());
    EXPECT_FALSE(menus->isDeleteCityModeVisible());
    menus->loadPreferences();
    EXPECT_FALSE(menus->isDeleteCityModeEnabled());
    menus->setIsAddCityPanelVisible(false);
    EXPECT_TRUE(menus->isDeleteCityModeEnabled());
}
