#include "bench/support/BenchMain.h"
// The cost of one evaluation of the break cycle on the one-second tick, with the menu-bar
// module's two properties observed as the module observes them. Goal: under 20 µs.
#include "app/takeabreak/ZVTakeABreak.h"

#include "platform/core/Clock.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_EngineTick(benchmark::State& state)
{
    platform::ScopedFakeClock clock(platform::Date(1709634000.0));
    ZVTakeABreak::Services services;
    // Warnings are taken but never reported shown, so no shield opens during the measurement.
    services.deliver = [](const platform::UserNotification&) {};
    services.removeAllDelivered = [] {};
    services.secondsSinceLastInput = [] { return 0.0; };
    ZVTakeABreak engine(nullptr, nullptr, nullptr, services);
    engine.setIsTakeABreakOn(true);
    double seen = 0;
    QObject::connect(
        &engine, &ZVTakeABreak::elapsedTimePercentageChanged, [&] { seen = engine.elapsedTimePercentage(); });
    QObject::connect(
        &engine, &ZVTakeABreak::currentTimerTypeChanged, [&] { seen += engine.currentTimerType(); });
    for (auto _ : state) {
        clock.clock.advance(1.0);
        engine.updateComplication();
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineTick);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
