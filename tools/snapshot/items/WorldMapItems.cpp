// The world map with the five starter clocks at the March equinox (12:00 UTC) and the June
// solstice (00:00 UTC), and at the equinox after a switch to the largest text size.
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/worldmap/QXMapClockSource.h"
#include "app/worldmap/QXMapsWorldClockContainerView.h"
#include "platform/core/TimerSource.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"
#include "tools/snapshot/SnapshotRegistry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

namespace {

// Renders the map at a given moment by swapping in a fixed time, five stored clocks and a clock
// source of its own. All but the time is put back by hand before returning; the fake timers end
// with their scope.
QImage renderMap(const QDateTime& when, const SnapshotContext& context, bool largestText = false)
{
    // Has to exist before the timer below and outlive it, so that the timer works on the faked
    // time from its creation to its end.
    platform::ScopedFakeTimers fake(platform::Date::fromQDateTime(when));
    QXTimer timer;
    timer.forceUpdateTimers();
    const QMap<QString, QVariantMap> records = {
        { "sf",
            { { "City", "San Francisco" }, { "lat", 37.77 }, { "long", -122.42 },
                { "TimeZone", "America/Los_Angeles" } } },
        { "ny",
            { { "City", "New York" }, { "lat", 40.71 }, { "long", -74.01 },
                { "TimeZone", "America/New_York" } } },
        { "london",
            { { "City", "London" }, { "lat", 51.51 }, { "long", -0.13 }, { "TimeZone", "Europe/London" } } },
        { "paris",
            { { "City", "Paris" }, { "lat", 48.86 }, { "long", 2.35 }, { "TimeZone", "Europe/Paris" } } },
        { "tokyo",
            { { "City", "Tokyo" }, { "lat", 35.68 }, { "long", 139.69 }, { "TimeZone", "Asia/Tokyo" } } },
    };
    // The pins' complications read the clocks from the model: store them there for the shot.
    const QVariantMap stored = ZVUCPreferences::getDicoOfClocksUnit();
    // Works on a copy, so that `stored` can be written back unchanged. Clocks already there are
    // kept unless they share one of the five keys; the source's order below names just the five.
    QVariantMap clocks = stored;
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        clocks.insert(it.key(), it.value());
    ZVUCPreferences::saveDicoOfClocksUnit(clocks);
    ZVWorldClocksModel::sharedInstance().updateWorldClocksModel();
    const QXMapClockSource previous = QXMapClockSource::current();
    // Starts from the application's source and replaces three of its functions, so whatever else
    // it holds stays as in the program. The lambdas refer to local variables, so this source must
    // not stay current after the function returns. An unknown identifier yields an empty record.
    QXMapClockSource source = QXMapClockSource::applicationSource();
    source.order = [] { return QStringList { "sf", "ny", "london", "paris", "tokyo" }; };
    source.record = [&records](const QString& id) { return records.value(id); };
    source.timer = [&timer] { return &timer; };
    QXMapClockSource::setCurrent(source);

    platform::View backdrop;
    backdrop.setFrame(QRectF(0, 0, 960, 480));
    backdrop.setWantsLayer(true);
    backdrop.layer()->setBackgroundColor(QXColor::backgroundColorColoredNoTransparency());
    auto* container = new QXMapsWorldClockContainerView(&backdrop);
    container->setTranslatesAutoresizingMaskIntoConstraints(true);
    container->setFrame(QRectF(0, 0, 960, 480));
    container->setIsLargeContainerVisible(true);
    container->initCustomControl();
    container->setAlphaValue(1);
    container->qxlayout();
    // Let the queued pins, the night computation and the label placement land.
    QElapsedTimer wait;
    // Measures real time, which the faked timers do not hold back, so the loop ends after about
    // 400 ms. Each pass handles events for at most 20 ms before the time is checked again.
    wait.start();
    while (wait.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    auto& fonts = QXFontManager::sharedInstance();
    // Read before the switch, as it is the value to go back to after the picture.
    const QString category = fonts.macOSPreferredContentSizeCategory();
    if (largestText) {
        // Switched while the map shows, as from the settings: the cards grow where they are.
        fonts.setMacOSPreferredContentSizeCategory(QStringLiteral("NSCTContentSizeCategoryAccessibilityXXXL"));
        fonts.notifyNeedUIRefresh();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    const QImage image = snapshotOfView(backdrop, context);
    if (largestText) {
        fonts.setMacOSPreferredContentSizeCategory(category);
        fonts.notifyNeedUIRefresh();
        QCoreApplication::processEvents();
    }
    // The container goes first and its pending events run while the source still points to the
    // local timer and records. Only then is the former source put back.
    container->removeCustomControl();
    QCoreApplication::processEvents();
    QXMapClockSource::setCurrent(previous);
    // Writing back the whole earlier dictionary also removes the clocks added for the picture; the
    // model is then updated again to match it.
    ZVUCPreferences::saveDicoOfClocksUnit(stored);
    ZVWorldClocksModel::sharedInstance().updateWorldClocksModel();
    return image;
}

// At this moment San Francisco reads 05:00, New York 08:00, London 12:00, Paris 13:00 and Tokyo
// 21:00, all on the same date.
const SnapshotItem equinox("worldmap", "map-march-equinox-1200utc", [](const SnapshotContext& context) {
    return renderMap(QDateTime(QDate(2026, 3, 20), QTime(12, 0), Qt::UTC), context);
});
// Here the date differs between the pins: San Francisco reads 17:00 and New York 20:00 on the
// 20th, while London reads 01:00, Paris 02:00 and Tokyo 09:00 on the 21st.
const SnapshotItem solstice("worldmap", "map-june-solstice-0000utc", [](const SnapshotContext& context) {
    return renderMap(QDateTime(QDate(2026, 6, 21), QTime(0, 0), Qt::UTC), context);
});
// Uses the same moment as the first equinox picture, so the two can be compared for the text size
// alone.
const SnapshotItem largestText("worldmap", "map-march-equinox-largest-text", [](const SnapshotContext& context) {
    return renderMap(QDateTime(QDate(2026, 3, 20), QTime(12, 0), Qt::UTC), context, true);
});

} // namespace
