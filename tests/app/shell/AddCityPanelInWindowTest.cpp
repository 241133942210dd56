/*
 * Drives the add-city panel inside a plain window through the menu model's visibility flag, the
 * way a menu command would. The controller fills a compact and a large host with containers, and
 * the panel for either layout comes from a factory that has to be registered before the controller
 * is built. Setting the flag opens the panel of the current layout and clearing it closes it,
 * which the tests follow by waiting for the resulting state.
 */
#include "app/addcity/QXAddCityLargeOverlayView.h"
#include "app/addcity/QXWindowCloseBlock.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/shell/window/ZVAddCityPanel.h"
#include "app/shell/window/ZVContainersController.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using Kind = ZVMainWindowContainer::Kind;

namespace {

class AddCityInWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        QXPreferencesModel::resetSharedInstanceForTesting();
        ZVAddCityPanel::registerAsAddCityContainer();
        window.resize(700, 600);
        compactHost = new QWidget(&window);
        largeHost = new QWidget(&window);
        compactHost->resize(700, 600);
        largeHost->resize(700, 600);
        controller = new ZVContainersController(compactHost, largeHost, &window);
        controller->initCustomControl();
        window.show();
    }
    void TearDown() override
    {
        // Model and factory are both shared by the process: the flag is cleared so the panel does
        // not stay open, and the factory is removed so later tests do not get this container.
        if (ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel())
            menus->setIsAddCityPanelVisible(false);
        ZVMainWindowContainer::setFactory(Kind::AddCity, nullptr);
    }
    // Null when the layout has no such container or one of another type, so the tests assert on it
    // first.
    ZVAddCityPanel* panel(int layout) const
    {
        return qobject_cast<ZVAddCityPanel*>(controller->container(layout, Kind::AddCity));
    }
    QWidget window;
    QWidget* compactHost = nullptr;
    QWidget* largeHost = nullptr;
    ZVContainersController* controller = nullptr;
};

TEST_F(AddCityInWindow, TheMenuFlagOpensAndClosesThePanelOfTheLayoutShown)
{
    controller->initCustomControlForView(ZVContainersController::Compact);
    ZVAddCityPanel* compact = panel(ZVContainersController::Compact);
    ASSERT_NE(compact, nullptr);
    EXPECT_EQ(compact->sizeHint().height(), 0);
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    menus->setIsAddCityPanelVisible(true);
    // The height need not be there at once, so the event loop runs for up to two seconds until it
    // is.
    ASSERT_TRUE(zvtest::waitUntil([&] { return compact->sizeHint().height() >= 300; }, 2000));
    EXPECT_NE(compact->compactContainer()->addCityController(), nullptr);
    // While the panel is open the window may not be closed; the end of the test checks that
    // closing the panel lifts this.
    ASSERT_TRUE(zvtest::waitUntil([&] { return !QXWindowCloseBlock::isClosable(&window); }, 2000));

    // Another panel flag changing leaves the open panel alone.
    const bool calendar = menus->isCalendarPanelVisible();
    menus->setIsCalendarPanelVisible(!calendar);
    EXPECT_NE(compact->compactContainer()->addCityController(), nullptr);
    menus->setIsCalendarPanelVisible(calendar); // a stored setting: left as found

    menus->setIsAddCityPanelVisible(false);
    ASSERT_TRUE(
        zvtest::waitUntil([&] { return compact->compactContainer()->addCityController() == nullptr; }, 2000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return compact->sizeHint().height() == 0; }, 2000));
    EXPECT_TRUE(QXWindowCloseBlock::isClosable(&window));
}

TEST_F(AddCityInWindow, TheLargeOverlayDimsEverythingButThePanel)
{
    controller->initCustomControlForView(ZVContainersController::Large);
    ZVAddCityPanel* large = panel(ZVContainersController::Large);
    ASSERT_NE(large, nullptr);
    QXPreferencesModel::sharedInstance().menusModel()->setIsAddCityPanelVisible(true);
    // Only direct children count, because the overlay must be a sibling of the panel for the
    // stacking order below to mean anything.
    auto* overlay = largeHost->findChild<QXAddCityLargeOverlayView*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(overlay, nullptr);
    const QObjectList order = largeHost->children();
    const qsizetype overlayAt = order.indexOf(overlay);
    // Children are in stacking order: the overlay lies directly under the panel, over the rest.
    EXPECT_EQ(order.indexOf(large), overlayAt + 1);
    EXPECT_EQ(order.last(), large);
    EXPECT_EQ(overlay->geometry(), largeHost->rect());
}

} // namespace
