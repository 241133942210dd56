#include "bench/support/BenchMain.h"
// The cost of one tick of the time source with 50 views observing windowDate, as the clock faces,
// complications and map pins of a full window do.
#include "app/core/timesource/QXTimer.h"

#include "platform/core/TimerSource.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// Stands for a view: reads the property on every announcement, as a binding would.
class WindowDateObserver : public QObject {
public:
    explicit WindowDateObserver(QXTimer& timer)
    {
        connect(&timer, &QXTimer::windowDateChanged, this, [this, &timer] { lastSeen = timer.windowDate(); });
    }
    double lastSeen = 0;
};

void BM_TickWith50WindowDateObservers(benchmark::State& state)
{
    platform::ScopedFakeTimers fake(platform::Date(1709634000.0));
    QXTimer timer;
    timer.setIsWindowDateActive(true);
    std::vector<std::unique_ptr<WindowDateObserver>> observers;
    for (int i = 0; i < state.range(0); ++i)
        observers.push_back(std::make_unique<WindowDateObserver>(timer));

    for (auto _ : state) {
        fake.clock.advance(1.0);
        timer.forceUpdateTimers();
        benchmark::DoNotOptimize(timer.windowDate());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickWith50WindowDateObservers)->Arg(0)->Arg(50);

// The same through the repeating timer of the fake timer source, so the timer path is included.
void BM_TimerDrivenTickWith50Observers(benchmark::State& state)
{
    platform::ScopedFakeTimers fake(platform::Date(1709634000.0));
    QXTimer timer;
    timer.setIsWindowDateActive(true);
    std::vector<std::unique_ptr<WindowDateObserver>> observers;
    for (int i = 0; i < 50; ++i)
        observers.push_back(std::make_unique<WindowDateObserver>(timer));
    fake.timers.advance(1.0); // aligned

    for (auto _ : state)
        fake.timers.advance(1.0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TimerDrivenTickWith50Observers);

} // namespace

int main(int argc, char** argv) { return runBenchmarks<QCoreApplication>(argc, argv); }
