// The world map: drawing the whole map (land, night and 20 pins with their cards) into an image
// the size of a large window's map, one night-overlay computation as the background thread runs
// it, and the label placement for 50 pins spread over the map.
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/worldmap/QXMapClockSource.h"
#include "app/worldmap/QXMapDaylight.h"
#include "app/worldmap/QXMapLabelPlacement.h"
#include "app/worldmap/QXMapsWorldClockContainerView.h"
#include "bench/support/BenchMain.h"
#include "bench/support/PrivateHome.h"
#include "bench/support/ReferenceWork.h"
#include "platform/core/TimerSource.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <random>

namespace {

// The pins' complications read their clocks from the settings: a private home keeps the
// benchmark's clocks out of the user's.
const bool privateHome = usePrivateHome();

double solstice()
{
    return QDateTime(QDate(2026, 6, 21), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
}

// state.range(0) = 1: the land and night images are rebuilt on every draw (a new size each time),
// as on the first draw and during a live resize; 0: a repaint at an unchanged size. The image has
// the screen's pixel ratio, as the window's would: QT_SCALE_FACTOR=2 measures a high-density screen.
void BM_DrawWholeMapWith20Pins(benchmark::State& state)
{
    const bool rebuild = state.range(0) != 0;
    platform::ScopedFakeTimers fake { platform::Date(solstice()) };
    QXTimer timer;
    timer.forceUpdateTimers();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> lat(-50, 70), lon(-170, 170);
    QMap<QString, QVariantMap> records;
    QStringList order;
    for (int i = 0; i < 20; ++i) {
        const QString id = QString::number(i);
        order.append(id);
        records.insert(id,
            { { "City", QStringLiteral("City %1").arg(i) }, { "lat", lat(random) }, { "long", lon(random) },
                { "TimeZone", "UTC" } });
    }
    QVariantMap clocks;
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        clocks.insert(it.key(), it.value());
    ZVUCPreferences::saveDicoOfClocksUnit(clocks);
    ZVWorldClocksModel::sharedInstance().updateWorldClocksModel();
    QXMapClockSource source = QXMapClockSource::applicationSource();
    source.order = [&] { return order; };
    source.record = [&](const QString& id) { return records.value(id); };
    source.timer = [&] { return &timer; };
    QXMapClockSource::setCurrent(source);

    QXMapsWorldClockContainerView container;
    container.setAttribute(Qt::WA_DontShowOnScreen);
    container.setFrame(QRectF(0, 0, 1200, 600));
    container.show();
    container.setIsLargeContainerVisible(true);
    container.initCustomControl();
    container.setAlphaValue(1);
    container.qxlayout();
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const qreal ratio = container.devicePixelRatioF();
    QImage image(QSize(1200, 600) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    int flip = 0;
    for (auto _ : state) {
        if (rebuild) {
            container.setFrame(QRectF(0, 0, 1200 - (++flip & 1), 600));
            container.qxlayout();
            container.layoutSubtreeIfNeeded();
        }
        image.fill(Qt::transparent);
        container.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    container.removeCustomControl();
    QCoreApplication::processEvents();
    QXMapClockSource::setCurrent(QXMapClockSource::applicationSource());
}
BENCHMARK(BM_DrawWholeMapWith20Pins)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_NightOverlayComputation(benchmark::State& state)
{
    double date = solstice();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QXMapDaylight::nightPathForDate(date));
        date += 301;
    }
}
BENCHMARK(BM_NightOverlayComputation)->Unit(benchmark::kMicrosecond);

void BM_LabelPlacement50Pins(benchmark::State& state)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(0, 1200), y(0, 600), w(50, 110);
    QXMapLabelPlacement::PinRects pins;
    for (int i = 0; i < 50; ++i)
        pins.push_back({ QString::number(i), QRectF(x(random), y(random), w(random), 26) });
    const QRectF bounds(0, 0, 1200, 600);
    for (auto _ : state)
        benchmark::DoNotOptimize(QXMapLabelPlacement::optimisedLabelPlacementForInBounds(pins, bounds));
}
BENCHMARK(BM_LabelPlacement50Pins)->Unit(benchmark::kMillisecond);

// The fixed reference the figures above are read against.
BENCHMARK(BM_InflateCityDatabase)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
