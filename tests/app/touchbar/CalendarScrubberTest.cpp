#include "tests/app/touchbar/TouchbarFixture.h"

#include "app/touchbar/WXCalendarScrubber.h"
#include "app/touchbar/WXCalendarScrubberSourceDelegate.h"

#include <QGuiApplication>
#include <QTest>

namespace {

using Source = WXCalendarScrubberSourceDelegate;

class CalendarScrubberTest : public TouchbarFixture {
protected:
    void SetUp() override
    {
        TouchbarFixture::SetUp();
        days = std::make_unique<WXCalendarScrubber>(QRectF(0, 0, 490, 30), &timer());
        days->registerItemIdentifier(Source::itemIdentifier);
        days->show();
    }
    void TearDown() override
    {
        days.reset();
        TouchbarFixture::TearDown();
    }
    Source& source() const { return *days->scrubberSourceDelegate(); }
    // Scrolls with the pointer and lets the strip come to rest.
    void dragBy(double points)
    {
        QTest::mousePress(days.get(), Qt::LeftButton, {}, QPoint(300, 10));
        QMouseEvent move(QEvent::MouseMove, QPointF(300 + points, 10),
            days->mapToGlobal(QPointF(300 + points, 10)), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(days.get(), &move);
        QTest::mouseRelease(days.get(), Qt::LeftButton, {}, QPoint(int(300 + points), 10));
        timers().advance(0.3);
        settle();
    }
    std::unique_ptr<WXCalendarScrubber> days;
};

// Item 0 is the first day of the month of 1 January 1970; indexes count calendar days, so they
// stay whole across the changes of daylight saving time, and each item is a local midnight.
TEST_F(CalendarScrubberTest, DayIndexAndDateAcrossDaylightSavingTime)
{
    platform::ScopedLocaleAndTimeZone berlin(QStringLiteral("en_US"), QStringLiteral("Europe/Berlin"));
    QXDateCalendarTimeZone::sharedInstance().setCurrentReferenceTimeZone(std::nullopt);
    struct Row {
        qint64 index;
        platform::Date day;
    };
    const qint64 march28 = 20540; // 2026-03-28, the Saturday before the clocks go forward
    const Row rows[] = {
        { 0, zvtest::utc(1969, 12, 31, 23) }, // midnight of 1 January 1970 in Berlin
        { march28, zvtest::utc(2026, 3, 27, 23) },
        { march28 + 1, zvtest::utc(2026, 3, 28, 23) }, // a day of 23 hours starts
        { march28 + 2, zvtest::utc(2026, 3, 29, 22) },
        { march28 + 211, zvtest::utc(2026, 10, 24, 22) }, // a day of 25 hours starts
        { march28 + 212, zvtest::utc(2026, 10, 25, 23) }, // after the day of 25 hours
    };
    for (const Row& row : rows) {
        EXPECT_EQ(source().dateForIndex(row.index), row.day) << row.index;
        EXPECT_EQ(source().indexForDate(row.day), row.index) << row.index;
        EXPECT_EQ(source().indexForDate(row.day + 22 * 3600), row.index) << row.index;
    }
    // Half an hour after midnight following the short day, yesterday is one day back, not today.
    clock().set(zvtest::utc(2026, 3, 29, 22, 30));
    EXPECT_EQ(source().dayShiftForIndex(march28 + 1), -1);
    EXPECT_EQ(source().dayShiftForIndex(march28 + 2), 0);
    EXPECT_EQ(source().dayShiftForIndex(march28 + 4), 2);
    QXDateCalendarTimeZone::sharedInstance().setCurrentReferenceTimeZone(std::nullopt);
}

TEST_F(CalendarScrubberTest, IndexesAreKeptWithinTheItems)
{
    EXPECT_EQ(source().numberOfItemsForScrubber(*days), 65534);
    struct Row {
        qint64 in;
        qint64 out;
    };
    for (const Row& row :
        { Row { -5, 0 }, Row { 0, 0 }, Row { 65533, 65533 }, Row { 65534, 65533 }, Row { 900000, 65533 } }) {
        source().setCurrentCenteredItemFromScrollview(row.in);
        EXPECT_EQ(source().centeredItemIndex(), row.out) << row.in;
    }
    EXPECT_EQ(source().indexForDate(zvtest::utc(1950, 1, 1)), 0);
    EXPECT_EQ(source().indexForDate(zvtest::utc(2200, 1, 1)), 65533);
    EXPECT_EQ(source().dateForIndex(70000), source().dateForIndex(65533));
    // An item outside the range has no text; the last one has.
    EXPECT_TRUE(source().scrubberViewForItemAtIndex(*days, 65534).text.isEmpty());
    EXPECT_FALSE(source().scrubberViewForItemAtIndex(*days, 65533).text.isEmpty());
    // A planned day past the end centres the last day rather than scrolling past it.
    timer().setDoubleDateValue(36500 * 2);
    days->reloadData();
    EXPECT_EQ(days->visibleRange().location + days->visibleRange().length, 65534);
    // In a right-to-left interface the measured place is mirrored into the same range.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    source().setCurrentCenteredItemFromScrollview(0);
    EXPECT_EQ(source().centeredItemIndex(), 65533);
    source().setCurrentCenteredItemFromScrollview(-3);
    EXPECT_EQ(source().centeredItemIndex(), 65533);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(CalendarScrubberTest, ScrollingOrTappingWritesTheDayShift)
{
    days->reloadData();
    timers().advance(0.3);
    settle();
    const platform::Date today = zvtest::utc(2026, 12, 14);
    EXPECT_EQ(days->selectedDate(), today);
    const double item = days->itemWidth();

    // Two days forward: the strip moves left.
    timer().setDoubleTimeValue(20);
    const double timeShift = timer().doubleRealTimeValue();
    dragBy(-2 * item);
    EXPECT_EQ(days->selectedDate(), today + 2 * 86400);
    EXPECT_EQ(timer().doubleDateValue(), 2 * 86400);
    EXPECT_EQ(timer().doubleRealTimeValue(), timeShift); // the time of day stays
    EXPECT_FALSE(source().isTouchBarHasBeenTouched());

    // A programmatic re-centre writes nothing.
    timer().setDoubleDateValue(-1);
    days->reloadData();
    timers().advance(0.3);
    settle();
    EXPECT_EQ(timer().doubleDateValue(), -86400);

    // A tap on today's item (three items left of the centre after the re-centre on yesterday).
    const qint64 todayIndex = source().indexForDate(today);
    QTest::mouseClick(days.get(), Qt::LeftButton, {}, QPoint(int(4.5 * item), 10));
    settle();
    EXPECT_EQ(source().indexForDate(today), todayIndex);
    EXPECT_EQ(timer().doubleDateValue(), 0);

    // Today is drawn in blue, other days in the label colour.
    const auto todayItem = source().scrubberViewForItemAtIndex(*days, todayIndex);
    EXPECT_EQ(todayItem.textColor, QColor::fromRgbF(50 / 255.0, 120 / 255.0, 1.0));
    EXPECT_FALSE(source().scrubberViewForItemAtIndex(*days, todayIndex + 1).textColor.isValid());
}

TEST_F(CalendarScrubberTest, RightToLeftWritesTheDayUnderTheFrame)
{
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    WXCalendarScrubber mirrored(QRectF(0, 0, 490, 30), &timer());
    mirrored.registerItemIdentifier(Source::itemIdentifier);
    mirrored.show();
    mirrored.reloadData();
    timers().advance(0.3);
    settle();
    const platform::Date today = zvtest::utc(2026, 12, 14);
    EXPECT_EQ(mirrored.selectedDate(), today);
    // The strip moves right: in a right-to-left strip the later days come from the left.
    const double item = mirrored.itemWidth();
    QTest::mousePress(&mirrored, Qt::LeftButton, {}, QPoint(100, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(100 + item, 10),
        mirrored.mapToGlobal(QPointF(100 + item, 10)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&mirrored, &move);
    QTest::mouseRelease(&mirrored, Qt::LeftButton, {}, QPoint(int(100 + item), 10));
    timers().advance(0.3);
    settle();
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_EQ(mirrored.selectedDate(), today + 86400);
    EXPECT_EQ(timer().doubleDateValue(), 86400);
}

} // namespace
