#include "app/core/support/ZVNotices.h"
#include "tests/app/touchbar/TouchbarFixture.h"

#include "app/touchbar/QXCitiesScrubber.h"
#include "app/touchbar/QXDeleteCityScrubber.h"
#include "app/touchbar/QXMeetingPlannerSliderTouchBarContainer.h"

#include <QTest>

namespace {

using C = QXAppTouchbarController;

QStringList texts(platform::Scrubber& scrubber, platform::ScrubberDelegate& source, qint64 count)
{
    QStringList result;
    for (qint64 i = 0; i < count; ++i)
        result.append(source.scrubberViewForItemAtIndex(scrubber, i).text);
    return result;
}

TEST_F(TouchbarFixture, DeleteScrubberListsClocksInReverseAndTapRemovesThatClock)
{
    QXDeleteCityScrubber scrubber(QRectF(0, 0, 140, 30), &ZVWorldClocksModel::sharedInstance());
    scrubber.registerItemIdentifier(QXDeleteCityScrubber::itemIdentifier);
    EXPECT_EQ(scrubber.numberOfItems(), 3);
    EXPECT_EQ(texts(scrubber, scrubber, 3), (QStringList { "Gamma", "Beta", "Alpha" }));
    EXPECT_EQ(scrubber.scrubberViewForItemAtIndex(scrubber, 0).accessibilityLabel, "Delete, Gamma");

    QStringList removed;
    QObject receiver;
    platform::NotificationCenter::defaultCenter().addObserver(
        &receiver, ZVNotices::worldClocksToBeRemoved, [&](const platform::Notification& notice) {
            removed.append(notice.userInfo.value("object").toString());
        });
    struct Tap {
        qint64 index;
        const char* removes; // empty: nothing
    };
    for (const Tap& tap : { Tap { 0, "C" }, Tap { 2, "A" }, Tap { 3, "" }, Tap { -1, "" } }) {
        removed.clear();
        scrubber.scrubberDidSelectItemAtIndex(scrubber, tap.index);
        EXPECT_EQ(removed.join(QString()), tap.removes) << tap.index;
    }

    // The order lost a clock that the records still hold: the uncovered item is empty and removes
    // nothing, the others still name their own clock.
    ZVWorldClocksModel::sharedInstance().updateWorldClocksOrderArrayWith(QStringList { "A", "B" });
    scrubber.reloadData();
    EXPECT_EQ(scrubber.numberOfItems(), 3);
    EXPECT_EQ(texts(scrubber, scrubber, 3), (QStringList { "Beta", "Alpha", "" }));
    removed.clear();
    scrubber.scrubberDidSelectItemAtIndex(scrubber, 2);
    EXPECT_TRUE(removed.isEmpty());
    scrubber.scrubberDidSelectItemAtIndex(scrubber, 0);
    EXPECT_EQ(removed, QStringList { "B" });
}

TEST_F(TouchbarFixture, DeleteScrubberReloadsWhenTheListChanges)
{
    QXDeleteCityScrubber scrubber(QRectF(0, 0, 140, 30), &ZVWorldClocksModel::sharedInstance());
    ZVWorldClocksModel::sharedInstance().updateWorldClocksOrderArrayWith(QStringList { "C", "B", "A" });
    platform::NotificationCenter::defaultCenter().post(ZVWorldClocksModel::worldClocksDidReOrderNotice);
    settle();
    scrubber.registerItemIdentifier(QXDeleteCityScrubber::itemIdentifier);
    EXPECT_EQ(texts(scrubber, scrubber, 3), (QStringList { "Alpha", "Beta", "Gamma" }));
}

TEST_F(TouchbarFixture, CitiesPickerChoosesTheClockInViewAndTapsToggleTheSelection)
{
    QXAppTouchbarController& bars = controller();
    bars.actionShowMeetingPlannerTouchbar();
    QXCitiesScrubber* cities = bars.citiesScrubber();
    ASSERT_NE(cities, nullptr);
    EXPECT_EQ(texts(*cities, *cities, 3), (QStringList { "Gamma", "Beta", "Alpha" }));
    EXPECT_EQ(cities->bundleIdentifier(), "C");

    // Each item in view is the chosen clock, and it reaches the slider.
    struct Row {
        qint64 item;
        const char* clock;
    };
    for (const Row& row : { Row { 1, "B" }, Row { 2, "A" }, Row { 0, "C" } }) {
        cities->scrollItemAtIndexToCenter(row.item);
        EXPECT_EQ(cities->visibleRange(), (platform::ScrubberRange { row.item, 1 }));
        EXPECT_EQ(cities->bundleIdentifier(), row.clock) << row.item;
        EXPECT_EQ(bars.sliderContainer()->bundleIdentifier(), row.clock) << row.item;
    }
    // A drag by one item and a half comes to rest on an item, which is then the chosen one.
    const double w = cities->itemWidth();
    QTest::mousePress(cities, Qt::LeftButton, {}, QPoint(int(w - 5), 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(w - 5 - 1.4 * w, 10),
        cities->mapToGlobal(QPointF(w - 5 - 1.4 * w, 10)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(cities, &move);
    QTest::mouseRelease(cities, Qt::LeftButton, {}, QPoint(int(w - 5 - 1.4 * w), 10));
    EXPECT_EQ(cities->visibleRange(), (platform::ScrubberRange { 1, 1 }));
    EXPECT_EQ(cities->bundleIdentifier(), "B");

    auto& model = ZVWorldClocksModel::sharedInstance();
    // With the live time (or only a day shift) a tap changes nothing.
    timer().setDoubleDateValue(1);
    cities->scrubberDidSelectItemAtIndex(*cities, 2);
    EXPECT_FALSE(model.isWorldClockForBundleIdentifierSelected("A"));
    // With a time shift it selects, and the picker re-centres on the tapped clock.
    timer().setDoubleTimeValue(10);
    cities->scrubberDidSelectItemAtIndex(*cities, 2);
    EXPECT_TRUE(model.isWorldClockForBundleIdentifierSelected("A"));
    EXPECT_EQ(cities->bundleIdentifier(), "A");
    EXPECT_EQ(cities->visibleRange().location, 2);
    EXPECT_EQ(cities->scrubberViewForItemAtIndex(*cities, 2).textColor,
        QColor::fromRgbF(50 / 255.0, 120 / 255.0, 1.0));
    EXPECT_FALSE(cities->scrubberViewForItemAtIndex(*cities, 1).textColor.isValid());
    cities->scrubberDidSelectItemAtIndex(*cities, 2);
    EXPECT_FALSE(model.isWorldClockForBundleIdentifierSelected("A"));
    // Beyond the items nothing is chosen.
    cities->updateBundleIdentierForIndex(3);
    EXPECT_EQ(cities->bundleIdentifier(), "A");
}

// The picker's name comes from the live list: when the list is reordered or loses the chosen
// clock, the chosen clock becomes the one the picker names, and reaches the slider.
TEST_F(TouchbarFixture, CitiesPickerNamesTheChosenClockAfterTheListChanges)
{
    QXAppTouchbarController& bars = controller();
    bars.actionShowMeetingPlannerTouchbar();
    QXCitiesScrubber* cities = bars.citiesScrubber();
    ASSERT_NE(cities, nullptr);
    cities->scrollItemAtIndexToCenter(2);
    ASSERT_EQ(cities->bundleIdentifier(), "A");

    auto shown = [&] {
        return cities->scrubberViewForItemAtIndex(*cities, cities->visibleRange().location).text;
    };
    struct Change {
        QVariantMap clocks; // empty: the order alone changes
        QStringList order;
        const char* name;
        const char* clock;
    };
    const QVariantMap twoClocks { { "A", zvtest::cityEntry("Alpha", "Europe/Paris") },
        { "B", zvtest::cityEntry("Beta", "Asia/Tokyo") } };
    for (const Change& change : { Change { {}, { "C", "B", "A" }, "Gamma", "C" },
             Change { twoClocks, { "A", "B" }, "Alpha", "A" } }) {
        if (change.clocks.isEmpty()) {
            ZVWorldClocksModel::sharedInstance().updateWorldClocksOrderArrayWith(change.order);
            platform::NotificationCenter::defaultCenter().post(ZVWorldClocksModel::worldClocksDidReOrderNotice);
        } else {
            modelWith(change.clocks, change.order);
        }
        settle();
        EXPECT_EQ(shown(), change.name);
        EXPECT_EQ(cities->bundleIdentifier(), change.clock);
        EXPECT_EQ(bars.sliderContainer()->bundleIdentifier(), change.clock);
    }
}

} // namespace
