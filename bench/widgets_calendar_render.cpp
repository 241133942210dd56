// Rendering one large calendar widget (the date texts and three month grids) from its entry:
// building the view and painting it offscreen, as the host does for every hourly entry.

#include "bench/support/BenchMain.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "platform/widgetkit/WidgetFrame.h"
#include "platform/widgetkit/WidgetPlugins.h"

#include <QGuiApplication>

using namespace platform;

namespace {

void renderLargeCalendarWidget(benchmark::State& state, double scale)
{
    const ScopedLocaleAndTimeZone scope("en_US", "Europe/Paris");
    static const WidgetPlugins plugins;
    const WidgetProvider* provider = plugins.provider("com.korvane.zv.cal");
    if (!provider) {
        state.SkipWithError("the calendar widget plug-in is not built");
        return;
    }
    // Today, so that the highlight is drawn too.
    const TimelineEntry entry { Date::now(),
        IntentValues { { "theme", 5 },
            { "monthoffset",
                QVariantList { QVariantMap { { "identifier", "0" }, { "displayString", "0" } } } } } };
    for (auto _ : state) {
        QImage image
            = WidgetFrame::render(provider->view(entry, WidgetFamily::Large), WidgetFamily::Large, {}, scale);
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK_CAPTURE(renderLargeCalendarWidget, scale1, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderLargeCalendarWidget, scale2, 2.0)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv);
}
