#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/shell/window/ZVGearButton.h"
#include "app/shell/window/ZVLargeContainerLayout.h"
#include "app/shell/window/ZVLargeLayout.h"
#include "app/shell/window/ZVMainWindow.h"

#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>
#include <vector>

using Kind = ZVMainWindowContainer::Kind;

namespace {

void expectRect(const QRectF& got, const QRectF& want, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.x(), want.x(), 0.01);
    EXPECT_NEAR(got.y(), want.y(), 0.01);
    EXPECT_NEAR(got.width(), want.width(), 0.01);
    EXPECT_NEAR(got.height(), want.height(), 0.01);
}

struct Case {
    const char* name;
    QSizeF size;
    bool slider;
    bool calendarAndEvents;
    double clocksHeight;
    QRectF clocks;
    QRectF map;
    QRectF planner;
    bool clocksShown;
    bool backgroundOnly;
    int sliderPosition;
};

} // namespace

// Window sizes and panel settings against the frames, the clocks' fade and the map's mode.
// Spacers: 2 % of the height above the event panels, 4 % above the clocks, max(20, 5 %) at the
// bottom; clocks 15 points above the bottom without the planner; planner 250 high when shown.
TEST(LargeLayout, FramesAndVisibilityPerWindowSize)
{
    using R = ZVLargeLayoutResult;
    const std::vector<Case> cases {
        { "short window, room under the clocks below 300", { 700, 520 }, false, false, 200,
            { 0, 41.2, 700, 200 }, { 0, 241.2, 700, 378.8 }, { 0, 520, 700, 250 }, true, true,
            R::UnderClocks },
        { "tall window, map in full", { 700, 900 }, false, false, 200, { 0, 64, 700, 200 },
            { 0, 264, 700, 736 }, { 0, 900, 700, 250 }, true, false, R::UnderClocks },
        { "planner shown without room: clocks give way", { 700, 520 }, true, false, 200,
            { 0, 41.2, 700, 200 }, { 0, 241.2, 700, 201.6 }, { 0, 244, 700, 250 }, false, true,
            R::AbovePlanner },
        { "planner shown with room", { 700, 900 }, true, false, 200, { 0, 64, 700, 200 },
            { 0, 264, 700, 612 }, { 0, 605, 700, 250 }, true, false, R::AbovePlanner },
        { "clocks taller than the window keep 15 points", { 560, 300 }, false, false, 400,
            { 0, 28, 560, 257 }, { 0, 285, 560, 115 }, { 0, 300, 560, 250 }, true, true,
            R::InsideClocksBottom },
        { "calendar and event panels push the clocks down", { 700, 900 }, false, true, 200,
            { 0, 484, 700, 200 }, { 0, 684, 700, 316 }, { 0, 900, 700, 250 }, true, true, R::UnderClocks },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZVLargeLayoutInput in;
        in.size = c.size;
        in.plannerSliderVisible = c.slider;
        in.calendarVisible = in.currentEventShown = in.upNextShown = c.calendarAndEvents;
        in.calendarHeight = 300;
        in.currentEventHeight = in.upNextHeight = 60;
        in.clocksHeight = c.clocksHeight;
        in.plannerHeight = 250;
        const ZVLargeLayoutResult out = zvlargelayout::arrange(in);
        expectRect(out.frame(Kind::WorldClocks), c.clocks, "clocks");
        expectRect(out.frame(Kind::Map), c.map, "map");
        expectRect(out.frame(Kind::MeetingPlanner), c.planner, "planner");
        EXPECT_EQ(out.clocksShown, c.clocksShown);
        EXPECT_EQ(out.plannerShown, c.slider);
        EXPECT_EQ(out.mapBackgroundOnly, c.backgroundOnly);
        EXPECT_EQ(out.sliderPosition, c.sliderPosition);
        EXPECT_EQ(out.anchorOpensTopDown, c.sliderPosition == R::UnderClocks);
        if (c.calendarAndEvents) {
            expectRect(out.frame(Kind::Calendar), { 0, 8, 700, 300 }, "calendar");
            expectRect(out.frame(Kind::CurrentEvent), { 175, 326, 350, 60 }, "now");
            expectRect(out.frame(Kind::UpNextEvent), { 175, 388, 350, 60 }, "next");
        } else {
            EXPECT_EQ(out.frame(Kind::Calendar).height(), 0);
            EXPECT_EQ(out.frame(Kind::CurrentEvent).height(), 0);
        }
    }
}

// The fade decision sits on the 30-point line, rounded up: 29.2 points of room is still enough.
TEST(LargeLayout, ClocksFadeOnlyBelowThirtyPointsRoundedUp)
{
    ZVLargeLayoutInput in;
    in.size = { 700, 900 };
    in.plannerSliderVisible = true;
    in.plannerHeight = 250; // planner top at 605, clocks top at 64
    for (const auto& [clocksHeight, shown] : std::vector<std::pair<double, bool>> {
             { 500, true }, { 511.8, true }, { 512, false }, { 540, false } }) {
        in.clocksHeight = clocksHeight;
        EXPECT_EQ(zvlargelayout::arrange(in).clocksShown, shown) << clocksHeight;
    }
    // Without the planner the clocks always stay; the anchor moves inside their bottom instead.
    in.plannerSliderVisible = false;
    in.clocksHeight = 900;
    in.anchorOpen = true;
    in.anchorHeight = 40;
    in.anchorWidth = 200;
    const ZVLargeLayoutResult out = zvlargelayout::arrange(in);
    EXPECT_TRUE(out.clocksShown);
    EXPECT_EQ(out.sliderPosition, ZVLargeLayoutResult::InsideClocksBottom);
    expectRect(out.frame(Kind::GoToDate), { 250, 885 - 8 - 40, 200, 40 }, "anchor");
}

// The least height keeps the cards whole under every mix of panels, and is the least: a few
// points less and a panel takes room from the cards (or the planner hides them).
TEST(LargeLayout, TheLeastHeightKeepsTheCardsWhole)
{
    struct Mix {
        const char* name;
        bool calendar;
        bool events;
        bool planner;
    };
    const Mix mixes[] = { { "clocks only", false, false, false }, { "calendar", true, false, false },
        { "calendar and events", true, true, false }, { "planner", false, false, true },
        { "everything", true, true, true } };
    for (const Mix& mix : mixes) {
        SCOPED_TRACE(mix.name);
        ZVLargeLayoutInput in;
        in.calendarVisible = mix.calendar;
        in.calendarHeight = 260;
        in.currentEventShown = in.upNextShown = mix.events;
        in.currentEventHeight = in.upNextHeight = 44;
        in.plannerSliderVisible = mix.planner;
        in.plannerHeight = 120;
        in.clocksHeight = 180;
        const double least = zvlargelayout::minimumHeight(in);
        in.size = { 900, least };
        ZVLargeLayoutResult out = zvlargelayout::arrange(in);
        EXPECT_TRUE(out.clocksShown);
        EXPECT_NEAR(out.frame(Kind::WorldClocks).height(), 180, 0.01);
        if (mix.calendar) {
            EXPECT_LE(out.frame(Kind::Calendar).bottom(), out.frame(Kind::WorldClocks).top());
        }
        if (mix.planner) {
            EXPECT_GE(out.frame(Kind::MeetingPlanner).top(), out.frame(Kind::WorldClocks).bottom());
        }
        in.size = { 900, least - 4 };
        out = zvlargelayout::arrange(in);
        EXPECT_TRUE(!out.clocksShown || out.frame(Kind::WorldClocks).height() < 180);
    }
}

namespace {

class SizedContainer : public ZVMainWindowContainer {
public:
    SizedContainer(Kind kind, int height, QWidget* parent)
        : ZVMainWindowContainer(kind, parent)
        , m_height(height)
    {
    }
    QSize sizeHint() const override { return { 100, m_height }; }
    void setIsInBackgroundModeOnly(bool on) override
    {
        ZVMainWindowContainer::setIsInBackgroundModeOnly(on);
        modeCalls.push_back(on);
    }
    std::vector<bool> modeCalls;

private:
    int m_height;
};

} // namespace

// The layout places real containers, tells the map only of changes, and hides the clocks once
// their fade ends.
TEST(LargeLayout, ContainersFollowResizesAndSettings)
{
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    auto* layout = new ZVLargeContainerLayout(&host);
    bool slider = false;
    layout->setSettingsProvider([&slider](ZVLargeLayoutInput& in) { in.plannerSliderVisible = slider; });
    auto* clocks = new SizedContainer(Kind::WorldClocks, 200, &host);
    auto* map = new SizedContainer(Kind::Map, 0, &host);
    auto* planner = new SizedContainer(Kind::MeetingPlanner, 250, &host);
    for (auto* c : { clocks, map, planner })
        layout->addContainer(c);
    host.resize(700, 900);
    host.show();
    layout->setIsLargeContainerVisible(true);
    EXPECT_TRUE(map->isLargeContainerVisible());
    EXPECT_EQ(clocks->geometry(), QRect(0, 64, 700, 200));
    EXPECT_FALSE(planner->isVisible());
    EXPECT_EQ(map->modeCalls, std::vector<bool>({ false }));

    host.resize(700, 880);
    QCoreApplication::sendPostedEvents();
    layout->updateResponsiveLargeDesign();
    EXPECT_EQ(map->modeCalls, std::vector<bool>({ false })) << "no change, no call";

    host.resize(700, 520);
    slider = true;
    layout->updateResponsiveLargeDesign();
    EXPECT_TRUE(planner->isVisible());
    EXPECT_EQ(map->modeCalls, std::vector<bool>({ false, true }));
    EXPECT_TRUE(clocks->isVisible()) << "still fading";
    ASSERT_NE(layout->clocksFade(), nullptr);
    EXPECT_EQ(layout->clocksFade()->duration(), ZVLargeContainerLayout::kFadeMs);
    layout->clocksFade()->setCurrentTime(ZVLargeContainerLayout::kFadeMs);
    EXPECT_FALSE(clocks->isVisible());

    slider = false;
    layout->updateResponsiveLargeDesign();
    EXPECT_TRUE(clocks->isVisible());
    layout->setIsLargeContainerVisible(false);
    EXPECT_FALSE(map->isLargeContainerVisible());
}

namespace {

// Runs a running animation to its end at once, as if its time had passed.
void finish(QVariantAnimation* animation)
{
    ASSERT_NE(animation, nullptr);
    animation->setCurrentTime(animation->duration());
}

QRect target(const ZVLargeContainerLayout& layout, Kind kind)
{
    return layout.lastResult().frame(kind).toAlignedRect();
}

} // namespace

// Built containers fade in; a panel shown or hidden glides everything over a quarter second, the
// anchor changing side over 0.15 s, and a resize during a glide still ends at the new places.
TEST(LargeLayout, PanelChangesAndAnchorMovesAnimate)
{
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    auto* layout = new ZVLargeContainerLayout(&host);
    bool slider = false;
    bool calendar = false;
    layout->setSettingsProvider([&](ZVLargeLayoutInput& in) {
        in.plannerSliderVisible = slider;
        in.calendarVisible = calendar;
    });
    auto* calendarPanel = new SizedContainer(Kind::Calendar, 300, &host);
    auto* clocks = new SizedContainer(Kind::WorldClocks, 400, &host);
    auto* map = new SizedContainer(Kind::Map, 0, &host);
    auto* planner = new SizedContainer(Kind::MeetingPlanner, 250, &host);
    auto* anchor = new SizedContainer(Kind::GoToDate, 0, &host);
    for (auto* c : { calendarPanel, clocks, map, planner, anchor })
        layout->addContainer(c);
    host.resize(700, 900);
    host.show();
    layout->setIsLargeContainerVisible(true);

    // First arrangement: placed at once, the map and planner come in from transparent.
    EXPECT_EQ(layout->frameAnimation(), nullptr);
    EXPECT_EQ(clocks->geometry(), target(*layout, Kind::WorldClocks));
    ASSERT_NE(layout->fadeIn(), nullptr);
    EXPECT_EQ(layout->fadeIn()->duration(), ZVLargeContainerLayout::kFadeMs);
    auto* mapEffect = qobject_cast<QGraphicsOpacityEffect*>(map->graphicsEffect());
    ASSERT_NE(mapEffect, nullptr);
    EXPECT_EQ(mapEffect->opacity(), 0);
    finish(layout->fadeIn());
    EXPECT_EQ(map->graphicsEffect(), nullptr);
    EXPECT_EQ(planner->graphicsEffect(), nullptr);

    // Showing the calendar glides the clocks down rather than jumping.
    const QRect clocksBefore = clocks->geometry();
    calendar = true;
    layout->updateResponsiveLargeDesign();
    ASSERT_NE(layout->frameAnimation(), nullptr);
    EXPECT_EQ(layout->frameAnimation()->duration(), ZVLargeContainerLayout::kPanelChangeMs);
    EXPECT_EQ(clocks->geometry(), clocksBefore);
    EXPECT_NE(target(*layout, Kind::WorldClocks), clocksBefore);
    finish(layout->frameAnimation());
    EXPECT_EQ(clocks->geometry(), target(*layout, Kind::WorldClocks));
    EXPECT_EQ(calendarPanel->geometry().height(), 300);

    // The planner shows before gliding in and hides only once it has glided out; a resize in
    // between still ends at the resized places.
    slider = true;
    layout->updateResponsiveLargeDesign();
    EXPECT_TRUE(planner->isVisible());
    finish(layout->frameAnimation());
    EXPECT_EQ(planner->geometry(), target(*layout, Kind::MeetingPlanner));
    slider = false;
    layout->updateResponsiveLargeDesign();
    ASSERT_NE(layout->frameAnimation(), nullptr);
    host.resize(700, 1000);
    layout->updateResponsiveLargeDesign();
    EXPECT_TRUE(planner->isVisible()) << "still gliding out";
    finish(layout->frameAnimation());
    EXPECT_FALSE(planner->isVisible());
    EXPECT_EQ(map->geometry(), target(*layout, Kind::Map));

    // A plain resize follows at once...
    calendar = false;
    layout->updateResponsiveLargeDesign();
    finish(layout->frameAnimation());
    host.resize(700, 950);
    layout->updateResponsiveLargeDesign();
    EXPECT_EQ(layout->frameAnimation(), nullptr);
    EXPECT_EQ(clocks->geometry(), target(*layout, Kind::WorldClocks));
    ASSERT_EQ(layout->lastResult().sliderPosition, ZVLargeLayoutResult::UnderClocks);
    // ...unless the anchor has to move inside the clocks' bottom.
    host.resize(700, 300);
    layout->updateResponsiveLargeDesign();
    ASSERT_EQ(layout->lastResult().sliderPosition, ZVLargeLayoutResult::InsideClocksBottom);
    ASSERT_NE(layout->frameAnimation(), nullptr);
    EXPECT_EQ(layout->frameAnimation()->duration(), ZVLargeContainerLayout::kAnchorMoveMs);
    finish(layout->frameAnimation());
    EXPECT_EQ(anchor->geometry(), target(*layout, Kind::GoToDate));
    EXPECT_EQ(clocks->geometry(), target(*layout, Kind::WorldClocks));
}

namespace {

// The lightest and darkest grey inside the gear button, drawn over the window.
std::pair<int, int> gearGreyRange(qint64 windowColor, QColor background)
{
    QXPreferencesModel::resetSharedInstanceForTesting();
    QXPreferencesModel::sharedInstance().worldClockModel()->setWindowColor(windowColor);
    ZVMainWindow window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(320, 420);
    window.show();
    ZVGearButton* gear = window.gearButton();
    // Drawn in its window, as its opacity applies there.
    const QImage image = window.grab(gear->geometry()).toImage();
    (void)background;
    int lightest = 0;
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            lightest = std::max(lightest, grey);
            darkest = std::min(darkest, grey);
        }
    }
    return { lightest, darkest };
}

} // namespace

// The gear stands out from the window in both window colours: lighter dots on the dark grey
// window, darker dots on the white one (dimmed, as the window is not the active one here).
TEST(MainWindowGear, GlyphFollowsTheWindowColour)
{
    const auto [darkLightest, darkDarkest] = gearGreyRange(0, QColor(0x2b, 0x2b, 0x2d));
    EXPECT_GT(darkLightest, darkDarkest + 30) << "lighter dots on the dark window";
    EXPECT_LT(darkDarkest, 80);
    const auto [lightLightest, lightDarkest] = gearGreyRange(1, Qt::white);
    EXPECT_LT(lightDarkest, lightLightest - 30) << "darker dots on the white window";
    EXPECT_GT(lightLightest, 200);
    QXPreferencesModel::resetSharedInstanceForTesting();
}

// The window paints its own colour setting, whatever the desktop palette: labels take their
// colour from that setting, so white labels must never stand on the desktop's light window.
TEST(MainWindowBackground, WindowIsFilledWithItsColourSetting)
{
    for (const qint64 windowColor : { 0, 1 }) {
        QXPreferencesModel::resetSharedInstanceForTesting();
        QXPreferencesModel::sharedInstance().worldClockModel()->setWindowColor(windowColor);
        ZVMainWindow window;
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(320, 420);
        window.show();
        const QImage image = window.grab().toImage();
        // A corner away from the gear and the clocks.
        const QColor corner = image.pixelColor(4, image.height() - 4);
        EXPECT_EQ(QXColor::isColorDark(corner), windowColor == 0)
            << windowColor << corner.name().toStdString();
        EXPECT_EQ(QXColor::isColorDark(corner), QXColor::isBackgroundDark()) << windowColor;
    }
    QXPreferencesModel::resetSharedInstanceForTesting();
}
