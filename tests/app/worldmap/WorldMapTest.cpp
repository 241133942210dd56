/*
 * Exercises the world map as a whole, from the container through its controller to the map and its
 * pins. Clocks enter by the fixture's list and come out as pins and cards, while wheel and click
 * input goes to the controller and comes out as changes to the planner timer or the pop-up.
 * MapUnderTest builds the container and runs the queued pin steps, so clocks a test wants from the
 * start must be added before it. Label placement finishes later than it is requested and has to be
 * waited for.
 */
#include "app/core/support/ZVNotices.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/worldmap/QXMapUnitPin.h"
#include "app/worldmap/QXMapsWorldClockContainerView.h"
#include "app/worldmap/ZVTakeABreakWorldMapView.h"
#include "platform/core/NotificationCenter.h"
#include "tests/app/worldmap/WorldMapFixture.h"
#include "tests/support/TestSupport.h"

using Phase = QXWheelPhaseFilter::Phase;
using zvtest::cityRecord;

namespace {

// A container of the given size with its map set up and its queued pin steps run.
struct MapUnderTest {
    std::unique_ptr<QXMapsWorldClockContainerView> container
        = std::make_unique<QXMapsWorldClockContainerView>();
    // Visibility is set before the controls are built, so a map meant to be hidden never requests
    // a placement during set-up. The last step runs the queued pin steps; without it the pins
    // would not be there yet.
    explicit MapUnderTest(QSizeF size = { 960, 600 }, bool visible = true)
    {
        container->setFrame(QRectF(QPointF(0, 0), size));
        container->setIsLargeContainerVisible(visible);
        container->initCustomControl();
        container->qxlayout();
        QCoreApplication::processEvents();
    }
    // Null once the container has been torn down, so map() and pins() may be called only before
    // that.
    ZVMapController* controller() const { return container->mapWorldController(); }
    QXMapMap* map() const { return controller()->mapMap(); }
    QXMapPins* pins() const { return map()->pinsView(); }
    // Settled means that as many placements have been applied as were requested. It returns false
    // if that doesn't happen in time, so callers have to check the result.
    bool placementsSettled() const
    {
        return zvtest::waitUntil(
            [&] { return pins()->placementsApplied() == pins()->placementsRequested(); });
    }
};

} // namespace

class WorldMap : public zvtest::WorldMapFixture { };

TEST_F(WorldMap, EdgePinsSitOnTheEdgesOfTheMap)
{
    addClock("east", cityRecord("East", 0, 180));
    addClock("west", cityRecord("West", 0, -180));
    addClock("north", cityRecord("North", 90, 0));
    addClock("south", cityRecord("South", -90, 0));
    // Added to the list and records directly, with no latitude or longitude, to reach the fallback
    // position.
    order.append("nowhere");
    records.insert("nowhere", QVariantMap { { "City", "Nowhere" } });
    MapUnderTest map;
    ASSERT_EQ(map.pins()->pinCount(), 5);
    const QSizeF size = map.pins()->bounds().size();
    EXPECT_DOUBLE_EQ(size.height(), size.width() / 2) << "the map keeps half its width";
    auto centre = [&](const char* id) { return map.pins()->pin(id)->frame().center(); };
    // Longitude runs across the full width: -180 falls at 0 and 180 at the right edge. Centres are
    // compared, so half of an edge pin lies outside the map.
    EXPECT_NEAR(centre("east").x(), size.width(), 0.01);
    EXPECT_NEAR(centre("west").x(), 0, 0.01);
    EXPECT_NEAR(centre("north").y(), size.height(), 0.01) << "y grows upward: the top edge";
    EXPECT_NEAR(centre("south").y(), 0, 0.01);
    EXPECT_NEAR(centre("nowhere").x(), size.width() / 2, 0.01) << "no coordinates: the centre";
    EXPECT_NEAR(centre("nowhere").y(), size.height() / 2, 0.01);
    EXPECT_EQ(map.pins()->pin("east")->card()->cityText(), "East");
    EXPECT_FALSE(map.pins()->pin("east")->card()->timeText().isEmpty());
    // Placement keeps every card on the map: the east pin's card goes to the left.
    ASSERT_TRUE(map.placementsSettled());
    // Both 4 and 5 lie left of the pin, and placement is free to choose either.
    const std::int32_t east = map.pins()->pin("east")->labelPlacement();
    EXPECT_TRUE(east == 4 || east == 5) << east;
}

TEST_F(WorldMap, CardSidesFollowTheLocationTable)
{
    const QRectF pin(100, 100, 9, 9); // y up: top at 109
    const QSizeF card(60, 20);
    // Worked from a pin spanning 100 to 109 both ways. To the right x is 109 + 4 = 113, to the
    // left 100 - 4 - 60 = 36. At location 1 the card's top is 109 + 4.5 = 113.5, so y is 93.5.
    // Above and below, the card is centred at 104.5 - 30 = 74.5 with a gap of 2, giving y 111 and
    // 78.
    struct Case {
        int location;
        QRectF frame;
    } cases[] = {
        { 1, { 113, 93.5, 60, 20 } }, // right, top 4.5 above the pin's top
        { 2, { 113, 95.5, 60, 20 } }, // right, bottom 4.5 below the pin's bottom
        { 3, { 74.5, 111, 60, 20 } },
        { 4, { 36, 93.5, 60, 20 } },
        { 5, { 36, 95.5, 60, 20 } },
        { 6, { 74.5, 78, 60, 20 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(QXMapUnitPin::cardFrameForPin(pin, card, c.location), c.frame) << c.location;
}

TEST_F(WorldMap, PinBookkeepingFollowsTheClockList)
{
    addClock("paris", cityRecord("Paris", 48.86, 2.35, "Europe/Paris"));
    addClock("mars", cityRecord("Jezero", 18.4, 77.5));
    // Set before the next addClock, which stores all records again and so passes the flag on to
    // the model too. A clock with this flag gets no pin.
    records["mars"].insert("isOnMars", 1);
    addClock("tokyo", cityRecord("Tokyo", 35.68, 139.69, "Asia/Tokyo"));
    MapUnderTest map;
    EXPECT_EQ(map.controller()->currentPresentBundleIdentifiers(), QStringList({ "paris", "tokyo" }));

    map.pins()->addPinWithIdentifier("paris");
    EXPECT_EQ(map.pins()->pinCount(), 2) << "an id with a pin gets no second one";

    // Only the order changes and the record stays, so it is the list that decides which pins
    // exist.
    order.removeAll("paris");
    map.controller()->worldClocksToBeReloaded();
    QCoreApplication::processEvents();
    // The id leaves the controller's list at once, while the pin itself stays until its fade is
    // over.
    EXPECT_EQ(map.controller()->currentPresentBundleIdentifiers(), QStringList({ "tokyo" }));
    // Removal fades over a quarter second, then the pin goes.
    EXPECT_TRUE(map.pins()->pin("paris") != nullptr);
    EXPECT_TRUE(zvtest::waitUntil([&] { return map.pins()->pin("paris") == nullptr; }, 3000));

    map.controller()->removeUnitViewWithBundleIdentifier("unknown");
    EXPECT_EQ(map.pins()->pinCount(), 1);
}

TEST_F(WorldMap, AddingAPinAgainDuringItsFadeKeepsIt)
{
    addClock("london", cityRecord("London", 51.5, -0.12, "Europe/London"));
    MapUnderTest map;
    map.pins()->setIsAddRemoveAnimated(true);
    map.pins()->removePinWithIdentifier("london");
    ASSERT_TRUE(map.pins()->pin("london")->isFadingOut());
    map.pins()->addPinWithIdentifier("london");
    // Waits well past the quarter-second fade, so a removal still due at its end would show up
    // here.
    zvtest::waitUntil([] { return false; }, 600);
    ASSERT_NE(map.pins()->pin("london"), nullptr);
    EXPECT_FALSE(map.pins()->pin("london")->isFadingOut());
    EXPECT_DOUBLE_EQ(map.pins()->pin("london")->alphaValue(), 1.0);
}

TEST_F(WorldMap, HiddenMapPlacesNoLabelsUntilShown)
{
    addClock("a", cityRecord("A", 10, 10));
    MapUnderTest map({ 960, 600 }, false);
    EXPECT_EQ(map.pins()->placementsRequested(), 0u);
    map.container->setIsLargeContainerVisible(true);
    // Checked without running events: showing the map makes the request directly.
    EXPECT_EQ(map.pins()->placementsRequested(), 1u);
    EXPECT_TRUE(map.placementsSettled());
}

TEST_F(WorldMap, TeardownIsSafeWhateverGoesFirst)
{
    addClock("a", cityRecord("A", 10, 10));
    {
        // Torn down, then the container released before the queued steps run.
        MapUnderTest map;
        map.pins()->optimiseLabelPlacement(); // a placement under way
        // Teardown comes while the placement is still running, so its result arrives with nothing
        // left to receive it.
        map.container->removeCustomControl();
        map.container.reset();
        zvtest::waitUntil([] { return false; }, 100);
    }
    {
        // Torn down with the container kept: the controller removes itself.
        MapUnderTest map;
        // The QPointer watches the controller without keeping it alive. The wait below is needed
        // because the controller goes some time after the teardown call.
        QPointer<ZVMapController> controller(map.controller());
        map.container->removeCustomControl();
        EXPECT_TRUE(zvtest::waitUntil([&] { return controller.isNull(); }));
        EXPECT_EQ(map.container->mapWorldController(), nullptr);
    }
    {
        // Pins queued by set-up never run against a released controller.
        auto container = std::make_unique<QXMapsWorldClockContainerView>();
        container->initCustomControl();
        // No events run between set-up and release, so the pin steps are still queued when the
        // controller goes.
        container.reset();
        QCoreApplication::processEvents();
    }
    // The test passes by getting here: the steps above must not crash.
    SUCCEED();
}

TEST_F(WorldMap, ScrollIncrements)
{
    // Up to 20 the result is a quarter of the larger delta: 20 gives 5, and 8 beside 2 gives 2.
    // With equal sizes dy sets the sign, so -3 and 3 give 0.75. Past 20 the step jumps, and 21
    // gives 7.5 in either direction.
    struct Case {
        double dx, dy;
        float increment;
    } cases[] = {
        { 0, 20, 5 },
        { 0, 21, 7.5f },
        { 0, -21, -7.5f },
        { -3, 3, 0.75f },
        { 8, 2, 2 },
        { 0, -4, -1 },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ZVMapController::incrementForDelta(c.dx, c.dy), c.increment) << c.dx << ", " << c.dy;
}

TEST_F(WorldMap, ScrollingMovesThePlannedTimeOnlyInMovingPhases)
{
    MapUnderTest map;
    auto* controller = map.controller();
    controller->scrollWheelWithDelta(0, 20, Phase::Began, true);
    controller->scrollWheelWithDelta(0, 20, Phase::Ended, true);
    EXPECT_EQ(timer->doubleTimeValue(), 0);
    controller->scrollWheelWithDelta(0, 20, Phase::Changed, true);
    // With the last argument false, a missing phase doesn't open a gesture, so this event moves
    // the time at once.
    controller->scrollWheelWithDelta(0, 20, Phase::None, false); // a mouse wheel
    controller->scrollWheelWithDelta(0, 20, Phase::Momentum, true);
    // Three moving events at 5 each; the Began and Ended events added nothing.
    EXPECT_EQ(timer->doubleTimeValue(), 15);

    // An X11 touchpad sends no phases: the first event of a gesture begins it, the rest move.
    timer->setDoubleTimeValue(0);
    controller->scrollWheelWithDelta(0, 4, Phase::None, true);
    EXPECT_EQ(timer->doubleTimeValue(), 0);
    controller->scrollWheelWithDelta(0, 4, Phase::None, true);
    controller->scrollWheelWithDelta(0, 4, Phase::None, true);
    // A delta of 4 is worth 1. Three events were sent, but the first only opened the gesture.
    EXPECT_EQ(timer->doubleTimeValue(), 2);
    // A quiet period ends the gesture; the next event begins a new one.
    zvtest::waitUntil([] { return false; }, QXWheelPhaseFilter::quietPeriodMs + 100);
    controller->scrollWheelWithDelta(0, 4, Phase::None, true);
    // Still 2, as the event after the pause opened a new gesture instead of moving the time.
    EXPECT_EQ(timer->doubleTimeValue(), 2);
}

TEST_F(WorldMap, DoubleClickReturnsToLiveTimeOnlyWhenTheTimeOfDayMoved)
{
    MapUnderTest map;
    auto* controller = map.controller();
    timer->setDoubleDateValue(2);
    controller->mouseDownWithClickCount(2, false);
    // The setter takes days and the getter returns seconds: 2 days read back as 172800.
    EXPECT_EQ(timer->doubleDateValue(), 2 * 86400.0) << "a whole-day offset alone stays";

    timer->setDoubleTimeValue(10);
    controller->mouseDownWithClickCount(1, true); // Control-click acts at once
    EXPECT_EQ(timer->doubleTimeValue(), 0);
    // Once the time of day has moved, going back to live time clears the day offset as well.
    EXPECT_EQ(timer->doubleDateValue(), 0);

    timer->setDoubleTimeValue(10);
    controller->mouseDownWithClickCount(1, false);
    // A plain single click is held back, as a second one may follow. The double click then clears
    // the pending one and acts itself.
    EXPECT_TRUE(controller->hasPendingClick());
    controller->mouseDownWithClickCount(2, false);
    EXPECT_FALSE(controller->hasPendingClick());
    EXPECT_EQ(timer->doubleTimeValue(), 0);
}

TEST_F(WorldMap, ClicksCloseOnlyAWorldClockPopUp)
{
    MapUnderTest map;
    popUpStatus = 1; // events pop-up
    map.controller()->mouseDownWithClickCount(1, false);
    EXPECT_EQ(popUpsClosed, 0);
    popUpStatus = 2;
    // Status 2 stands for the world-clock pop-up. It closes on the click itself, without waiting
    // to see whether a second click follows.
    map.controller()->mouseDownWithClickCount(1, false);
    EXPECT_EQ(popUpsClosed, 1);
}

TEST_F(WorldMap, ScreenSaverModeIgnoresEveryInput)
{
    MapUnderTest map;
    map.container->setIsScreenSaverMode(true);
    EXPECT_DOUBLE_EQ(map.container->alphaValue(), 1.0);
    // A moved time and an open world-clock pop-up give each input below something to change, so
    // unchanged values show that it was ignored.
    timer->setDoubleTimeValue(10);
    popUpStatus = 2;
    auto* controller = map.controller();
    controller->mouseDownWithClickCount(2, false);
    controller->mouseDownWithClickCount(1, true);
    controller->smartMagnify();
    controller->scrollWheelWithDelta(0, 20, Phase::None, false);
    EXPECT_EQ(timer->doubleTimeValue(), 10);
    EXPECT_EQ(popUpsClosed, 0);
}

TEST_F(WorldMap, BackgroundModeFadesOncePerChange)
{
    MapUnderTest map;
    map.controller()->setIsInBackgroundModeOnly(true);
    map.controller()->setIsInBackgroundModeOnly(true);
    // The second call repeats the current mode and must not start another fade.
    EXPECT_EQ(map.map()->backgroundFadeCount(), 1);
    map.controller()->setIsInBackgroundModeOnly(false);
    EXPECT_EQ(map.map()->backgroundFadeCount(), 2);
}

TEST_F(WorldMap, BreakShieldSplitsTheScreenAndGuardsTheScreenIndex)
{
    // The replacement is static and shared by all views, so it has to be taken out again at the
    // end of the test.
    ZVTakeABreakWorldMapView::setScreenFramesForTesting([] {
        return QList<QRectF> { QRectF(0, 0, 1600, 1000), QRectF(1600, 0, 1200, 800) };
    });
    struct Case {
        // The timer takes a fifth of the screen height and starts a twentieth below the top: 1000
        // gives 200 and 50, 800 gives 160 and 40. Index 7 has no screen and falls back to the
        // first one's numbers.
        int index;
        double height, timerHeight, timerTop;
    } cases[] = { { 0, 1000, 200, 50 }, { 1, 800, 160, 40 }, { 7, 1000, 200, 50 } };
    for (const auto& c : cases) {
        ZVTakeABreakWorldMapView view(c.index);
        view.setFrame(QRectF(0, 0, 1600, c.height));
        view.qxlayout();
        const QRectF timerFrame = view.timerView()->frame();
        EXPECT_DOUBLE_EQ(timerFrame.height(), c.timerHeight) << c.index;
        // y grows upward, so the gap at the top is the height less the timer's upper edge. The map
        // gets what is left below: 1000 - 50 - 200 = 750.
        EXPECT_DOUBLE_EQ(c.height - (timerFrame.y() + timerFrame.height()), c.timerTop) << c.index;
        EXPECT_DOUBLE_EQ(
            view.mapsWorldClockContainerView()->frame().height(), c.height - c.timerTop - c.timerHeight);
        EXPECT_TRUE(view.mapsWorldClockContainerView()->isScreenSaverMode());
        EXPECT_EQ(view.accessibleName(), "World Map Screen Saver");
        view.removeCustomControl();
    }
    ZVTakeABreakWorldMapView::setScreenFramesForTesting(nullptr);
}

TEST_F(WorldMap, ClockListNoticesReachTheMap)
{
    addClock("a", cityRecord("A", 10, 10));
    MapUnderTest map;
    map.pins()->setIsAddRemoveAnimated(false);
    auto& center = platform::NotificationCenter::defaultCenter();
    // Added after the map was built, so only the notice can bring its pin in.
    addClock("b", cityRecord("B", -10, -10));
    center.post(QString::fromLatin1(ZVNotices::worldClocksToBeReloaded));
    QCoreApplication::processEvents();
    EXPECT_EQ(map.controller()->currentPresentBundleIdentifiers(), QStringList({ "a", "b" }));
    center.post(QString::fromLatin1(ZVNotices::worldClocksToBeRemoved), nullptr, { { "id", "a" } });
    // Checked straight after posting, with no events run. The clock list still holds "a", so the
    // removal follows the id in the notice.
    EXPECT_EQ(map.controller()->currentPresentBundleIdentifiers(), QStringList({ "b" }));
    EXPECT_TRUE(zvtest::waitUntil([&] { return map.pins()->pin("a") == nullptr; }));
}
