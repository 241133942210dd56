#include "tests/app/planner/PlannerFixture.h"

#include "app/clockfaces/base/ZVClockFaceOptions.h"
#include "app/clockfaces/deletebutton/QXDeleteButton.h"
#include "app/clockfaces/digitaltext/ZVClockDigitalTexts.h"
#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/text/QXTextLabel.h"
#include "app/planner/QXMeetingPlannerCompactContainerView.h"
#include "app/planner/QXMeetingPlannerSliderView.h"
#include "app/planner/QXSliderMeetingPlanner.h"
#include "app/planner/QXSliderPanelFullDateAndTime.h"
#include "app/planner/QXSliderRangeKnobGeometry.h"
#include "app/planner/QXSliderRangeMeetingPlanner.h"

#include "app/planner/QXSliderRangeMeetingPlannerKnob.h"
#include "app/planner/QXSliderRangeUnitView.h"
#include "app/planner/QXSliderRangesController.h"
#include "app/planner/QXSliderUnitRangeMeetingPlannerOverlayKnob.h"
#include "app/worldclocks/ZVWorldClocksController.h"
#include "platform/core/AccessibilityAnnouncer.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/View.h"
#include "tests/support/TestSupport.h"
#include <QDateTime>
#include <QTimeZone>

#include <QAccessible>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWidget>
#include <cmath>

namespace {

using Strip = QXSliderRangeMeetingPlanner;

// A clock on UTC with the usual working hours (9 to 17, then amber until 20) and weekends off.
QVariantMap officeInUtc()
{
    return zvtest::cityEntry(
        "Zero", "UTC", { { "WorkingHours", ZVUCPreferences::defaultBusinessHours(std::nullopt) } });
}

TEST_F(PlannerFixture, StripDaysFollowTheClocksCalendarAcrossDaylightSavingAndDaysOff)
{
    modelWith({ { "ny", zvtest::cityEntry("New York", "America/New_York") }, { "utc", officeInUtc() } });
    Strip strip(&timer());
    strip.resize(300, 6);
    strip.setBundleIdentifier("ny");
    const QXSliderRangeMeetingPlannerGeometry g(6);
    struct Case {
        platform::Date day;
        int lights;
    };
    // Index of a UTC day; New York's local day of that index starts 4 or 5 hours later.
    const Case cases[] = { { zvtest::utc(2026, 3, 8, 12), 92 }, { zvtest::utc(2026, 3, 9, 12), 96 },
        { zvtest::utc(2026, 11, 1, 12), 100 }, { zvtest::utc(2026, 11, 2, 12), 96 } };
    for (const Case& c : cases) {
        const Strip::Day& day = strip.dayForIndex(g.indexForInstant(c.day.timeIntervalSince1970()));
        EXPECT_EQ(day.lights, c.lights);
        EXPECT_EQ(day.status.size(), c.lights);
        EXPECT_EQ(std::fmod(day.localMidnight - g.utcMidnightForIndex(day.index), 3600), 0);
    }

    // Sunday is a day off of the UTC clock: every light of that day is red, Monday's are not.
    strip.setBundleIdentifier("utc");
    const Strip::Day& sunday
        = strip.dayForIndex(g.indexForInstant(zvtest::utc(2026, 12, 13, 12).timeIntervalSince1970()));
    EXPECT_EQ(sunday.status.count(2), 96);
    const Strip::Day& monday
        = strip.dayForIndex(g.indexForInstant(zvtest::utc(2026, 12, 14, 12).timeIntervalSince1970()));
    EXPECT_EQ(monday.status.at(40), 0); // 10:00 within business hours
    EXPECT_EQ(monday.status.at(72), 1); // 18:00 after them
    EXPECT_EQ(monday.status.at(8), 2); // 02:00 do not disturb
}

// Zones east of UTC change their clocks before the UTC midnight of the day: each local day still
// begins at its own midnight and ends where the next one begins, so no hour of the strip is bare
// and none is drawn twice, and a day that springs forward has 92 lights, one that falls back 100.
TEST_F(PlannerFixture, StripDaysMeetAtTheClocksMidnightsOnItsDaylightSavingDays)
{
    modelWith({ { "syd", zvtest::cityEntry("Sydney", "Australia/Sydney") },
        { "akl", zvtest::cityEntry("Auckland", "Pacific/Auckland") } });
    Strip strip(&timer());
    strip.resize(300, 6);
    const QXSliderRangeMeetingPlannerGeometry g(6);
    struct Case {
        const char* clock;
        const char* zone;
        QDate changeDay; // the local date on which the clock changes
        int lights;
    } cases[] = {
        { "syd", "Australia/Sydney", QDate(2026, 4, 5), 100 },
        { "syd", "Australia/Sydney", QDate(2026, 10, 4), 92 },
        { "akl", "Pacific/Auckland", QDate(2026, 4, 5), 100 },
        { "akl", "Pacific/Auckland", QDate(2026, 9, 27), 92 },
    };
    for (const Case& c : cases) {
        strip.setBundleIdentifier(c.clock);
        const QTimeZone zone(c.zone);
        for (const QDate& date : { c.changeDay.addDays(-1), c.changeDay, c.changeDay.addDays(1) }) {
            const double utcMidnight = double(QDateTime(date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch());
            const Strip::Day& day = strip.dayForIndex(g.indexForInstant(utcMidnight + 43200));
            const double midnight = double(QDateTime(date, QTime(0, 0), zone).toSecsSinceEpoch());
            const double next = double(QDateTime(date.addDays(1), QTime(0, 0), zone).toSecsSinceEpoch());
            const std::string what = std::string(c.zone) + " " + date.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(day.localMidnight, midnight) << what;
            EXPECT_EQ(day.lights, date == c.changeDay ? c.lights : 96) << what;
            // Drawn from its midnight, one light a quarter of an hour: it ends where the next begins.
            EXPECT_EQ(utcMidnight - day.utcOffset + 900.0 * day.lights, next) << what;
        }
    }
}

TEST_F(PlannerFixture, StripMovesPastAMinuteAndMutesEveryDayButThePlannedOne)
{
    modelWith({ { "utc", officeInUtc() } });
    QWidget window;
    window.resize(300, 6);
    auto* strip = new Strip(&timer(), &window);
    strip->setLayoutGeometry(QRectF(0, 0, 300, 6));
    strip->setBundleIdentifier("utc");
    const double noon = zvtest::utc(2026, 12, 14, 12).timeIntervalSince1970();
    strip->setDate(noon);
    EXPECT_EQ(strip->movedDate(), noon);
    strip->setDate(noon + 45);
    EXPECT_EQ(strip->movedDate(), noon);
    strip->setDate(noon + 61);
    EXPECT_EQ(strip->movedDate(), noon + 61);

    // At 10:00 on Monday the centre shows Monday's green in full colour.
    strip->setDate(zvtest::utc(2026, 12, 14, 10).timeIntervalSince1970());
    QImage picture = strip->grab().toImage();
    const QColor green = QXColor::ledGreenColor();
    EXPECT_NEAR(picture.pixelColor(152, 3).hueF(), green.hueF(), 0.02);
    EXPECT_NEAR(picture.pixelColor(152, 3).valueF(), green.valueF(), 0.05);
    // At 01:00 the centre is Monday's night in full red; the left end is Sunday, a day off, muted.
    strip->setDate(zvtest::utc(2026, 12, 14, 1).timeIntervalSince1970());
    picture = strip->grab().toImage();
    const QColor centre = picture.pixelColor(152, 3);
    const QColor left = picture.pixelColor(5, 3);
    EXPECT_NEAR(centre.hueF(), QXColor::ledRedColor().hueF(), 0.02);
    EXPECT_NEAR(left.valueF(), QXSliderRangeMeetingPlannerGeometry::colorForLed(2, false).valueF(), 0.03);
    EXPECT_LT(left.valueF(), centre.valueF() - 0.1);
    EXPECT_LT(left.saturationF(), centre.saturationF());
    // Past local midnight the planned day changes: Monday turns muted.
    strip->setDate(zvtest::utc(2026, 12, 15, 0, 30).timeIntervalSince1970());
    const auto& days = strip->visibleDays();
    int full = 0;
    for (const auto& [index, x] : days)
        full += strip->dayForIndex(index).isSameDay ? 1 : 0;
    EXPECT_EQ(full, 1);
    EXPECT_FALSE(strip
                     ->dayForIndex(QXSliderRangeMeetingPlannerGeometry(6).indexForInstant(
                         zvtest::utc(2026, 12, 14, 12).timeIntervalSince1970()))
                     .isSameDay);
}

TEST_F(PlannerFixture, SliderWritesTheTimerAndFollowsItBack)
{
    QXSliderMeetingPlanner slider(&timer());
    slider.resize(222, 20);
    slider.bindToTimer();
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(155, 10));
    EXPECT_GT(timer().doubleTimeValue(), 0);
    EXPECT_NEAR(slider.knobFrame().center().x(), 155, 1.0);
    // A double click resets without moving to the second click first.
    QTest::mouseDClick(&slider, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(timer().doubleTimeValue(), 0);
    EXPECT_NEAR(slider.knobFrame().center().x(), 111, 1e-9);
    // The keyboard steps one 15-minute step.
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_NEAR(timer().doubleTimeValue(), 100.0 / 96, 1e-5);
    EXPECT_EQ(timer().doubleRealTimeValue(), 15);
    // Too narrow for a track: the knob rests in the middle and the time stays finite.
    slider.resize(15, 20);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(14, 10));
    EXPECT_EQ(timer().doubleTimeValue(), 0);
    EXPECT_TRUE(std::isfinite(timer().date()));
    EXPECT_NEAR(slider.knobFrame().center().x(), 7.5, 1e-9);
    // Assistive technologies find it only while the planner is shown without the add-city panel.
    EXPECT_TRUE(slider.isAccessibilityElement());
    menus()->setIsAddCityPanelVisible(true);
    EXPECT_FALSE(slider.isAccessibilityElement());
    EXPECT_TRUE(slider.accessibleName().isEmpty());
}

TEST_F(PlannerFixture, PanelOpensWithAPlannedTimeAndClosesHalfASecondAfterLiveTime)
{
    QXMeetingPlannerCompactContainerView planner(&timer());
    planner.resize(300, 60);
    planner.initCustomControl();
    QXMeetingPlannerSliderView* view = planner.sliderView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isOpen());
    timer().setDoubleTimeValue(10);
    EXPECT_TRUE(view->isOpen());
    settle();
    EXPECT_FALSE(view->panel()->qxStringValue().isEmpty());
    ZVWorldClocksModel::sharedInstance().selectWorldClockForBundleIdentifier("A");
    timer().resetDoubleTimeValue();
    EXPECT_TRUE(view->isOpen());
    QTest::qWait(300);
    timer().setDoubleTimeValue(5); // set again within the half second: stays open, keeps the selection
    QTest::qWait(400);
    EXPECT_TRUE(view->isOpen());
    EXPECT_EQ(ZVWorldClocksModel::sharedInstance().worldClockSelected(), QStringList { "A" });
    timer().resetDoubleTimeValue();
    QTest::qWait(650);
    EXPECT_FALSE(view->isOpen());
    EXPECT_TRUE(ZVWorldClocksModel::sharedInstance().worldClockSelected().isEmpty());
}

// The planned-time label is left alone while the user cannot see it (a window closed or not yet
// opened since the program started at login, a planner not shown, a panel closed at live time),
// and is right again once it shows.
TEST_F(PlannerFixture, PlannedTimeLabelIsLeftAloneWhileHiddenAndCatchesUpWhenItShows)
{
    enum class Away { WindowClosed, WindowNeverOpened, PlannerHidden, PanelClosed };
    const std::pair<Away, const char*> cases[]
        = { { Away::WindowClosed, "window closed" }, { Away::WindowNeverOpened, "window never opened" },
              { Away::PlannerHidden, "planner hidden" }, { Away::PanelClosed, "panel closed at live time" } };
    for (const auto& [away, what] : cases) {
        SCOPED_TRACE(what);
        QWidget window;
        window.resize(300, 60);
        auto& planner = *new QXMeetingPlannerCompactContainerView(&timer(), &window);
        planner.resize(300, 60);
        planner.initCustomControl();
        if (away != Away::WindowNeverOpened)
            window.show();
        timer().setDoubleTimeValue(10);
        QXSliderPanelFullDateAndTime* panel = planner.sliderView()->panel();
        const double noon = 1781006400; // 2026-06-09 12:00 UTC
        panel->setDate(noon);
        settle();
        const QString first = panel->qxStringValue();
        ASSERT_FALSE(first.isEmpty()); // a text to lay the window out with

        switch (away) {
        case Away::WindowClosed:
            window.hide();
            break;
        case Away::WindowNeverOpened:
            break;
        case Away::PlannerHidden:
            planner.hide();
            break;
        case Away::PanelClosed:
            timer().resetDoubleTimeValue();
            planner.sliderView()->closePanelAfterDelay();
            ASSERT_TRUE(panel->isHidden());
            break;
        }
        panel->setDate(noon + 2 * 3600);
        settle();
        EXPECT_EQ(panel->qxStringValue(), first);

        if (away == Away::PlannerHidden)
            planner.show();
        else if (away == Away::PanelClosed)
            timer().setDoubleTimeValue(10);
        else
            window.show();
        EXPECT_NE(panel->qxStringValue(), first);
        settle();
        EXPECT_EQ(panel->qxStringValue(),
            QXDateTimeFormatter::sharedInstance().stringLabelDateAndTime(platform::Date(panel->date())));
        timer().resetDoubleTimeValue();
    }
}

// The rows stand as the world-clock list shows the clocks: the last stored, the newest, on top.
TEST_F(PlannerFixture, RowsStandInTheOrderOfTheWorldClockList)
{
    modelWith(
        { { "A", zvtest::cityEntry("Alpha", "Europe/Paris") },
            { "B", zvtest::cityEntry("Beta", "Asia/Tokyo") }, { "C", zvtest::cityEntry("Gamma", "UTC") } },
        { "A", "B", "C" });
    platform::View listContainer;
    listContainer.setTranslatesAutoresizingMaskIntoConstraints(true);
    listContainer.setFrame(QRectF(0, 0, 600, 300));
    ZVWorldClocksController list;
    list.initCustomControlInContainerIsHorizontalStackingIsMiniMode(&listContainer, false, false);
    ASSERT_TRUE(zvtest::waitUntil([&] { return list.isInitCompleted(); }));
    QWidget container;
    container.resize(600, 300);
    QXSliderRangesController rows(&timer());
    rows.initCustomControlInContainer(&container);
    settle();
    EXPECT_EQ(rows.rowIds(), (QStringList { "C", "B", "A" }));
    EXPECT_EQ(rows.rowIds(), list.contentView()->unitViewsOrder());
    for (qsizetype i = 1; i < rows.rowIds().size(); ++i)
        EXPECT_GT(rows.rowFor(rows.rowIds().at(i))->y(), rows.rowFor(rows.rowIds().at(i - 1))->y());

    // A clock added later comes on top of both.
    ZVUCPreferences::unitClockAddNewCityWithDico(zvtest::cityEntry("Delta", "America/New_York"));
    ASSERT_TRUE(zvtest::waitUntil(
        [&] { return rows.rowIds().size() == 4 && list.contentView()->unitViewsOrder().size() == 4; }));
    settle();
    EXPECT_EQ(
        rows.rowIds().constFirst(), ZVWorldClocksModel::sharedInstance().worldClocksOrder().constLast());
    EXPECT_EQ(rows.rowIds(), list.contentView()->unitViewsOrder());
}

// Each row's part of the knob shows its clock's time at the planned time and at the end of the
// range with the time complications, and a screen reader hears the city with those times.
TEST_F(PlannerFixture, RowsShowAndSayThePlannedTimeAndTheEndOfTheRange)
{
    ZVClockFaceOptions::setGlobalClockOptionOverride(0x2); // 12-hour, no seconds
    const auto restore = qScopeGuard([] { ZVClockFaceOptions::setGlobalClockOptionOverride(std::nullopt); });
    timer().setIsWindowDateActive(true); // the window shows
    QWidget container;
    container.resize(600, 200);
    QXSliderRangesController rows(&timer());
    rows.initCustomControlInContainer(&container);
    settle();
    QXSliderRangeUnitView* a = rows.rowFor("A");
    ASSERT_NE(a, nullptr);
    auto* end = a->overlayKnob()->findChild<ZVClockDigitalEndDate*>();
    ASSERT_NE(end, nullptr);
    ZVClockDigitalRegular* start = a->overlayKnob()->mainClockComplication();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isMapPin()); // the global time format, as pin cards
    EXPECT_EQ(start->qxStringValue(), "4:30");
    EXPECT_TRUE(end->isHidden()) << "no room for the end at range 0";
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(a);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), "Alpha, " + start->qxStringValue());

    // An hour later with an hour's range: 17:30 to 18:30 in Paris, said too.
    timer().setDoubleTimeValue(4 * 100.0 / 96);
    timer().setDoubleRealTimeScrubRightValue(60);
    settle();
    EXPECT_EQ(start->qxStringValue(), "5:30");
    EXPECT_FALSE(end->isHidden());
    EXPECT_EQ(end->qxStringValue(), "6:30");
    EXPECT_EQ(a->overlayKnob()->secondClockText(), end->qxStringValue());
    EXPECT_EQ(
        spoken->text(QAccessible::Name), "Alpha, " + start->qxStringValue() + " to " + end->qxStringValue());
    // Tokyo's row has its own clock's times.
    EXPECT_EQ(rows.rowFor("B")->overlayKnob()->mainClockText(), "1:30");
}

TEST_F(PlannerFixture, RowsFollowDeleteModeAtOnceAndTheKnobIsCapped)
{
    menus()->setIsDeleteCityModeVisible(true);
    QWidget container;
    container.resize(600, 200);
    QXSliderRangesController rows(&timer());
    rows.initCustomControlInContainer(&container);
    ASSERT_EQ(rows.rowIds(), (QStringList { "A", "B" }));
    // Rows set up while delete mode is on show their delete button at once.
    for (const QString& id : rows.rowIds()) {
        ASSERT_NE(rows.rowFor(id)->deleteButton(), nullptr) << id.toStdString();
        EXPECT_EQ(rows.rowFor(id)->deleteButton()->bundleIdentifier(), id);
    }
    menus()->setIsDeleteCityModeVisible(false);
    EXPECT_EQ(rows.rowFor("A")->deleteButton(), nullptr);

    // A click selects a clock only while a planned time is set.
    rows.primarySelection("B");
    EXPECT_TRUE(ZVWorldClocksModel::sharedInstance().worldClockSelected().isEmpty());
    timer().setDoubleTimeValue(4);
    rows.primarySelection("B");
    EXPECT_EQ(ZVWorldClocksModel::sharedInstance().worldClockSelected(), QStringList { "B" });

    // 600 points wide: a range of ten hours is cut to what fits, 150 minutes.
    QXSliderRangeMeetingPlannerKnob* knob = rows.knob();
    ASSERT_NE(knob, nullptr);
    knob->setRefCityHeight(20);
    timer().setDoubleRealTimeScrubRightValue(600);
    settle();
    EXPECT_EQ(timer().doubleRealTimeScrubRightValue(), 150);
    EXPECT_EQ(knob->width(), 308);
    // Narrowing the window caps again; too narrow caps at 0, not below.
    container.resize(100, 200);
    knob->placeInContainer();
    settle();
    EXPECT_EQ(timer().doubleRealTimeScrubRightValue(), 0);
}

TEST_F(PlannerFixture, KnobDragsInWholeRowsAndDoubleClickResets)
{
    QWidget container;
    container.resize(1200, 100);
    QXSliderRangeMeetingPlannerKnob knob(&timer());
    knob.setRefCityHeight(20);
    knob.addKnobToContainer(&container);
    timer().setDoubleTimeValue(4);
    // A press on the knob body starts no drag; one on the extension does.
    knob.pressAt(600 + 20);
    EXPECT_FALSE(knob.isDragging());
    knob.release();
    QTest::qWait(250);
    knob.pressAt(600 + 54);
    ASSERT_TRUE(knob.isDragging());
    knob.dragTo(600 + 54 + 45);
    EXPECT_EQ(timer().doubleRealTimeScrubRightValue(), 30);
    knob.release();
    QTest::qWait(250);
    // Two presses within 0.2 seconds reset the planner; 0.3 seconds apart they do not.
    knob.pressAt(10);
    QTest::qWait(300);
    knob.pressAt(10);
    EXPECT_NE(timer().doubleTimeValue(), 0);
    knob.pressAt(10);
    EXPECT_EQ(timer().doubleTimeValue(), 0);
    EXPECT_EQ(timer().doubleRealTimeScrubRightValue(), 0);
}

TEST_F(PlannerFixture, ReorderHandOverRunsLaterOnTheMainThreadInItsOrder)
{
    QWidget container;
    container.resize(600, 200);
    QXSliderRangesController rows(&timer());
    rows.initCustomControlInContainer(&container);
    QStringList modelOrderAtNotice;
    QVariantList storedAtNotice;
    QObject* sender = nullptr;
    QObject receiver;
    platform::NotificationCenter::defaultCenter().addObserver(&receiver,
        QString::fromLatin1(ZVWorldClocksModel::worldClocksDidReOrderNotice),
        [&](const platform::Notification& n) {
            sender = n.object;
            modelOrderAtNotice = ZVWorldClocksModel::sharedInstance().worldClocksOrder();
            storedAtNotice = ZVUCPreferences::getClocksUnitOrder();
        });
    rows.viewOrderDidUpdate({ "A", "B" });
    EXPECT_EQ(ZVWorldClocksModel::sharedInstance().worldClocksOrder(), (QStringList { "B", "A" }));
    EXPECT_EQ(sender, nullptr);
    settle();
    EXPECT_EQ(sender, &rows);
    EXPECT_EQ(modelOrderAtNotice, (QStringList { "A", "B" }));
    EXPECT_EQ(storedAtNotice, (QVariantList { "B", "A" })); // stored after the notice
    EXPECT_EQ(ZVUCPreferences::getClocksUnitOrder(), (QVariantList { "A", "B" }));
    EXPECT_EQ(rows.rowIds(), (QStringList { "B", "A" })); // the last stored on top
    platform::NotificationCenter::defaultCenter().removeObserver(&receiver);
}

// Presses, moves and releases the left button on a widget at points given in its coordinates.
void dragOn(QWidget* widget, const QList<QPointF>& points)
{
    auto send
        = [widget](QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons held) {
              QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
              QCoreApplication::sendEvent(widget, &event);
          };
    send(QEvent::MouseButtonPress, points.first(), Qt::LeftButton, Qt::LeftButton);
    for (const QPointF& at : points.mid(1))
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, points.last(), Qt::LeftButton, Qt::NoButton);
}

TEST_F(PlannerFixture, CarryingARowReordersOnceItIsPutDownWhileTheKnobStepsAside)
{
    QWidget container;
    container.resize(600, 200);
    QXSliderRangesController rows(&timer());
    rows.initCustomControlInContainer(&container);
    settle();
    QXSliderRangeUnitView* a = rows.rowFor("A");
    ASSERT_NE(a, nullptr);
    const double h = a->rowHeight();
    int reorderNotices = 0;
    QObject receiver;
    platform::NotificationCenter::defaultCenter().addObserver(&receiver,
        QString::fromLatin1(ZVWorldClocksModel::worldClocksDidReOrderNotice),
        [&](const platform::Notification&) { ++reorderNotices; });

    // Sideways is a swipe of the planned time, not a move of the row.
    dragOn(a, { { 300, h / 2 }, { 260, h / 2 + 2 }, { 200, h / 2 + 2 } });
    settle();
    EXPECT_NE(timer().doubleTimeValue(), 0);
    EXPECT_EQ(rows.rowIds(), (QStringList { "A", "B" }));
    EXPECT_EQ(reorderNotices, 0);

    // Up and down carries it; meanwhile the knob and the overlays are invisible.
    rows.beginRowDrag("A");
    // A short fade; a loaded machine may take longer to run it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return rows.knob()->alphaValue() == 0 && a->overlayKnob()->alphaValue() == 0; }, 3000));
    rows.moveRowDrag(h * 0.7);
    EXPECT_EQ(rows.rowIds(), (QStringList { "B", "A" }));
    EXPECT_NEAR(a->y(), h * 0.7, 1); // follows the pointer, not the slot
    EXPECT_EQ(rows.rowFor("B")->y(), 0);
    // An order from elsewhere waits until the row is put down.
    rows.reorderUnitViewsWithExternalNewOrder({ "A", "B" });
    EXPECT_EQ(rows.rowIds(), (QStringList { "B", "A" }));
    rows.endRowDrag();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return rows.knob()->alphaValue() == 1 && a->overlayKnob()->alphaValue() == 1; }, 3000));
    EXPECT_EQ(a->y(), int(h));
    settle();
    EXPECT_EQ(reorderNotices, 1);
    // Alpha at the bottom is stored first.
    EXPECT_EQ(ZVWorldClocksModel::sharedInstance().worldClocksOrder(), (QStringList { "A", "B" }));
    EXPECT_EQ(ZVUCPreferences::getClocksUnitOrder(), (QVariantList { "A", "B" }));

    // The same through the mouse; put down where it started, nothing is stored or told.
    dragOn(a, { { 300, h / 2 }, { 302, h / 2 - 10 }, { 302, h / 2 - h } });
    settle();
    EXPECT_EQ(rows.rowIds(), (QStringList { "A", "B" }));
    EXPECT_EQ(reorderNotices, 2);
    dragOn(a, { { 300, h / 2 }, { 300, h / 2 + 10 }, { 300, h / 2 + 2 } });
    settle();
    EXPECT_EQ(reorderNotices, 2);
    EXPECT_EQ(ZVWorldClocksModel::sharedInstance().worldClocksOrder(), (QStringList { "B", "A" }));
    platform::NotificationCenter::defaultCenter().removeObserver(&receiver);
}

TEST_F(PlannerFixture, AltArrowsCarryTheFocusedRowAsADragDoesAndSaySo)
{
    modelWith(
        { { "A", zvtest::cityEntry("Alpha", "Europe/Paris") },
            { "B", zvtest::cityEntry("Beta", "Asia/Tokyo") }, { "C", zvtest::cityEntry("Gamma", "UTC") } },
        { "C", "B", "A" }); // rows A, B, C from the top
    QStringList announced;
    platform::AccessibilityAnnouncer::setSink([&](const QString& text, int) { announced << text; });
    QWidget container;
    QXSliderRangesController rows(&timer());
    rows.initCustomControlInContainer(&container);
    const double h = rows.rowFor("A")->rowHeight();
    container.resize(600, int(2 * h)); // two of the three rows show
    container.show();
    container.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&container));
    rows.layoutRows();
    QXSliderRangeUnitView* a = rows.rowFor("A");
    // The window's first focus shows no ring; the keyboard's does.
    ASSERT_TRUE(a->hasFocus());
    EXPECT_FALSE(a->isFocusRingVisible());
    a->clearFocus();
    a->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(a->isFocusRingVisible());
    QStringList modelAtNotice;
    QVariantList storedAtNotice;
    QObject* sender = nullptr;
    int notices = 0;
    QObject receiver;
    platform::NotificationCenter::defaultCenter().addObserver(&receiver,
        QString::fromLatin1(ZVWorldClocksModel::worldClocksDidReOrderNotice),
        [&](const platform::Notification& n) {
            ++notices;
            sender = n.object;
            modelAtNotice = ZVWorldClocksModel::sharedInstance().worldClocksOrder();
            storedAtNotice = ZVUCPreferences::getClocksUnitOrder();
        });

    // The row moves at once; the model, the other lists and the store follow on a later turn, in
    // the order a drag hands them over.
    QTest::keyClick(a, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(rows.rowIds(), (QStringList { "B", "A", "C" }));
    EXPECT_EQ(a->y(), int(h));
    EXPECT_EQ(notices, 0);
    settle();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(sender, &rows);
    EXPECT_EQ(modelAtNotice, (QStringList { "C", "A", "B" }));
    EXPECT_EQ(storedAtNotice, (QVariantList { "C", "B", "A" }));
    EXPECT_EQ(ZVUCPreferences::getClocksUnitOrder(), (QVariantList { "C", "A", "B" }));
    EXPECT_EQ(announced, (QStringList { "Alpha moved to position 2 of 3" }));

    // To the bottom, out of what showed: the rows scroll so the focused row stays in sight.
    QTest::keyClick(a, Qt::Key_Down, Qt::AltModifier);
    settle();
    EXPECT_EQ(rows.rowIds(), (QStringList { "B", "C", "A" }));
    EXPECT_DOUBLE_EQ(rows.scrollOffset(), h);
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(announced.constLast(), "Alpha moved to position 3 of 3");

    // Past the end, while a row is carried, or with other modifiers, nothing moves or is told.
    QTest::keyClick(a, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(a, Qt::Key_Up, Qt::AltModifier | Qt::ControlModifier);
    rows.beginRowDrag("B");
    QTest::keyClick(a, Qt::Key_Up, Qt::AltModifier);
    rows.endRowDrag();
    settle();
    EXPECT_EQ(rows.rowIds(), (QStringList { "B", "C", "A" }));
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(announced.size(), 2);

    // Tab goes through the rows as they stand, not as they were made.
    container.resize(600, int(3 * h));
    rows.layoutRows();
    rows.rowFor("C")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rows.rowFor("C"), Qt::Key_Tab);
    EXPECT_TRUE(a->hasFocus());
    QTest::keyClick(a, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(rows.rowFor("C")->hasFocus());
    settle();
    EXPECT_EQ(notices, 2);

    // A click gives the focus without the ring.
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(300, int(h / 2)));
    EXPECT_TRUE(a->hasFocus());
    EXPECT_FALSE(a->isFocusRingVisible());
    platform::NotificationCenter::defaultCenter().removeObserver(&receiver);
    platform::AccessibilityAnnouncer::setSink(nullptr);
}

TEST_F(PlannerFixture, RowsBeyondTheContainerScrollAndACarriedRowScrollsThemAlong)
{
    QVariantMap clocks;
    QStringList order;
    for (const char* id : { "A", "B", "C", "D", "E", "F" }) {
        clocks.insert(id, zvtest::cityEntry(id, "Europe/Paris"));
        order.prepend(id); // rows A to F from the top
    }
    modelWith(clocks, order);
    QWidget container;
    QXSliderRangesController rows(&timer());
    rows.initCustomControlInContainer(&container);
    const double h = rows.rowFor("A")->rowHeight();
    container.resize(600, int(2 * h));
    rows.layoutRows();
    EXPECT_DOUBLE_EQ(rows.maxScrollOffset(), 4 * h);
    ASSERT_NE(rows.scrollBar(), nullptr);
    EXPECT_FALSE(rows.scrollBar()->isHidden());
    EXPECT_TRUE(rows.rowFor("B")->isVisibleTo(&container));
    EXPECT_FALSE(rows.rowFor("C")->isVisibleTo(&container));
    {
        // An overlay scroller: no arrows, no track, the knob light on the dark window.
        QScrollBar* bar = rows.scrollBar();
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.pageStep = bar->pageStep();
        for (const auto arrow : { QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine })
            EXPECT_TRUE(bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).isEmpty());
        const QRect handle
            = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        QImage picture(bar->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::black);
        bar->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_GT(qGray(picture.pixel(handle.center())), 100) << "the knob shows light on the dark window";
        EXPECT_LT(qGray(picture.pixel(bar->width() / 2, bar->height() - 2)), 40) << "no track under the knob";
    }

    EXPECT_FALSE(rows.scrollBy(-10)); // already at the top
    EXPECT_TRUE(rows.scrollBy(2 * h));
    EXPECT_FALSE(rows.rowFor("A")->isVisibleTo(&container));
    EXPECT_EQ(rows.rowFor("C")->y(), 0);
    EXPECT_EQ(rows.scrollBar()->value(), int(std::lround(2 * h)));
    rows.scrollBar()->setValue(int(std::lround(4 * h)) + 50); // the bar scrolls too, within the rows
    EXPECT_DOUBLE_EQ(rows.scrollOffset(), 4 * h);
    EXPECT_TRUE(rows.rowFor("F")->isVisibleTo(&container));

    // Carrying the last row up to the top brings the top back into view.
    rows.beginRowDrag("F");
    rows.moveRowDrag(-5 * h);
    EXPECT_DOUBLE_EQ(rows.scrollOffset(), 0);
    EXPECT_EQ(rows.rowIds().constFirst(), "F");
    rows.endRowDrag();
    settle();
    EXPECT_EQ(ZVWorldClocksModel::sharedInstance().worldClocksOrder(),
        (QStringList { "E", "D", "C", "B", "A", "F" }));

    // When every row fits there is nothing to scroll and no bar.
    container.resize(600, int(6 * h));
    rows.layoutRows();
    EXPECT_TRUE(rows.scrollBar()->isHidden());
    EXPECT_FALSE(rows.scrollBy(h));
}

TEST_F(PlannerFixture, CompactPlannerSlidesInAndOutAndSaysSoAfterTheFirstUpdate)
{
    QStringList announced;
    platform::AccessibilityAnnouncer::setSink([&](const QString& text, int) { announced << text; });
    QWidget window;
    QXMeetingPlannerCompactContainerView planner(&timer(), &window);
    planner.initCustomControl();
    const int full = planner.sizeHint().height();
    planner.updateVisibilityState();
    settle();
    EXPECT_FALSE(planner.isSliding());
    EXPECT_EQ(planner.revealedHeight(), full);
    EXPECT_TRUE(announced.isEmpty());

    menus()->setIsMeetingPlannerSliderVisible(false);
    planner.updateVisibilityState();
    EXPECT_TRUE(planner.isSliding());
    bool seenHalfWay = false;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            seenHalfWay |= planner.revealedHeight() > 0 && planner.revealedHeight() < full;
            return !planner.isSliding();
        },
        3000));
    EXPECT_TRUE(seenHalfWay);
    EXPECT_EQ(planner.revealedHeight(), 0);
    EXPECT_DOUBLE_EQ(planner.bottomConstant(), -full);
    EXPECT_TRUE(planner.isHidden());

    menus()->setIsMeetingPlannerSliderVisible(true);
    planner.updateVisibilityState();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !planner.isSliding(); }, 3000));
    EXPECT_EQ(planner.revealedHeight(), full);
    EXPECT_FALSE(planner.isHidden());
    settle();
    EXPECT_EQ(announced, (QStringList { "Closing Meeting Planner", "Showing Meeting Planner" }));

    // The add-city panel pushes it out without a word.
    menus()->setIsAddCityPanelVisible(true);
    planner.updateVisibilityState();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !planner.isSliding(); }, 3000));
    settle();
    EXPECT_EQ(planner.revealedHeight(), 0);
    EXPECT_EQ(announced.size(), 2);
    platform::AccessibilityAnnouncer::setSink(nullptr);
}

} // namespace

// At the largest text size a 12-hour time with AM/PM is wider than the knob's clock: it is drawn
// smaller, inside the knob's frame and apart from the other time, never under the frame.
TEST_F(PlannerFixture, KnobTimesStayWholeAndApartAtTheLargestTextSize)
{
    ZVClockFaceOptions::setGlobalClockOptionOverride(
        RBPrefTimeFormatModel::DigitalClock | RBPrefTimeFormatModel::ShowAMPM);
    auto& fonts = QXFontManager::sharedInstance();
    const QString regular = fonts.macOSPreferredContentSizeCategory();
    const auto restore = qScopeGuard([&] {
        ZVClockFaceOptions::setGlobalClockOptionOverride(std::nullopt);
        fonts.setMacOSPreferredContentSizeCategory(regular);
        fonts.notifyNeedUIRefresh();
    });
    fonts.setMacOSPreferredContentSizeCategory(QStringLiteral("NSCTContentSizeCategoryAccessibilityXXXL"));
    fonts.notifyNeedUIRefresh();
    timer().setIsWindowDateActive(true);
    QWidget container;
    container.resize(900, 300);
    QXSliderRangesController rows(&timer());
    rows.initCustomControlInContainer(&container);
    timer().setDoubleTimeValue(-6 * 100.0 / 24); // 10:30 AM in Paris: the widest hours
    for (const double range : { 0.0, 45.0, 60.0, 120.0 }) {
        SCOPED_TRACE(range);
        timer().setDoubleRealTimeScrubRightValue(range);
        settle();
        QXSliderUnitRangeMeetingPlannerOverlayKnob* knob = rows.rowFor("A")->overlayKnob();
        const double band = QXSliderRangeKnobGeometry::gripBandWidth;
        // Each time lies in a clock of its own between the frame's bands, and is drawn no wider than
        // it.
        auto fits = [](ZVClockDigitalRegular* clock) {
            return clock->textLabel()->width() <= clock->width() && !clock->textLabel()->isTextCut();
        };
        ZVClockDigitalRegular* start = knob->mainClockComplication();
        EXPECT_TRUE(start->qxStringValue().endsWith(QStringLiteral("M")))
            << start->qxStringValue().toStdString();
        EXPECT_GE(start->geometry().left(), band);
        EXPECT_LE(start->geometry().right() + 1, knob->width() - band);
        EXPECT_TRUE(fits(start)) << start->qxStringValue().toStdString();
        if (!knob->showsEndClock())
            continue;
        ZVClockDigitalRegular* end = knob->secondClockComplication();
        EXPECT_LE(start->geometry().right() + 1, end->geometry().left()) << "the two times cover each other";
        EXPECT_LE(end->geometry().right() + 1, knob->width() - band);
        EXPECT_TRUE(fits(end)) << end->qxStringValue().toStdString();
    }
}

// The planned-time panel's text is the planner's small complication text: it grows with the window
// text size and takes bold text, as the rows and names above it do.
// While a time is planned the panel is read as the "Share Meeting" button, which a screen reader
// can press; at the live time it is no element.
TEST_F(PlannerFixture, PlannedTimePanelIsAShareButtonWhileATimeIsPlanned)
{
    QWidget window;
    window.resize(300, 60);
    auto& planner = *new QXMeetingPlannerCompactContainerView(&timer(), &window);
    planner.resize(300, 60);
    planner.initCustomControl();
    window.show();
    QXSliderPanelFullDateAndTime* panel = planner.sliderView()->panel();
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(panel);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::NoRole);
    timer().setDoubleTimeValue(10);
    settle();
    EXPECT_EQ(read->role(), QAccessible::Button);
    EXPECT_EQ(read->text(QAccessible::Name), "Share Meeting");
    ASSERT_NE(read->actionInterface(), nullptr);
    EXPECT_TRUE(read->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    timer().resetDoubleTimeValue();
    settle();
    EXPECT_EQ(read->role(), QAccessible::NoRole);
}

TEST_F(PlannerFixture, PlannedTimePanelFollowsTheTextSizeAndBoldText)
{
    auto& fonts = QXFontManager::sharedInstance();
    const QString regular = fonts.macOSPreferredContentSizeCategory();
    const auto restore = qScopeGuard([&] {
        fonts.setIsBold(false);
        fonts.setMacOSPreferredContentSizeCategory(regular);
        fonts.notifyNeedUIRefresh();
    });
    QWidget window;
    window.resize(300, 60);
    auto& planner = *new QXMeetingPlannerCompactContainerView(&timer(), &window);
    planner.resize(300, 60);
    planner.initCustomControl();
    window.show();
    timer().setDoubleTimeValue(10);
    QXSliderPanelFullDateAndTime* panel = planner.sliderView()->panel();
    panel->setDate(1781006400); // 2026-06-09 12:00 UTC
    settle();
    const QSize before = panel->sizeHint();
    fonts.setMacOSPreferredContentSizeCategory(QStringLiteral("NSCTContentSizeCategoryAccessibilityXXXL"));
    fonts.notifyNeedUIRefresh();
    settle();
    const QSize largest = panel->sizeHint();
    EXPECT_GT(largest.height(), before.height() * 1.3) << before.height() << " then " << largest.height();
    EXPECT_GT(largest.width(), before.width() * 1.3) << before.width() << " then " << largest.width();
    fonts.setIsBold(true);
    fonts.notifyNeedUIRefresh();
    settle();
    EXPECT_GT(panel->sizeHint().width(), largest.width()) << "bold text is wider";
    timer().resetDoubleTimeValue();
}
