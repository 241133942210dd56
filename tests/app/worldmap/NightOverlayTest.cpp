#include "app/core/astronomy/QXTerminatorModel.h"
#include "app/worldmap/QXMapDaylight.h"
#include "tests/app/worldmap/WorldMapFixture.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QPainter>

using zvtest::utc;

namespace {

// The overlay drawn at map size (960 x 480) on a transparent image.
QImage render(QXMapDaylight& view)
{
    view.setFrame(QRectF(0, 0, 960, 480));
    QImage image(960, 480, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool waitForResult(QXMapDaylight& view)
{
    return zvtest::waitUntil([&] { return view.appliedGeneration() == view.requestedGeneration(); });
}

} // namespace

TEST(NightOverlay, JuneSolsticeLightsTheNorthPoleAndDarkensTheSouth)
{
    QXMapDaylight view;
    view.setNightColor(Qt::black);
    view.setDate(utc(2026, 6, 21, 0, 0).timeIntervalSince1970());
    ASSERT_TRUE(waitForResult(view));
    const QImage image = render(view);
    // Image rows run from the top: the North Pole is row 0.
    for (int x : { 10, 480, 950 }) {
        EXPECT_EQ(qAlpha(image.pixel(x, 2)), 0) << "north, x " << x;
        EXPECT_GT(qAlpha(image.pixel(x, 477)), 200) << "south, x " << x;
    }
    // At 00:00 UTC it is midnight on the prime meridian and noon on the antimeridian (equator).
    EXPECT_GT(qAlpha(image.pixel(480, 240)), 200);
    EXPECT_EQ(qAlpha(image.pixel(5, 240)), 0);
}

TEST(NightOverlay, TerminatorFollowsTheCoreModelWithinOneMapUnit)
{
    // Near the solstices the terminator crosses every meridian well inside the box.
    for (const platform::Date date :
        { utc(2026, 6, 21, 0, 0), utc(2026, 12, 21, 18, 30), utc(2026, 5, 1, 7, 0) }) {
        QXMapDaylight view;
        view.setDate(date.timeIntervalSince1970());
        ASSERT_TRUE(waitForResult(view));
        const QPainterPath night = view.nightPath();
        const QXBezierPath model
            = QXTerminatorModel::daylightMapForForDateInBounds(date, QRectF(0, 0, 960, 480));
        const QList<QPointF> points = model.points();
        int checked = 0;
        // The terminator points (one per degree of longitude) inside the box: one map unit to
        // either side of each lies on opposite sides of the overlay's edge.
        for (int i = 1; i + 1 < 361 && i < points.size(); i += 7) {
            const QPointF p = points.at(i);
            if (p.y() < 3 || p.y() > 477)
                continue;
            EXPECT_NE(night.contains(p + QPointF(0, 1)), night.contains(p - QPointF(0, 1))) << "x " << p.x();
            ++checked;
        }
        EXPECT_GT(checked, 20);
    }
}

TEST(NightOverlay, RecomputesOnlyAfterMoreThanFiveMinutes)
{
    QXMapDaylight view;
    const double t = utc(2026, 3, 20, 12, 0).timeIntervalSince1970();
    view.setDate(t);
    EXPECT_EQ(view.requestedGeneration(), 1u) << "the first date always computes";
    view.setDate(t + 300);
    EXPECT_EQ(view.requestedGeneration(), 1u);
    view.setDate(t + 301);
    EXPECT_EQ(view.requestedGeneration(), 2u);
    EXPECT_EQ(view.lastDateUpdate(), t + 301);
    view.setDate(t);
    EXPECT_EQ(view.requestedGeneration(), 3u) << "backwards as well";
    ASSERT_TRUE(waitForResult(view));

    view.setIsInBackgroundModeOnly(true);
    view.setDate(t + 10000);
    EXPECT_EQ(view.requestedGeneration(), 3u) << "background-only mode computes nothing";
    EXPECT_EQ(view.lastDateUpdate(), t + 10000) << "but the last date moves on";
    view.setIsInBackgroundModeOnly(false);
    EXPECT_EQ(view.requestedGeneration(), 4u) << "leaving the mode computes at once";
    ASSERT_TRUE(waitForResult(view));
}

TEST(NightOverlay, StaleResultsAndResultsAfterTeardownAreDropped)
{
    QXMapDaylight view;
    const QPainterPath older = QXMapDaylight::nightPathForDate(utc(2026, 6, 21).timeIntervalSince1970());
    const QPainterPath newer = QXMapDaylight::nightPathForDate(utc(2026, 12, 21).timeIntervalSince1970());
    EXPECT_TRUE(view.applyResult(2, newer));
    EXPECT_FALSE(view.applyResult(1, older)) << "an older computation finishing late";
    EXPECT_EQ(view.nightPath(), newer);

    // Teardown with a computation under way: its result never lands.
    view.setDate(utc(2026, 1, 1).timeIntervalSince1970());
    view.removeCustomControl();
    EXPECT_TRUE(view.nightPath().isEmpty());
    QCoreApplication::processEvents();
    zvtest::waitUntil([] { return false; }, 100);
    EXPECT_TRUE(view.nightPath().isEmpty());
}

TEST(NightOverlay, AResultForADeletedViewIsDropped)
{
    auto view = std::make_unique<QXMapDaylight>();
    view->setDate(utc(2026, 1, 1).timeIntervalSince1970());
    view.reset(); // the worker still holds the date; its answer finds no view
    zvtest::waitUntil([] { return false; }, 100);
    SUCCEED();
}

TEST(NightOverlay, FollowsThePlannerTimerUntilTeardown)
{
    platform::ScopedFakeTimers timers(utc(2026, 3, 20, 12, 0));
    QXTimer timer;
    timer.forceUpdateTimers();
    QXMapDaylight view;
    view.initCustomControl(&timer);
    EXPECT_EQ(view.date(), timer.windowDate());
    timer.setDoubleTimeValue(50); // twelve hours later
    timer.forceUpdateTimers();
    EXPECT_EQ(view.date(), timer.windowDate());
    view.removeCustomControl();
    const double before = view.date();
    timer.setDoubleTimeValue(-50);
    timer.forceUpdateTimers();
    EXPECT_EQ(view.date(), before);
}
