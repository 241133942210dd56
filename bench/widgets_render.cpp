// Rendering one large clocks widget (four tiles with complications and lights) from its entry:
// building the view and painting it offscreen, as the host does for every timeline entry.

#include "bench/support/BenchMain.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "platform/widgetkit/WidgetFrame.h"
#include "platform/widgetkit/WidgetPlugins.h"

#include <QGuiApplication>

using namespace platform;

namespace {

TimelineEntry largeEntry()
{
    // Each city key serves as both identifier and display string, the same map shape for all four
    // tiles.
    QVariantList cities;
    for (const char* key : { "Paris, France", "Kolkata, India", "New York, United States", "Tokyo, Japan" })
        cities.append(QVariantMap { { "identifier", key }, { "displayString", key } });
    // A fixed instant, 14 January 2026 at 13:05 UTC (14:05 in Paris), so runs on different days
    // draw the same times.
    return { Date(1768395900),
        IntentValues { { "clock", cities }, { "theme", 5 }, { "timeoptionformat", 3 },
            { "complicationleft", 8 }, { "complicationright", 3 }, { "complicationbusinesshour", 2 } } };
}

void renderLargeClocksWidget(benchmark::State& state, double scale)
{
    const ScopedLocaleAndTimeZone scope("en_US", "Europe/Paris");
    // The library may call this function several times while it settles the iteration count;
    // static builds the plug-ins once, for both scales.
    static const WidgetPlugins plugins;
    const WidgetProvider* provider = plugins.provider("com.korvane.zv.clocks");
    if (!provider) {
        state.SkipWithError("the clocks widget plug-in is not built");
        return;
    }
    // Built ahead of the loop, so the timing leaves out the entry's own construction.
    const TimelineEntry entry = largeEntry();
    for (auto _ : state) {
        QImage image
            = WidgetFrame::render(provider->view(entry, WidgetFamily::Large), WidgetFamily::Large, {}, scale);
        // Keeps the compiler from dropping the render as unused; constBits() reads the pixels
        // without the deep copy bits() could cause.
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK_CAPTURE(renderLargeClocksWidget, scale1, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderLargeClocksWidget, scale2, 2.0)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv);
}
