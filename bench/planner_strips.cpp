/*
 * Times painting of strips that all share one QXTimer, with the clock held at a fixed instant so
 * runs are comparable. Each benchmark puts the fake timers in place, then makes the timer, then a
 * Strips, which saves the clocks and ties one strip to each. The scrolling case moves the timer's
 * value and renders straight into an image; the live case moves the fake clock and lets the event
 * loop deliver any repaint.
 */
#include "bench/support/BenchClocks.h"
#include "bench/support/BenchMain.h"
#include "bench/support/PrivateHome.h"
// The meeting planner's strips: ten clocks' business-hours strips scrolling with the planned time,
// one 15-minute step of the planner at a time, each step laid out and painted in full (the goal
// is under 2 ms a step); and one live tick in the same minute, which must paint nothing.
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/planner/QXSliderRangeMeetingPlanner.h"
#include "platform/core/Clock.h"
#include "platform/core/TimerSource.h"

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <vector>

namespace {

// Initialised before main, so it runs before the application object exists and before ensureClocks
// saves anything.
const bool privateHome = usePrivateHome();

constexpr int clockCount = 10;

QStringList ensureClocks()
{
    return saveBenchClocks(clockCount,
        { "Europe/Paris", "America/New_York", "Asia/Tokyo", "Australia/Sydney", "UTC", "Asia/Kolkata",
            "America/Sao_Paulo", "Asia/Dubai", "America/Los_Angeles", "Pacific/Auckland" },
        { { "WorkingHours", ZVUCPreferences::defaultBusinessHours(std::nullopt) } });
}

double start()
{
    return QDateTime(QDate(2026, 12, 14), QTime(9, 41, 0), Qt::UTC).toSecsSinceEpoch();
}

struct Strips {
    QWidget window;
    // Not owned here: the strips are children of window, which deletes them.
    std::vector<QXSliderRangeMeetingPlanner*> strips;

    explicit Strips(QXTimer& timer)
    {
        const QStringList order = ensureClocks();
        window.resize(640, clockCount * 27);
        for (int i = 0; i < clockCount; ++i) {
            auto* strip = new QXSliderRangeMeetingPlanner(&timer, &window);
            // Rows are 27 high with the 20-high strip centred: the first spans 3.5 to 23.5, the
            // last 246.5 to 266.5 of 270.
            strip->setLayoutGeometry(QRectF(0, i * 27 + 3.5, 640, 20));
            strip->setBundleIdentifier(order[i]);
            strips.push_back(strip);
        }
    }
    int paints() const
    {
        int total = 0;
        for (auto* strip : strips)
            total += strip->paintCount();
        return total;
    }
};

void BM_TenStripsScrollOnePlannerStep(benchmark::State& state)
{
    // Declared first so that it outlives the timer and the strips.
    const platform::ScopedFakeTimers fake { platform::Date(start()) };
    QXTimer timer;
    timer.setIsWindowDateActive(true);
    Strips strips(timer);
    QImage canvas(strips.window.size(), QImage::Format_ARGB32_Premultiplied);
    // First paint builds each strip's days once.
    strips.window.render(&canvas);
    double value = 0;
    for (auto _ : state) {
        // 96 steps cover 100 units. From 0 the 95th step gives about 98.96, and the next wraps to
        // -98, so the value stays inside -100 to 100.
        value = value >= 98 ? -98 : value + 100.0 / 96;
        timer.setDoubleTimeValue(value);
        strips.window.render(&canvas);
    }
    state.counters["paints_per_step"]
        = benchmark::Counter(double(strips.paints()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TenStripsScrollOnePlannerStep)->Unit(benchmark::kMicrosecond);

void BM_TenStripsLiveTickSameMinute(benchmark::State& state)
{
    platform::ScopedFakeTimers fake { platform::Date(start()) };
    QXTimer timer;
    timer.setIsWindowDateActive(true);
    Strips strips(timer);
    strips.window.setAttribute(Qt::WA_DontShowOnScreen);
    strips.window.show();
    QCoreApplication::processEvents();
    // Taken after the first events, so the paints of showing the window are not counted.
    const int before = strips.paints();
    int second = 0;
    for (auto _ : state) {
        // Runs from 9:41:01 to 9:41:50 and starts again, never reaching 9:42.
        fake.clock.set(platform::Date(start() + 1 + (second++ % 50)));
        timer.forceUpdateTimers();
        QCoreApplication::processEvents();
    }
    state.counters["repaints"] = double(strips.paints() - before);
}
BENCHMARK(BM_TenStripsLiveTickSameMinute)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
