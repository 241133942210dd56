#include "app/core/support/ZVNotices.h"
#include "bench/support/BenchMain.h"
// The notice centre under a full window: 1,000 base views, each observing the five program-wide
// refresh notices. One refresh post and the teardown of the 1,000 views should each stay well
// under a millisecond of the centre's own work, however many observers other names have.
#include "app/interfacekit/views/QXViewLight.h"

#include "platform/core/NotificationCenter.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kViews = 1000;

const QString& refreshNotice()
{
    static const QString name = QString::fromLatin1(ZVNotices::needRefresh);
    return name;
}

// One refresh post reaching every one of the 1,000 views (each marks itself for redrawing).
void BM_PostRefreshTo1000Views(benchmark::State& state)
{
    std::vector<std::unique_ptr<QXViewLight>> views;
    for (int i = 0; i < kViews; ++i)
        views.push_back(std::make_unique<QXViewLight>());
    auto& center = platform::NotificationCenter::defaultCenter();
    for (auto _ : state)
        center.post(refreshNotice());
    state.counters["observers"] = center.observerCount();
}
BENCHMARK(BM_PostRefreshTo1000Views)->Unit(benchmark::kMicrosecond);

// The centre's part of tearing the 1,000 views down: each receiver's five registrations go.
void BM_RemoveObserversOf1000Views(benchmark::State& state)
{
    static const char* const names[]
        = { ZVNotices::needRefresh, ZVNotices::needRefreshDueToDynamicFont, ZVNotices::needRefreshDueToColor,
              ZVNotices::accessibilityVisionChanged, QXViewLight::needRefreshDueToScreenDidUpdateNotice };
    auto& center = platform::NotificationCenter::defaultCenter();
    std::vector<std::unique_ptr<QObject>> receivers;
    for (int i = 0; i < kViews; ++i)
        receivers.push_back(std::make_unique<QObject>());
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& receiver : receivers)
            for (const char* name : names)
                center.addObserver(
                    receiver.get(), QString::fromLatin1(name), [](const platform::Notification&) {});
        state.ResumeTiming();
        for (auto& receiver : receivers)
            center.removeObserver(receiver.get());
    }
}
BENCHMARK(BM_RemoveObserversOf1000Views)->Unit(benchmark::kMicrosecond);

// The whole teardown of 1,000 real views, widget destruction included, for scale.
void BM_Destroy1000Views(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<QXViewLight>> views;
        for (int i = 0; i < kViews; ++i)
            views.push_back(std::make_unique<QXViewLight>());
        state.ResumeTiming();
        views.clear();
    }
}
BENCHMARK(BM_Destroy1000Views)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
