#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefGeneralModel.h"
#include "app/core/settings/RBPrefWidgetModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/popups/QXPopUpPanel.h"
#include "app/shell/window/QXMasterView.h"
#include "app/shell/window/ZVContainersController.h"
#include "app/shell/window/ZVMainWindow.h"
#include "app/shell/window/ZVMapPanel.h"
#include "app/shell/window/ZVResponsiveView.h"
#include "app/shell/window/ZVWorldClocksPanel.h"
#include "app/worldclocks/QXViewCompactContainerTop.h"
#include "app/worldclocks/QXWorldClocksCompactContainerView.h"
#include "app/worldmap/QXMapsWorldClockContainerView.h"
#include "app/worldmap/ZVMapController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/View.h"
#include "tests/app/clockfaces/ClockFacesFixture.h"

#include <QImage>
#include <QLayout>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using Kind = ZVMainWindowContainer::Kind;
using Layout = ZVContainersController::Layout;

namespace {

// The main window with the real world-clock and map panels, over the five clocks of the fixture
// (four on Earth, one on Mars).
class WindowPanels : public ClockFacesFixture {
protected:
    void SetUp() override
    {
        ClockFacesFixture::SetUp();
        // Other tests of this program leave panels switched on in the shared settings: the window
        // starts with the clocks and the map only.
        QXPreferencesModel& models = QXPreferencesModel::sharedInstance();
        models.menusModel()->setIsMeetingPlannerSliderVisible(false);
        models.menusModel()->setIsCalendarPanelVisible(false);
        models.menusModel()->setIsAddCityPanelVisible(false);
        models.menusModel()->setIsGoToDateVisible(false);
        models.menusModel()->setIsDeleteCityModeVisible(false);
        models.generalModel()->setWorldClocksMaxDisplayMode(0);
        models.widgetModel()->setMiniWorldClockMode(0);
        ZVWorldClocksPanel::registerAsWorldClocksContainer();
        ZVMapPanel::registerAsMapContainer();
        window = std::make_unique<ZVMainWindow>();
        window->show();
        window->responsiveView()->initCustomControl();
    }
    void TearDown() override
    {
        QXPopUpPanel::sharedInstance().closePanelAnimated(true);
        window.reset();
        settle();
        ZVMainWindowContainer::setFactory(Kind::WorldClocks, nullptr);
        ZVMainWindowContainer::setFactory(Kind::Map, nullptr);
        ClockFacesFixture::TearDown();
    }
    ZVContainersController* containers() const { return window->responsiveView()->containersController(); }
    ZVWorldClocksPanel* clocks(int layout) const
    {
        return qobject_cast<ZVWorldClocksPanel*>(containers()->container(layout, Kind::WorldClocks));
    }
    bool listReady(int layout) const
    {
        ZVWorldClocksPanel* panel = clocks(layout);
        return panel && panel->list() && panel->list()->worldClockController()
            && panel->list()->worldClockController()->numberOfItems() == 5;
    }
    // Shows the compact layout and answers the height its list asks for once its rows are in;
    // -1 when they never come.
    int compactListHeight()
    {
        window->resize(320, 700);
        if (!zvtest::waitUntil([&] { return listReady(Layout::Compact); }))
            return -1;
        ZVWorldClocksPanel* list = clocks(Layout::Compact);
        if (!zvtest::waitUntil([&] { return list->sizeHint().height() > 0; }))
            return -1;
        settle();
        return list->sizeHint().height();
    }
    std::unique_ptr<ZVMainWindow> window;
};

// How much of a region differs from its own top-left pixel: an empty panel is one flat colour.
double drawnShare(const QImage& image, const QRect& region)
{
    const QRect area = region.intersected(image.rect());
    if (area.isEmpty())
        return 0;
    const QRgb flat = image.pixel(area.topLeft());
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            differing += image.pixel(x, y) != flat;
    return differing / (area.width() / 2.0 * area.height() / 2.0);
}

} // namespace

TEST_F(WindowPanels, TheLargeLayoutShowsTheCardsAndTheMapWithAPinPerEarthClock)
{
    window->resize(1000, 700);
    ASSERT_TRUE(zvtest::waitUntil([&] { return listReady(Layout::Large); }));
    // The compact window was as tall as its rows; the large one is as tall as the user makes it.
    window->resize(1000, 700);
    ASSERT_EQ(window->height(), 700);
    auto* map = qobject_cast<ZVMapPanel*>(containers()->container(Layout::Large, Kind::Map));
    ASSERT_NE(map, nullptr) << "the large layout places the map";
    ASSERT_TRUE(zvtest::waitUntil([&] {
        ZVMapController* controller = map->mapContainer()->mapWorldController();
        return controller && controller->currentPresentBundleIdentifiers().size() == 4;
    }));
    QTest::qWait(400); // the fade-in of the arrangement

    ZVWorldClocksPanel* cards = clocks(Layout::Large);
    EXPECT_GE(cards->height(), 150) << "cards are as tall as a face and its texts";
    EXPECT_TRUE(cards->isVisible());
    EXPECT_GE(map->geometry().top(), cards->geometry().bottom());
    EXPECT_GE(map->height(), 250);
    EXPECT_FALSE(map->isInBackgroundModeOnly()) << "a 1000 by 700 window has room for the whole map";

    const QImage shot = window->grab().toImage();
    const QPoint cardsAt = cards->mapTo(window.get(), QPoint(0, 0));
    // Each of the five cards has its face drawn (four columns of a card's width and the fifth).
    for (int i = 0; i < 5; ++i) {
        const QRect card(cardsAt.x() + 4 + i * 150, cardsAt.y() + 30, 140, 100);
        EXPECT_GT(drawnShare(shot, card), 0.05) << "card " << i;
    }
    const QPoint mapAt = map->mapTo(window.get(), QPoint(0, 0));
    const QRect visibleMap = QRect(mapAt, map->size()).intersected(window->rect());
    EXPECT_GT(drawnShare(shot, visibleMap), 0.1) << "the land and the night are drawn";

    // Squeezed, the map gives way to a background and the cards stay.
    window->resize(1000, 380);
    ASSERT_TRUE(zvtest::waitUntil([&] { return map->isInBackgroundModeOnly(); }));
    EXPECT_GE(clocks(Layout::Large)->height(), 150);
}

TEST_F(WindowPanels, TheCompactWindowFitsItsRowsAndFollowsTheRowLimit)
{
    const int fiveRows = compactListHeight();
    ASSERT_GT(fiveRows, 0) << "the compact list fills in";
    ZVWorldClocksPanel* list = clocks(Layout::Compact);
    QWidget* host = window->responsiveView()->compactHost();
    ASSERT_TRUE(zvtest::waitUntil([&] { return list->geometry().bottom() == host->rect().bottom(); }))
        << "no empty band under the rows: the list ends where the window's content does";
    EXPECT_EQ(list->height(), fiveRows);

    // Four rows at most: the list asks for four, and the window shrinks by a row.
    QXPreferencesModel::sharedInstance().generalModel()->setWorldClocksMaxDisplayMode(1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return list->height() == fiveRows * 4 / 5; }));
    EXPECT_EQ(list->geometry().bottom(), host->rect().bottom());
    QXPreferencesModel::sharedInstance().generalModel()->setWorldClocksMaxDisplayMode(0);
}

// The add-city panel takes the list's place: the rows fold to nothing over a quarter second and
// come back when it closes.
TEST_F(WindowPanels, TheCompactListFoldsAwayWhileTheAddCityPanelIsOpen)
{
    const int fiveRows = compactListHeight();
    ASSERT_GT(fiveRows, 0) << "the compact list fills in";
    ZVWorldClocksPanel* list = clocks(Layout::Compact);
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    menus->setIsAddCityPanelVisible(true);
    bool halfWay = false;
    ASSERT_TRUE(zvtest::waitUntil([&] {
        halfWay = halfWay || (list->height() > 0 && list->height() < fiveRows);
        return list->height() == 0;
    })) << "the list folds away";
    EXPECT_TRUE(halfWay) << "over an animation, not at once";
    menus->setIsAddCityPanelVisible(false);
    ASSERT_TRUE(zvtest::waitUntil([&] { return list->height() == fiveRows; })) << "and unfolds";
}

// The decorated modes put the menu bar above the panels: the window grows by the bar, so the rows
// are neither cut nor scrolled, and shrinks again when the bar goes with the attached mode.
TEST_F(WindowPanels, TheCompactWindowMakesRoomForTheMenuBarInEveryMode)
{
    const int fiveRows = compactListHeight();
    ASSERT_GT(fiveRows, 0) << "the compact list fills in";
    ZVWorldClocksPanel* list = clocks(Layout::Compact);
    QWidget* host = window->responsiveView()->compactHost();
    auto* bar = new QMenuBar(window.get());
    bar->addMenu(QStringLiteral("Zonavia"));
    window->layout()->setMenuBar(bar);
    for (const int mode : { 2, 0, 1, 3 }) {
        bar->setVisible(mode != 0);
        window->setDetachWindowMode(mode);
        settle();
        ASSERT_TRUE(zvtest::waitUntil([&] { return list->height() == fiveRows; })) << "mode " << mode;
        EXPECT_EQ(list->geometry().bottom(), host->rect().bottom()) << "mode " << mode;
        EXPECT_EQ(window->masterView()->y(), mode != 0 ? bar->height() : 0) << "mode " << mode;
    }
}

namespace {
// A calendar of a fixed height, standing for the real one in the large layout.
class FixedCalendar : public ZVMainWindowContainer {
public:
    explicit FixedCalendar(QWidget* parent)
        : ZVMainWindowContainer(Kind::Calendar, parent)
    {
    }
    QSize sizeHint() const override { return { 600, 300 }; }
};
} // namespace

// Showing the calendar in a short large window makes the window taller rather than laying the
// calendar over the cards.
TEST_F(WindowPanels, ShowingTheCalendarInAShortLargeWindowKeepsTheCardsWhole)
{
    ZVMainWindowContainer::setFactory(Kind::Calendar,
        [](bool, QWidget* parent) -> ZVMainWindowContainer* { return new FixedCalendar(parent); });
    window->resize(1000, 380);
    ASSERT_TRUE(zvtest::waitUntil([&] { return listReady(Layout::Large); }));
    ZVWorldClocksPanel* cards = clocks(Layout::Large);
    ASSERT_TRUE(zvtest::waitUntil([&] { return cards->sizeHint().height() > 0; }));
    settle();
    const int whole = cards->sizeHint().height();
    QXPreferencesModel::sharedInstance().menusModel()->setIsCalendarPanelVisible(true);
    ZVMainWindowContainer* calendar = containers()->container(Layout::Large, Kind::Calendar);
    ASSERT_NE(calendar, nullptr);
    const bool keptWhole = zvtest::waitUntil(
        [&] { return cards->height() >= whole && cards->y() >= calendar->geometry().bottom(); });
    QXPreferencesModel::sharedInstance().menusModel()->setIsCalendarPanelVisible(false);
    ZVMainWindowContainer::setFactory(Kind::Calendar, nullptr);
    EXPECT_TRUE(keptWhole) << "cards " << cards->y() << "+" << cards->height() << " (want " << whole
                           << "), calendar ends at " << calendar->geometry().bottom() << ", window "
                           << window->height();
}

TEST_F(WindowPanels, TheCompactTopStripStepsAsideInTheMenuBarLook)
{
    window->resize(320, 500);
    QWidget* slot = window->responsiveView()->compactTopSlot();
    EXPECT_EQ(slot->height(), 16);
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(ZVNotices::windowWillGoMenuBarMode));
    ASSERT_TRUE(zvtest::waitUntil([&] { return slot->height() == 0; }, 2000));
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(ZVNotices::windowWillExitMenuBarMode));
    ASSERT_TRUE(zvtest::waitUntil([&] { return slot->height() == 16; }, 2000));
}

TEST_F(WindowPanels, ThePanelFlagsAndAPressOnTheListReachTheList)
{
    window->resize(320, 500);
    ASSERT_TRUE(zvtest::waitUntil([&] { return listReady(Layout::Compact); }));
    ZVWorldClocksPanel* list = clocks(Layout::Compact);
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    menus->setIsDeleteCityModeVisible(true);
    EXPECT_TRUE(list->list()->isDeleteCityModeVisible());
    menus->setIsDeleteCityModeVisible(false);
    EXPECT_FALSE(list->list()->isDeleteCityModeVisible());

    // A press on the list closes an open clock pop-up.
    auto* row = new platform::View(window.get());
    row->setGeometry(10, 10, 100, 40);
    QXPopUpPanel& popUps = QXPopUpPanel::sharedInstance();
    popUps.popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStacking(QStringLiteral("paris"), row, false);
    ASSERT_EQ(popUps.panelControllerStatusType(), QXPopUpPanel::WorldClock);
    list->list()->worldClockController()->startPrimarySelection();
    EXPECT_EQ(popUps.panelControllerStatusType(), QXPopUpPanel::None);

    // The mini world-clock mode rebuilds the compact list as the mini grid.
    QXPreferencesModel::sharedInstance().widgetModel()->setMiniWorldClockMode(1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return clocks(Layout::Compact) && clocks(Layout::Compact)->isMiniMode(); }));
    ASSERT_TRUE(zvtest::waitUntil([&] { return listReady(Layout::Compact); }));
    QXPreferencesModel::sharedInstance().widgetModel()->setMiniWorldClockMode(0);
    ASSERT_TRUE(zvtest::waitUntil([&] { return clocks(Layout::Compact) && !clocks(Layout::Compact)->isMiniMode(); }));
}
