/*
 * Checks the calendar, go-to-date and add-city panels inside a real window, mostly by flipping
 * flags in the shared menu model. The fixture registers the panels' factories, and a
 * ZVContainersController then builds the compact or the large layout into its own host widget when
 * a test asks for it. The tests watch the panel heights, the child widgets and the window's close
 * block follow the flags, often only after an animation. Factories and flags outlive a test, so
 * tear-down clears them.
 */
#include "app/addcity/QXAddCityLargeOverlayView.h"
#include "app/addcity/QXWindowCloseBlock.h"
#include "app/calendar/KVCalendarView.h"
#include "app/calendar/QXCalendarContainerView.h"
#include "app/calendar/QXGoToDate.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/shell/window/ZVAddCityPanel.h"
#include "app/shell/window/ZVCalendarPanel.h"
#include "app/shell/window/ZVContainersController.h"
#include "app/shell/window/ZVGoToDatePanel.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using Kind = ZVMainWindowContainer::Kind;

namespace {

class CalendarPanelsInWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        QXPreferencesModel::resetSharedInstanceForTesting();
        // Registered before any layout is built: a kind without a factory gets a placeholder, for
        // which panel() would return null.
        ZVCalendarPanel::registerAsCalendarContainer();
        ZVGoToDatePanel::registerAsGoToDateContainer();
        ZVAddCityPanel::registerAsAddCityContainer();
        // The calendar flag is a stored setting, so a fresh shared model need not start with it
        // off, and the tests count on starting hidden.
        menus()->setIsCalendarPanelVisible(false);
        menus()->setIsGoToDateVisible(false);
        window.resize(600, 700);
        // Both hosts are children of the window, which deletes them; the fixture only borrows the
        // pointers.
        compactHost = new QWidget(&window);
        largeHost = new QWidget(&window);
        compactHost->resize(600, 700);
        largeHost->resize(600, 700);
        controller = new ZVContainersController(compactHost, largeHost, &window);
        controller->initCustomControl();
        window.show();
    }
    void TearDown() override
    {
        menus()->setIsGoToDateVisible(false);
        menus()->setIsAddCityPanelVisible(false);
        menus()->setIsCalendarPanelVisible(false);
        // A null factory takes the registration back, so later tests in this process do not get
        // these panels by accident.
        for (Kind kind : { Kind::Calendar, Kind::GoToDate, Kind::AddCity })
            ZVMainWindowContainer::setFactory(kind, nullptr);
    }
    static ZVMainMenuModel* menus() { return QXPreferencesModel::sharedInstance().menusModel(); }
    // Null when the layout has no container of that kind or it is of another class, so callers
    // assert on the result before using it.
    template <class Panel> Panel* panel(int layout, Kind kind) const
    {
        return qobject_cast<Panel*>(controller->container(layout, kind));
    }
    QWidget window;
    QWidget* compactHost = nullptr;
    QWidget* largeHost = nullptr;
    ZVContainersController* controller = nullptr;
};

// "Show Calendar" opens the compact panel to the calendar's full height, animated after the first
// time, and hiding closes it to nothing; the large layout always shows one week.
TEST_F(CalendarPanelsInWindow, ShowCalendarOpensThePanelInBothLayouts)
{
    controller->initCustomControlForView(ZVContainersController::Compact);
    auto* compact = panel<ZVCalendarPanel>(ZVContainersController::Compact, Kind::Calendar);
    ASSERT_NE(compact, nullptr);
    ASSERT_NE(compact->container()->calendarView(), nullptr);
    EXPECT_EQ(compact->sizeHint().height(), 0);
    menus()->setIsCalendarPanelVisible(true);
    EXPECT_TRUE(compact->container()->isAnimating());
    // Read while the panel is still opening: this is the height it is heading for, not the one it
    // has now. The wait below compares with int(full) because widget heights are whole numbers.
    const double full = compact->container()->fullHeight();
    EXPECT_GT(full, 6 * 20);
    ASSERT_TRUE(zvtest::waitUntil([&] { return compact->height() == int(full); }, 3000));
    EXPECT_EQ(compact->container()->calendarView()->numberOfWeeks(), 6);
    menus()->setIsCalendarPanelVisible(false);
    ASSERT_TRUE(zvtest::waitUntil([&] { return compact->height() == 0; }, 3000));

    // The flag is set before the large layout exists, so the new panel has to pick up the state
    // when it is built instead of hearing a change.
    menus()->setIsCalendarPanelVisible(true);
    controller->initCustomControlForView(ZVContainersController::Large);
    auto* large = panel<ZVCalendarPanel>(ZVContainersController::Large, Kind::Calendar);
    ASSERT_NE(large, nullptr);
    KVCalendarView* week = large->container()->calendarView();
    ASSERT_NE(week, nullptr);
    EXPECT_EQ(week->numberOfWeeks(), 1);
    // One week has to take some room, but less than the six weeks measured in the compact layout.
    ASSERT_TRUE(zvtest::waitUntil([&] { return large->height() > 0 && large->height() < full; }, 3000));
}

// The go-to-date panel opens over a veil; while it is there the window cannot be closed, and it
// can again only once no panel blocks it any more.
TEST_F(CalendarPanelsInWindow, GoToDateOpensOverAVeilAndBlocksClosingWhileOpen)
{
    controller->initCustomControlForView(ZVContainersController::Compact);
    auto* goTo = panel<ZVGoToDatePanel>(ZVContainersController::Compact, Kind::GoToDate);
    ASSERT_NE(goTo, nullptr);
    menus()->setIsGoToDateVisible(true);
    // Asking twice must not stack a second panel; the counts of one veil and one date view below
    // would become two.
    menus()->setIsGoToDateVisible(true);
    ASSERT_NE(goTo->gotoDate(), nullptr);
    EXPECT_EQ(goTo->sizeHint().height(), ZVGoToDatePanel::kShownHeight);
    EXPECT_EQ(compactHost->findChildren<QXAddCityLargeOverlayView*>().size(), 1);
    EXPECT_EQ(compactHost->findChildren<QXGoToDate*>().size(), 1);
    EXPECT_FALSE(QXWindowCloseBlock::isClosable(&window));

    // The add-city panel blocks closing too: closing the go-to-date panel leaves the window blocked.
    menus()->setIsAddCityPanelVisible(true);
    // Each open panel adds its own block, so go-to-date and add-city together make two. Cancelling
    // one leaves one, and the window is closable again at zero.
    ASSERT_TRUE(zvtest::waitUntil([&] { return QXWindowCloseBlock::blockCount(&window) == 2; }, 2000));
    goTo->gotoDate()->actionCancel();
    // The date view goes away some time after the cancel, so its pointer is fetched anew on each
    // try and not kept.
    ASSERT_TRUE(zvtest::waitUntil([&] { return goTo->gotoDate() == nullptr; }, 2000));
    EXPECT_TRUE(compactHost->findChildren<QXAddCityLargeOverlayView*>().size() <= 1);
    EXPECT_FALSE(QXWindowCloseBlock::isClosable(&window));
    menus()->setIsAddCityPanelVisible(false);
    ASSERT_TRUE(zvtest::waitUntil([&] { return QXWindowCloseBlock::isClosable(&window); }, 2000));
    EXPECT_EQ(goTo->sizeHint().height(), 0);
}

} // namespace
