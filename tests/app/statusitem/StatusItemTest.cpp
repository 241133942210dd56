#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefTakeABreakModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/interfacekit/palette/QXColorContrast.h"
#include "app/interfacekit/shellservices/QXMenubarColors.h"
#include "app/statusitem/QXMenubarCombinedContentView.h"
#include "app/statusitem/QXMenubarItemUIView.h"
#include "app/statusitem/ZVIMoonPhase.h"
#include "app/statusitem/ZVMenubarManager.h"
#include "app/statusitem/ZVSIAnalogClock.h"
#include "app/statusitem/ZVSIDigitalClock.h"
#include "app/statusitem/ZVSIHandGeometry.h"
#include "app/statusitem/ZVSITakeaBreak.h"
#include "app/statusitem/ZVSIWeeks.h"
#include "app/statusitem/ZVStatusItemController.h"
#include "app/statusitem/ZVStatusItemPanelIcons.h"
#include "platform/core/AppearanceWatcher.h"
#include "platform/core/SystemAppearance.h"
#include "platform/ui/SteppedAnimationClock.h"
#include "platform/ui/statusitem/FakeStatusItem.h"
#include "tests/app/statusitem/FakeMenubarTime.h"
#include "tests/support/TestSupport.h"

#include "app/core/time/QXDateCalendarTimeZone.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// 2026-12-14 12:00:00 UTC.
constexpr double noon = 1797249600;
const QString digital = QString::fromLatin1(ZVMenubarManager::digitalClockIdentifier);
const QString analog = QString::fromLatin1(ZVMenubarManager::analogClockIdentifier);
const QString moon = QString::fromLatin1(ZVMenubarManager::moonPhaseIdentifier);
const QString takeABreak = QString::fromLatin1(ZVMenubarManager::takeABreakIdentifier);

struct StatusItemFixture : ::testing::Test {
    FakeMenubarTime time;
    RBPrefTimeFormatModel* clock() { return QXPreferencesModel::sharedInstance().clockModel(); }
    void SetUp() override
    {
        ZVSICommonItem::setTimeSourceForTesting(&time);
        platform::SystemAppearance::setOverrideForTesting(false);
        clock()->setDisplayTimeWithSeconds(0);
        clock()->setFlashTimeSeparators(0);
        clock()->setShowMoonPhase(0);
        QXPreferencesModel::sharedInstance().takeABreakModel()->setShowInMenubar(0);
    }
    void TearDown() override
    {
        ZVSICommonItem::setTimeSourceForTesting(nullptr);
        platform::SystemAppearance::setOverrideForTesting(std::nullopt);
        QXPreferencesDB::sharedInstance().updateArrayForkey(
            std::nullopt, QString::fromLatin1(ZVStatusItemController::orderKey));
    }
    // Shows the item with the digital clock at noon; answers its fake once the first icon is in.
    platform::FakeStatusItem* showDigitalClockAtNoon(ZVStatusItemController& controller)
    {
        clock()->setDigitalAnalogTimeSettingDigital(1);
        platform::FakeStatusItem* fake = nullptr;
        controller.setStatusItemFactory([&fake] {
            auto item = std::make_unique<platform::FakeStatusItem>();
            fake = item.get();
            return item;
        });
        time.set(noon);
        controller.setIsStatusItemHidden(false);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return fake;
    }
    static QStringList savedOrder()
    {
        QStringList order;
        for (const QVariant& v : QXPreferencesDB::sharedInstance().arrayForKey(
                 QString::fromLatin1(ZVStatusItemController::orderKey)))
            order << v.toString();
        return order;
    }
};

TEST_F(StatusItemFixture, RegistryKnowsEveryModuleAndNothingElse)
{
    for (const QString& id : ZVMenubarManager::knownIdentifiers())
        EXPECT_NE(ZVMenubarManager::instanceViewForIdentifier(id), nullptr) << id.toStdString();
    EXPECT_EQ(
        ZVMenubarManager::instanceViewForIdentifier(QStringLiteral("com.korvane.module.nothing")), nullptr);
}

// The minute rule over a sequence of ticks: which ticks redraw.
TEST_F(StatusItemFixture, GateRedrawsOncePerMinuteUnlessSecondsShow)
{
    struct Case {
        const char* name;
        bool seconds;
        std::vector<double> ticks;
        int expectedUpdates;
    };
    const Case cases[] = {
        { "12:00:05 to 12:00:59 then 12:01:00", false, {}, 2 },
        { "clock set back two minutes", false, { noon + 5, noon + 6, noon - 115 }, 2 },
        { "seconds on", true, { noon + 5, noon + 6, noon + 7 }, 3 },
    };
    for (const Case& c : cases) {
        clock()->setDisplayTimeWithSeconds(c.seconds ? 1 : 0);
        std::vector<double> ticks = c.ticks;
        if (ticks.empty()) {
            for (int s = 5; s <= 59; ++s)
                ticks.push_back(noon + s);
            ticks.push_back(noon + 60);
        }
        ZVSICommonItem item;
        for (double tick : ticks)
            time.set(tick);
        EXPECT_EQ(item.updateCount(), c.expectedUpdates) << c.name;
    }
}

TEST_F(StatusItemFixture, AnalogClockIgnoresSecondsAndDigitalFollowsThem)
{
    clock()->setDisplayTimeWithSeconds(1);
    auto analogView = ZVMenubarManager::instanceViewForIdentifier(analog);
    auto digitalView = ZVMenubarManager::instanceViewForIdentifier(digital);
    for (int s = 1; s <= 4; ++s)
        time.set(noon + s);
    EXPECT_EQ(analogView->updateCount(), 1);
    EXPECT_EQ(digitalView->updateCount(), 4);
}

TEST_F(StatusItemFixture, HandAnglesAtHalfPastThree)
{
    EXPECT_DOUBLE_EQ(ZVSIHandGeometry::hourAngle(15, 30), 105);
    EXPECT_DOUBLE_EQ(ZVSIHandGeometry::minuteAngle(30), 180);
    ZVSIAnalogClock view;
    EXPECT_EQ(view.outerRect(), QRectF(5, 2, 18, 18));
    time.set(noon + 3.5 * 3600); // 15:30 UTC
    EXPECT_EQ(view.hour(), 15);
    EXPECT_EQ(view.minutes(), 30);
}

TEST_F(StatusItemFixture, WeekNumberFollowsTheDate)
{
    ZVSIWeeks view;
    time.set(noon);
    EXPECT_FALSE(view.week().isEmpty());
    EXPECT_EQ(view.accessibilityLabel(), view.week());
    const int week = view.week().toInt();
    EXPECT_TRUE(week == 50 || week == 51) << week;

    // In the locale's digits, as the calendar's week column.
    {
        platform::ScopedLocaleAndTimeZone arabic(QStringLiteral("ar_EG"), QStringLiteral("UTC"));
        QXDateCalendarTimeZone::sharedInstance().setCurrentReferenceTimeZone(std::nullopt);
        view.updateComplication();
        EXPECT_TRUE(view.week() == QStringLiteral("٥٠") || view.week() == QStringLiteral("٥١"))
            << view.week().toStdString();
    }
    // The formatters leave the test's locale behind them.
    QXDateCalendarTimeZone::sharedInstance().setCurrentReferenceTimeZone(std::nullopt);
}

TEST_F(StatusItemFixture, MoonGeometryAndPhaseSteps)
{
    ZVIMoonPhase view;
    EXPECT_EQ(view.outerRect(), QRectF(5, 3, 16, 16));
    EXPECT_EQ(view.innerRect(), QRectF(6, 4, 14, 14));
    struct Case {
        float progress;
        float step;
    };
    for (Case c : { Case { 0, -1 }, Case { 0.5f, 0 }, Case { 1, 1 }, Case { 0.44f, -0.2f } })
        EXPECT_FLOAT_EQ(ZVIMoonPhase::terminatorStep(c.progress), c.step) << c.progress;
    EXPECT_NEAR(view.terminatorWidth(0.44f), 4.8, 1e-4);
    EXPECT_NEAR(view.terminatorWidth(0.5f), 2, 1e-4);
}

TEST_F(StatusItemFixture, TakeABreakRedrawsPerHundredthAndFormatsTheTimeLeft)
{
    ZVSITakeaBreak view;
    view.setCurrentTimerType(2);
    QCoreApplication::processEvents();
    const int before = view.updateCount();
    view.setElapsedTimePercentage(0.251);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.updateCount(), before + 1);
    view.setElapsedTimePercentage(0.254);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.updateCount(), before + 1);
    EXPECT_TRUE(ZVSITakeaBreak::toolTipForRemainingTime(3725).endsWith(QStringLiteral(": 01:02:05")));
    EXPECT_EQ(view.accessibilityLabel(), QStringLiteral("Take a Break Off"));
}

// The common pass turns every drawn pixel into the menu-bar colour and keeps its coverage.
TEST_F(StatusItemFixture, RecolourKeepsCoverageInLightAndDark)
{
    for (bool dark : { false, true }) {
        platform::SystemAppearance::setOverrideForTesting(dark);
        ZVSIAnalogClock view;
        time.set(noon + dark);
        view.updateComplication();
        const QImage image = view.render(2);
        const QColor label = QXMenubarColors::sharedInstance().qxStatusLabelColor();
        int opaque = 0;
        int partial = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() == 0)
                    continue;
                // Fully covered pixels take the label colour with its own alpha.
                const bool full = pixel.alpha() >= label.alpha() - 3;
                (full ? opaque : partial)++;
                if (full) {
                    EXPECT_NEAR(pixel.red(), label.red(), 2);
                    EXPECT_NEAR(pixel.green(), label.green(), 2);
                }
            }
        EXPECT_GT(opaque, 20) << dark;
        EXPECT_GT(partial, 0) << dark; // antialiased edges survive
        // The dial's centre and a corner stay empty.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    }
}

TEST_F(StatusItemFixture, ShieldClockKeepsItsOwnColour)
{
    auto view = ZVMenubarManager::instanceViewForIdentifier(digital);
    auto* clockView = static_cast<ZVSIDigitalClock*>(view.get());
    clockView->setIsForcedDark(true);
    clockView->setIsForScreenSaver(true);
    EXPECT_FALSE(clockView->recolours());
    EXPECT_EQ(clockView->textColor(), QColor(Qt::white));
}

TEST_F(StatusItemFixture, RowPlacesModulesWithGapsAndReordersByDrag)
{
    QXMenubarCombinedContentView row;
    for (const QString& id : { analog, moon, takeABreak })
        row.addViewForBundleIdentifierIsAnimated(
            ZVMenubarManager::instanceViewForIdentifier(id).release(), id, false);
    // Added one by one, they show in the reverse order.
    EXPECT_EQ(row.unitViewsOrder(), (QStringList { takeABreak, moon, analog }));
    EXPECT_DOUBLE_EQ(row.totalWidthViews(), 26 + 8 + 26 + 8 + 28);
    EXPECT_EQ(row.frame().width(), row.totalWidthViews());
    QStringList reported;
    QObject::connect(
        &row, &QXMenubarCombinedContentView::viewOrderDidUpdate, [&](const QStringList& o) { reported = o; });
    ASSERT_TRUE(row.qxDragStart(QPointF(5, 11)));
    row.qxDraggingTo(QPointF(5 + 40, 11));
    row.qxDragEnd();
    EXPECT_EQ(row.unitViewsOrder(), (QStringList { moon, takeABreak, analog }));
    EXPECT_EQ(reported, (QStringList { analog, takeABreak, moon }));
    EXPECT_FALSE(row.qxDragStart(QPointF(29, 11))) << "the gap starts no drag";
    row.removeViewForIdentifierIsAnimated(QStringLiteral("com.korvane.module.none"), true);
    EXPECT_EQ(row.unitViewsOrder().size(), 3);
}

// On screen, changes to the row animate: modules glide from where they were to their new places,
// an added module fades in, a removed one sinks out and goes away, and a drop glides the module
// into its slot before the order is reported. Each ends where the change without animation does.
TEST_F(StatusItemFixture, RowAnimatesAddRemoveAndReorderToTheirPlaces)
{
    platform::SteppedAnimationClock animationClock;
    QXMenubarItemUIView item;
    QXMenubarCombinedContentView& row = *item.combinedContentView();
    auto add = [&](const QString& id, bool animated) {
        auto view = ZVMenubarManager::instanceViewForIdentifier(id);
        ZVSICommonItem* module = view.get();
        row.addViewForBundleIdentifierIsAnimated(view.release(), id, animated);
        return QPointer<ZVSICommonItem>(module);
    };
    QPointer<ZVSICommonItem> analogView = add(analog, false);
    QPointer<ZVSICommonItem> moonView = add(moon, false);
    item.show();
    const double gap = row.distanceBetweenItems();
    auto x = [](const QPointer<ZVSICommonItem>& view) { return view->frame().x(); };
    auto settled = [&] { return zvtest::waitUntil([&] { return !row.isAnimating(); }); };
    // Animations begin on the next turn of the event loop; then the clock moves them.
    auto advance = [&](int milliseconds) {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        animationClock.step(milliseconds);
    };

    // Added: the row takes its new width at once (its window may move to keep an edge); the
    // others set off from where they were on screen.
    const int moonOnScreen = moonView->mapToGlobal(QPoint(0, 0)).x();
    QPointer<ZVSICommonItem> breakView = add(takeABreak, true);
    const double breakWidth = breakView->moduleSize().width();
    EXPECT_EQ(row.unitViewsOrder(), (QStringList { takeABreak, moon, analog }));
    EXPECT_DOUBLE_EQ(row.frame().width(), row.totalWidthViews());
    EXPECT_EQ(moonView->mapToGlobal(QPoint(0, 0)).x(), moonOnScreen);
    const double moonStart = x(moonView);
    EXPECT_DOUBLE_EQ(breakView->alphaValue(), 0);
    advance(100);
    EXPECT_GT(x(moonView), moonStart);
    EXPECT_LT(x(moonView), breakWidth + gap);
    EXPECT_GT(breakView->alphaValue(), 0);
    EXPECT_LT(breakView->alphaValue(), 1);
    advance(200);
    ASSERT_TRUE(settled());
    EXPECT_DOUBLE_EQ(x(breakView), 0);
    EXPECT_DOUBLE_EQ(x(moonView), breakWidth + gap);
    EXPECT_DOUBLE_EQ(x(analogView), row.distanceToTopInContainerForBundleIdentifier(analog));
    EXPECT_DOUBLE_EQ(breakView->alphaValue(), 1);

    // Removed: gone from the order and the width at once; the view sinks below the row, then goes.
    const int analogOnScreen = analogView->mapToGlobal(QPoint(0, 0)).x();
    row.removeViewForIdentifierIsAnimated(moon, true);
    EXPECT_EQ(row.unitViewsOrder(), (QStringList { takeABreak, analog }));
    EXPECT_DOUBLE_EQ(row.frame().width(), row.totalWidthViews());
    ASSERT_TRUE(moonView);
    EXPECT_EQ(analogView->mapToGlobal(QPoint(0, 0)).x(), analogOnScreen);
    const double analogStart = x(analogView);
    advance(100);
    EXPECT_LT(x(analogView), analogStart);
    EXPECT_GT(x(analogView), breakWidth + gap);
    EXPECT_LT(moonView->frame().y(), 0);
    advance(200);
    EXPECT_DOUBLE_EQ(moonView->frame().bottom(), 0);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(moonView);
    EXPECT_DOUBLE_EQ(x(analogView), breakWidth + gap);

    // Reordered: the module under the pointer follows it at once, the other makes room, and the
    // order is reported once the dropped module is in its slot; no drag starts meanwhile.
    QStringList reported;
    QObject::connect(
        &row, &QXMenubarCombinedContentView::viewOrderDidUpdate, [&](const QStringList& o) { reported = o; });
    ASSERT_TRUE(row.qxDragStart(QPointF(5, 11)));
    row.qxDraggingTo(QPointF(5 + 60, 11));
    EXPECT_DOUBLE_EQ(x(breakView), 60);
    EXPECT_DOUBLE_EQ(x(analogView), breakWidth + gap);
    advance(70);
    EXPECT_LT(x(analogView), breakWidth + gap);
    EXPECT_GT(x(analogView), 0);
    row.qxDragEnd();
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_FALSE(row.qxDragStart(QPointF(5, 11)));
    advance(200);
    ASSERT_TRUE(settled());
    EXPECT_EQ(reported, (QStringList { takeABreak, analog }));
    EXPECT_DOUBLE_EQ(x(analogView), 0);
    EXPECT_DOUBLE_EQ(x(breakView), analogView->moduleSize().width() + gap);
}

TEST_F(StatusItemFixture, MergeTableOfTheSavedOrder)
{
    struct Case {
        const char* name;
        QStringList saved;
        bool moonOn;
        QStringList expected;
        bool writes;
    };
    const Case cases[] = {
        { "unknown and unchosen identifiers leave",
            { QStringLiteral("com.korvane.module.weather"), digital, moon }, false, { digital }, true },
        { "a chosen module is appended", { digital }, true, { digital, moon }, true },
        { "no change writes nothing", { moon, digital }, true, { moon, digital }, false },
    };
    for (const Case& c : cases) {
        clock()->setDigitalAnalogTimeSettingDigital(1);
        clock()->setShowMoonPhase(c.moonOn ? 1 : 0);
        QVariantList saved;
        for (const QString& id : c.saved)
            saved << id;
        QXPreferencesDB::sharedInstance().updateArrayForkey(
            saved, QString::fromLatin1(ZVStatusItemController::orderKey));
        ZVStatusItemController controller;
        EXPECT_EQ(controller.updateListOfItems(), c.writes) << c.name;
        EXPECT_EQ(controller.menubarItemsOrder(), c.expected) << c.name;
        QXPreferencesDB::sharedInstance().updateArrayForkey(
            QVariantList { QStringLiteral("marker") }, QString::fromLatin1(ZVStatusItemController::orderKey));
        QCoreApplication::processEvents();
        EXPECT_EQ(savedOrder(), c.writes ? c.expected : QStringList { QStringLiteral("marker") }) << c.name;
    }
}

// A tick that changes nothing renders nothing; a new minute gives one new icon.
TEST_F(StatusItemFixture, IconChangesOncePerMinute)
{
    ZVStatusItemController controller;
    platform::FakeStatusItem* fake = showDigitalClockAtNoon(controller);
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(controller.currentPresentBundleIdentifiers(), (QStringList { digital }));
    EXPECT_EQ(savedOrder(), (QStringList { digital }));
    const int renders = controller.iconRenders();
    const int changes = fake->iconChanges;
    for (int s = 1; s < 60; ++s)
        time.set(noon + s);
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.iconRenders(), renders);
    time.set(noon + 60);
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.iconRenders(), renders + 1);
    EXPECT_EQ(fake->iconChanges, changes + 1);
    // One picture per offered height, each exactly that high and no wider, so that a panel with a
    // square slot of that size shows it as drawn.
    ASSERT_EQ(fake->icons.size(), ZVStatusItemPanelIcons::sizes().size());
    for (int i = 0; i < fake->icons.size(); ++i) {
        const int size = ZVStatusItemPanelIcons::sizes().at(i);
        const QImage& picture = fake->icons.at(i);
        SCOPED_TRACE(size);
        EXPECT_EQ(picture.height(), size);
        EXPECT_LE(picture.width(), size);
        EXPECT_GE(ZVStatusItemPanelIcons::inkBounds(picture).height(), size / 2);
    }

    int toggles = 0;
    QObject::connect(
        &controller, &ZVStatusItemController::toggleWindowRequested, [&](const QRect&) { ++toggles; });
    emit fake->activated(QPoint(100, 5));
    EXPECT_EQ(toggles, 1);
    controller.setIsStatusItemHidden(true);
    EXPECT_TRUE(controller.currentPresentBundleIdentifiers().isEmpty());
}

// With the window attached the highlight stays until the window closes; otherwise it flashes.
TEST_F(StatusItemFixture, HighlightStaysOnlyWithTheAttachedWindow)
{
    for (int mode : { 0, 2 }) {
        ZVStatusItemController controller;
        controller.setWindowModeProvider([mode] { return mode; });
        controller.setStatusItemFactory([] { return std::make_unique<platform::FakeStatusItem>(); });
        controller.setIsStatusItemHidden(false);
        QCoreApplication::processEvents();
        controller.setIsStatusItemHighlighted(true);
        EXPECT_TRUE(QXMenubarColors::sharedInstance().isMenubarItemHighlighted());
        if (mode == 0) {
            QTest::qWait(260);
            EXPECT_TRUE(controller.isStatusItemHighlighted());
        } else {
            EXPECT_TRUE(zvtest::waitUntil([&] { return !controller.isStatusItemHighlighted(); }));
        }
        controller.setIsStatusItemHighlighted(false);
    }
}

} // namespace

namespace {

// Where the digits of a tray picture are: pixels of the ink's own colour, opaque; and how many
// runs of columns they make (each digit is one, the narrow "1" included).
struct DigitInk {
    int top = 0, bottom = -1, columnRuns = 0, blurred = 0;
    int height() const { return bottom - top + 1; }
};

DigitInk digitInk(const QImage& picture, const QColor& ink)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    auto isInk = [&](int x, int y) {
        const QColor c = QColor::fromRgba(argb.pixel(x, y));
        return c.alpha() > 240 && std::abs(c.lightness() - ink.lightness()) < 40;
    };
    DigitInk found;
    found.top = argb.height();
    bool inRun = false;
    for (int x = 0; x < argb.width(); ++x) {
        bool column = false;
        for (int y = 0; y < argb.height(); ++y) {
            if (!isInk(x, y))
                continue;
            column = true;
            found.top = qMin(found.top, y);
            found.bottom = qMax(found.bottom, y);
        }
        if (column && !inRun)
            ++found.columnRuns;
        inRun = column;
    }
    // Inside the digits' rows every pixel is either ink or the plate: nothing smeared between.
    for (int y = found.top; y <= found.bottom; ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = QColor::fromRgba(argb.pixel(x, y));
            if (!isInk(x, y) && c.alpha() > 16 && std::abs(c.lightness() - ink.lightness()) < 200)
                ++found.blurred;
        }
    return found;
}

} // namespace

// The tray clock is readable where xfce4-panel puts it, a 22-pixel square on its default panel:
// every digit, 11 pixels high or more, crisp, on a plate of the opposite lightness, with nothing
// for the panel to shrink. A host with a smaller slot still gets a picture of its size.
TEST(StatusItemPanelIcons, TimeReadsElevenPixelsHighInAPanelSlot)
{
    struct Case {
        const char* hours;
        const char* minutes;
    };
    for (const QColor& ink : { QColor(0x1d, 0x1d, 0x1f), QColor(0xf2, 0xf2, 0xf2) }) {
        for (const Case& c :
            { Case { "12", "45" }, Case { "9", "07" }, Case { "23", "59" }, Case { "10", "11" } }) {
            SCOPED_TRACE(ink.name().toStdString() + " " + c.hours + ":" + c.minutes);
            const QList<QImage> offered = ZVStatusItemPanelIcons::pictures(
                { QString::fromLatin1(c.hours), QString::fromLatin1(c.minutes) }, QImage(), ink);
            ASSERT_EQ(offered.size(), ZVStatusItemPanelIcons::sizes().size());
            for (const QImage& picture : offered)
                EXPECT_TRUE(picture.width() <= 22 && picture.height() <= 22) << "the panel would shrink it";
            const DigitInk digits = digitInk(ZVStatusItemPanelIcons::inSlot(offered, 22), ink);
            EXPECT_GE(digits.height(), 11);
            EXPECT_EQ(digits.columnRuns, int(qstrlen(c.hours) + qstrlen(c.minutes)));
            EXPECT_EQ(digits.blurred, 0);
        }
    }
    // Digits the segments cannot draw fall back to the desktop's font, hours over minutes.
    const QImage arabic = ZVStatusItemPanelIcons::pictures(
        { QStringLiteral("\u0661\u0662"), QStringLiteral("\u0664\u0665") }, QImage(), Qt::black)
                              .value(1);
    EXPECT_EQ(arabic.height(), 22);
    EXPECT_FALSE(ZVStatusItemPanelIcons::inkBounds(arabic).isNull());
    // Any other row of modules is cropped to what it draws and fitted into the slot.
    QImage row(80, 44, QImage::Format_ARGB32_Premultiplied);
    row.fill(Qt::transparent);
    QPainter(&row).fillRect(QRect(10, 10, 20, 20), Qt::black);
    const QImage fitted = ZVStatusItemPanelIcons::fittedRow(row, 22);
    EXPECT_EQ(fitted.size(), QSize(22, 22));
    EXPECT_EQ(ZVStatusItemPanelIcons::inkBounds(fitted).size(), QSize(22, 22));
}

// The slot's clock shows what the menu-bar clock shows of the time: a colon unless separators are
// hidden (blank, in the same place, on a flashing colon's off second) and the AM/PM mark under
// the digits when it is on, with the digits still 11 pixels high in the 22-pixel slot.
TEST(StatusItemPanelIcons, TimeInTheSlotHasItsColonAndAmPmMark)
{
    const QColor ink(0xf2, 0xf2, 0xf2);
    struct Case {
        const char* name;
        ZVStatusItemPanelIcons::Time time;
        int columnRuns; // in the digits' rows: digits, and the colon when drawn
        bool mark;
    };
    const Case cases[] = {
        { "hidden separators", { "8", "19" }, 3, false },
        { "colon", { "8", "19", true }, 4, false },
        { "flashing colon off", { "8", "19", true, true }, 3, false },
        { "colon and PM", { "8", "19", true, false, "PM" }, 4, true },
        { "two-digit hours and AM", { "12", "45", true, false, "AM" }, 5, true },
        { "a long mark is narrowed", { "12", "45", true, false, "nachm." }, 5, true },
    };
    int blinkWidth[2] = { 0, 0 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = ZVStatusItemPanelIcons::segmentTime(c.time, 22, ink);
        ASSERT_FALSE(picture.isNull());
        EXPECT_LE(picture.width(), 22);
        const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
        auto isInk = [&](int x, int y) {
            const QColor p = QColor::fromRgba(argb.pixel(x, y));
            return p.alpha() > 200 && p.lightness() > 160;
        };
        // Rows with ink, in bands: the digits first, then (apart) the mark.
        QList<std::pair<int, int>> bands;
        for (int y = 0; y < argb.height(); ++y) {
            bool row = false;
            for (int x = 0; x < argb.width() && !row; ++x)
                row = isInk(x, y);
            if (row && (bands.isEmpty() || bands.last().second != y - 1))
                bands.append({ y, y });
            else if (row)
                bands.last().second = y;
        }
        ASSERT_EQ(bands.size(), c.mark ? 2 : 1);
        EXPECT_GE(bands.at(0).second - bands.at(0).first + 1, 11);
        if (c.mark)
            EXPECT_GE(bands.at(1).second - bands.at(1).first + 1, 2);
        int runs = 0;
        bool inRun = false;
        for (int x = 0; x < argb.width(); ++x) {
            bool column = false;
            for (int y = bands.at(0).first; y <= bands.at(0).second && !column; ++y)
                column = isInk(x, y);
            runs += column && !inRun ? 1 : 0;
            inRun = column;
        }
        EXPECT_EQ(runs, c.columnRuns);
        if (c.time.separator && !c.mark)
            blinkWidth[c.time.separatorBlank ? 1 : 0] = picture.width();
    }
    EXPECT_EQ(blinkWidth[0], blinkWidth[1]) << "a flashing colon moves the digits";
}

// Outside a panel the row shows in a window of its own and no host reads the pictures: they are
// made when a panel takes the item.
TEST_F(StatusItemFixture, PicturesWaitForAPanel)
{
    clock()->setDigitalAnalogTimeSettingDigital(1);
    ZVStatusItemController controller;
    platform::FakeStatusItem* fake = nullptr;
    controller.setStatusItemFactory([&fake] {
        auto item = std::make_unique<platform::FakeStatusItem>();
        item->inPanel = false;
        fake = item.get();
        return item;
    });
    time.set(noon);
    controller.setIsStatusItemHidden(false);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_NE(fake, nullptr);
    time.set(noon + 60);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fake->icons.isEmpty());
    EXPECT_FALSE(fake->title.isEmpty()) << "the time, for hosts that show a label";
    fake->inPanel = true;
    emit fake->placementChanged(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(fake->icons.size(), ZVStatusItemPanelIcons::sizes().size());
}

// A switch between light and dark redraws the modules once, in the new colour.
TEST_F(StatusItemFixture, ThemeSwitchRedrawsTheModulesOnce)
{
    ZVStatusItemController controller;
    platform::FakeStatusItem* fake = showDigitalClockAtNoon(controller);
    ASSERT_NE(fake, nullptr);
    ASSERT_FALSE(fake->icons.isEmpty());
    const bool dark = platform::SystemAppearance::isDark();
    const int renders = controller.iconRenders();
    // The most opaque pixel of the largest picture: the digits' own colour.
    auto inkColor = [&] {
        const QImage picture = fake->icons.constLast().convertToFormat(QImage::Format_ARGB32);
        QRgb best = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) > qAlpha(best))
                    best = picture.pixel(x, y);
        return QColor(qRed(best), qGreen(best), qBlue(best));
    };
    const QColor before = inkColor();

    platform::SystemAppearance::setOverrideForTesting(!dark);
    platform::AppearanceWatcher::sharedInstance().check();
    platform::AppearanceWatcher::sharedInstance().check(); // nothing changed since
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.iconRenders(), renders + 1);
    EXPECT_NE(inkColor(), before);
    EXPECT_EQ(inkColor().lightness() > 128, !dark);

    platform::SystemAppearance::setOverrideForTesting(std::nullopt);
    platform::AppearanceWatcher::sharedInstance().check();
    QCoreApplication::processEvents();
}

namespace {

// The largest contrast of the picture's pixels with its plate, shown on a panel of `panel`.
double contrastOnPlate(const QImage& picture, const QColor& panel)
{
    QImage shown(picture.size(), QImage::Format_RGB32);
    shown.fill(panel);
    QPainter painter(&shown);
    painter.drawImage(0, 0, picture);
    painter.end();
    const QColor plate = shown.pixelColor(shown.width() / 2, 1);
    double best = 1;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            best = std::max(best, QXColorContrast::contrastRatio(shown.pixelColor(x, y), plate));
    return best;
}

} // namespace

// A panel gives an item one square slot: each chosen module gets an item of its own there, in
// the row's order, drawn as high as the slot allows on a plate that reads on a light or dark panel.
TEST_F(StatusItemFixture, InAPanelEachModuleHasAnItemOfItsOwn)
{
    for (const bool xfce : { false, true }) {
        SCOPED_TRACE(xfce ? "a panel that puts new items first" : "a panel that adds items in turn");
        const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
        qputenv("XDG_CURRENT_DESKTOP", xfce ? "XFCE" : "GNOME");
        clock()->setDigitalAnalogTimeSettingDigital(1);
        clock()->setShowMoonPhase(1);
        QXPreferencesModel::sharedInstance().takeABreakModel()->setShowInMenubar(1);
        std::vector<platform::FakeStatusItem*> made;
        ZVStatusItemController controller;
        controller.setStatusItemFactory([&made] {
            auto item = std::make_unique<platform::FakeStatusItem>();
            made.push_back(item.get());
            return item;
        });
        time.set(noon);
        controller.setIsStatusItemHidden(false);
        ASSERT_TRUE(zvtest::waitUntil([&] { return controller.moduleStatusItems().size() == 2; }));
        QCoreApplication::processEvents();
        auto* first = static_cast<platform::FakeStatusItem*>(controller.menubarStatusItem());
        const QList<platform::StatusItem*> beside = controller.moduleStatusItems();
        // Registered in the order that shows the row's order (the module chosen last first): in
        // that order, or oldest first for a panel that puts each new item ahead of the others.
        ASSERT_EQ(made.size(), 3u);
        EXPECT_EQ(made.at(0), first);
        EXPECT_EQ(made.at(1), beside.at(0));
        EXPECT_EQ(made.at(2), beside.at(1));
        for (platform::FakeStatusItem* item : made) {
            ASSERT_EQ(item->icons.size(), ZVStatusItemPanelIcons::sizes().size());
            const QImage& picture = item->icons.last();
            const int size = ZVStatusItemPanelIcons::sizes().last();
            EXPECT_EQ(picture.height(), size);
            EXPECT_LE(picture.width(), size);
            EXPECT_GE(ZVStatusItemPanelIcons::inkBounds(picture).height(), size / 2)
                << "as high as the slot allows";
            for (const QColor panel : { QColor(0x35, 0x35, 0x35), QColor(0xf0, 0xf0, 0xf0) })
                EXPECT_GE(contrastOnPlate(picture, panel), 4.5) << panel.name().toStdString();
        }

        // Each item's tool tip is its module's: the moon's phase, or else the clock's text.
        auto* moonFake = static_cast<platform::FakeStatusItem*>(beside.at(0));
        EXPECT_TRUE(moonFake->toolTipText.contains(QStringLiteral("Moon")))
            << moonFake->toolTipText.toStdString();
        auto* clockFake = xfce ? first : static_cast<platform::FakeStatusItem*>(beside.at(1));
        EXPECT_FALSE(clockFake->toolTipText.isEmpty());
        EXPECT_FALSE(clockFake->toolTipText.contains(QStringLiteral("Moon")));

        // With the window open, every picture is drawn on the highlight's plate; closed, none is.
        const auto onPlate = [](const QImage& picture) {
            const QColor plate = ZVStatusItemPanelIcons::highlightPlate();
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (picture.pixelColor(x, y).rgb() == plate.rgb())
                        return true;
            return false;
        };
        for (const bool open : { true, false }) {
            controller.setIsStatusItemHighlighted(open);
            QCoreApplication::processEvents();
            for (platform::FakeStatusItem* item : made)
                EXPECT_EQ(onPlate(item->icons.last()), open) << (open ? "open" : "closed");
        }

        // The break module's own item switches the cycle; another opens the window.
        int toggles = 0;
        QObject::connect(
            &controller, &ZVStatusItemController::toggleWindowRequested, [&](const QRect&) { ++toggles; });
        ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
        const bool breakOn = menus->isTakeABreakOn();
        platform::StatusItem* breakItem = xfce ? beside.at(1) : static_cast<platform::StatusItem*>(first);
        platform::StatusItem* moonItem = beside.at(0);
        emit breakItem->activated(QPoint(10, 5));
        EXPECT_NE(menus->isTakeABreakOn(), breakOn);
        menus->setIsTakeABreakOn(breakOn);
        emit moonItem->activated(QPoint(40, 5));
        EXPECT_EQ(toggles, 1);

        // A module chosen later: a panel that keeps the place of the items it has seen keeps them
        // and gets the new one alone, which it puts ahead of them, at the row's leading end; one
        // that places items as they arrive gets all of them again, the new one first.
        clock()->setShowWeekAsIcon(1);
        ASSERT_TRUE(zvtest::waitUntil([&] { return controller.moduleStatusItems().size() == 3; }));
        QCoreApplication::processEvents();
        const QList<platform::StatusItem*> after = controller.moduleStatusItems();
        if (xfce) {
            EXPECT_EQ(made.size(), 4u);
            EXPECT_EQ(after.mid(0, 2), beside);
            EXPECT_EQ(after.at(2), made.back());
        } else {
            EXPECT_EQ(made.size(), 6u);
            EXPECT_EQ(after, (QList<platform::StatusItem*> { made.at(3), made.at(4), made.at(5) }));
        }
        clock()->setShowWeekAsIcon(0);
        ASSERT_TRUE(zvtest::waitUntil([&] { return controller.moduleStatusItems().size() == 2; }));

        // Out of the panel the row shows in the strip window: no items beside the first.
        first->inPanel = false;
        emit first->placementChanged(false);
        EXPECT_TRUE(zvtest::waitUntil([&] { return controller.moduleStatusItems().isEmpty(); }));
        controller.setIsStatusItemHidden(true);
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        clock()->setShowMoonPhase(0);
        QXPreferencesModel::sharedInstance().takeABreakModel()->setShowInMenubar(0);
        QXPreferencesDB::sharedInstance().updateArrayForkey(
            std::nullopt, QString::fromLatin1(ZVStatusItemController::orderKey));
    }
}

// The window opens under the item clicked last in a panel, also after the items were made anew (a
// window mode without the item, then with it again); outside a panel, under the strip.
TEST_F(StatusItemFixture, TheLastClickInAPanelOutlivesTheItems)
{
    std::vector<platform::FakeStatusItem*> made;
    ZVStatusItemController controller;
    controller.setStatusItemFactory([&made] {
        auto item = std::make_unique<platform::FakeStatusItem>();
        item->frame = QRect(10, 880, 1, 1); // where the panel keeps it, before a click
        made.push_back(item.get());
        return item;
    });
    time.set(noon);
    controller.setIsStatusItemHidden(false);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(controller.statusItemFrame(), QRect(10, 880, 1, 1));
    made.back()->frame = QRect(1300, 885, 1, 1);
    emit made.back()->activated(QPoint(1300, 885));
    controller.setIsStatusItemHidden(true);
    controller.setIsStatusItemHidden(false);
    EXPECT_EQ(controller.statusItemFrame(), QRect(1300, 885, 1, 1));
    made.back()->inPanel = false;
    made.back()->frame = QRect(1360, 0, 80, 22);
    EXPECT_EQ(controller.statusItemFrame(), QRect(1360, 0, 80, 22));
    controller.setIsStatusItemHidden(true);
}
