#include "bench/support/BenchClocks.h"
#include "bench/support/PrivateHome.h"
#include "bench/support/ReferenceWork.h"
// The world-clock list: building a list of 50 clocks, the private memory each clock of such a list
// costs while most rows are off screen, one tick with 50 digital rows visible in a second that
// keeps the minute (nothing on screen changes: it counts every paint, none is due), and scrolling
// by one row height, counting repaints of a sibling outside the list (it must stay at zero).
#include "app/clockfaces/base/ZVClockFaceOptions.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/worldclocks/ZVClockCombinedScrollView.h"
#include "app/worldclocks/ZVClockUnitViewHorizontal.h"
#include "app/worldclocks/ZVWorldClocksUIController.h"
#include "platform/core/Clock.h"
#include "platform/ui/ClipView.h"
#include "platform/ui/Layer.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <map>
#include <string>

namespace {

const bool privateHome = usePrivateHome();

constexpr int clockCount = 50;

QStringList ensureClocks()
{
    return saveBenchClocks(
        clockCount, { "Europe/Paris", "America/New_York", "Asia/Tokyo", "Australia/Sydney", "UTC" });
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

struct Window {
    platform::View root;
    platform::View* sibling = nullptr;
    platform::View* container = nullptr;
    ZVWorldClocksUIController list;

    explicit Window(double width, qsizetype clocks = clockCount)
    {
        const QStringList order = ensureClocks().mid(0, clocks);
        ZVClockUnitViewHorizontal::setRunsChangesAtOnceForTesting(true);
        root.setFrame(QRectF(0, 0, width, 260));
        root.setWantsLayer(true);
        root.layer()->setBackgroundColor(Qt::white);
        sibling = new platform::View;
        sibling->setTranslatesAutoresizingMaskIntoConstraints(true);
        root.addSubview(sibling);
        sibling->setFrame(QRectF(0, 0, width, 40));
        container = new platform::View;
        container->setTranslatesAutoresizingMaskIntoConstraints(true);
        root.addSubview(container);
        container->setFrame(QRectF(0, 40, width, 200));
        // Built as the window builds it: container, scroll view, stack of rows.
        list.initCustomControlInContainerIsHorizontalStackingIsMiniMode(container, true, false);
        list.initCompleted();
        list.setIsActiveVisible(true);
        QList<ViewIdentifierDico> rows;
        for (const QString& id : order) {
            auto* row = new ZVClockUnitViewHorizontal;
            row->setBundleIdentifier(id);
            row->initCustomControl();
            rows.append({ row, id });
        }
        list.modifyViewsWithAddAndRemoveWithOrderIsAnimated(rows, {}, order, false);
        root.layoutSubtreeIfNeeded();
        // The rows build on the next turns, as in the application.
        settle();
    }
    ~Window()
    {
        list.removeCustomControl();
        ZVClockUnitViewHorizontal::setRunsChangesAtOnceForTesting(false);
    }
};

double start()
{
    return QDateTime(QDate(2024, 3, 20), QTime(9, 41, 0), Qt::UTC).toSecsSinceEpoch();
}

// One build and teardown on its own, for a profiler: --toggle-collect='*buildOnce*'.
[[gnu::noinline]] void buildOnce()
{
    Window window(800);
    benchmark::DoNotOptimize(window.list.contentView());
    // The work the build queued (first redraws, deferred layout) runs as it would in the
    // application, where the event loop turns right after.
    settle();
}

void BM_BuildListOfFiftyClocks(benchmark::State& state)
{
    const platform::ScopedFakeClock clock { platform::Date(start()) };
    ensureClocks();
    for (auto _ : state) {
        buildOnce();
        // What the teardown queued (deferred deletions) is not building; left pending it would pile
        // up over the iterations, and every object destroyed later searches the whole queue.
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildListOfFiftyClocks)->Unit(benchmark::kMillisecond);

// Private memory of the process in KiB, with the heap's free pages handed back first.
double privateKiB()
{
    malloc_trim(0);
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string key;
    double kib = 0, value = 0;
    while (rollup >> key) {
        if (key == "Private_Clean:" || key == "Private_Dirty:") {
            rollup >> value;
            kib += value;
        }
    }
    return kib;
}

// What each clock of a list of 50 adds to the private memory, in a window showing a few of them:
// measured beside a window of 5 clocks that has already paid for what all lists share.
void BM_MemoryPerClockListOfFifty(benchmark::State& state)
{
    const platform::ScopedFakeClock clock { platform::Date(start()) };
    Window few(800, 5);
    few.root.show();
    settle();
    for (auto _ : state) {
        const double before = privateKiB();
        Window many(800);
        many.root.show();
        settle();
        state.counters["MiB_per_clock"] = (privateKiB() - before) / clockCount / 1024;
    }
}
BENCHMARK(BM_MemoryPerClockListOfFifty)->Iterations(1)->Unit(benchmark::kMillisecond);

// One tick on its own, so that a profiler can collect it without the set-up:
// --toggle-collect='*tickOnce*'.
[[gnu::noinline]] void tickOnce(platform::ScopedFakeClock& clock, int second)
{
    clock.clock.set(platform::Date(start() + 1 + (second % 58)));
    QXTimer::sharedTimer().forceUpdateTimers();
    settle();
}

void BM_TickFiftyVisibleDigitalRowsSameMinute(benchmark::State& state)
{
    platform::ScopedFakeClock clock { platform::Date(start()) };
    ZVClockFaceOptions::setGlobalClockOptionOverride(0x2);
    if (auto* appearance = QXPreferencesModel::sharedInstance().worldClockModel())
        appearance->setDigitalAnalogDigital(1);
    // Wide enough for every row to be visible.
    Window window(clockCount * 154);
    window.root.show();
    QXTimer::sharedTimer().setIsWindowDateActive(true);
    settle();
    // Every view of the window, to count paints: a tick that changes nothing on screen paints nothing.
    const auto paints = [&window] {
        quint64 total = window.root.paintGeneration();
        for (const platform::View* view : window.root.findChildren<platform::View*>())
            total += view->paintGeneration();
        return total;
    };
    const quint64 paintsBefore = paints();
    int second = 0;
    for (auto _ : state)
        tickOnce(clock, second++);
    state.counters["repaints"] = double(paints() - paintsBefore);
    ZVClockFaceOptions::setGlobalClockOptionOverride(std::nullopt);
}
BENCHMARK(BM_TickFiftyVisibleDigitalRowsSameMinute)->Unit(benchmark::kMicrosecond);

// One scroll step on its own, for a profiler: --toggle-collect='*scrollOnce*'.
[[gnu::noinline]] double scrollOnce(Window& window, double offset)
{
    offset = offset >= 154 * 20 ? 0 : offset + 154;
    window.list.scrollView()->contentView()->setBoundsOrigin(QPointF(offset, 0));
    settle();
    return offset;
}

void BM_ScrollOneRowHeight(benchmark::State& state)
{
    const platform::ScopedFakeClock clock { platform::Date(start()) };
    Window window(800);
    window.root.show();
    settle();
    const quint64 siblingBefore = window.sibling->paintGeneration();
    double offset = 0;
    for (auto _ : state)
        offset = scrollOnce(window, offset);
    state.counters["sibling_repaints"] = double(window.sibling->paintGeneration() - siblingBefore);
}
BENCHMARK(BM_ScrollOneRowHeight)->Unit(benchmark::kMicrosecond);

// The fixed reference the figures above are read against.
BENCHMARK(BM_InflateCityDatabase)->Unit(benchmark::kMillisecond);

// The console table, followed by each figure divided by the reference's, which moves with the
// machine's load as the figures do. Runs are matched by name, so a filter that leaves the
// reference out prints no ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const double n = double(run.iterations);
            m_times[run.benchmark_name()] = { run.real_accumulated_time / n, run.cpu_accumulated_time / n };
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto reference = m_times.find("BM_InflateCityDatabase");
        if (reference == m_times.end() || reference->second.real <= 0 || reference->second.cpu <= 0)
            return;
        std::printf("Against BM_InflateCityDatabase (%.3f ms):\n", reference->second.real * 1e3);
        for (const auto& [name, time] : m_times)
            if (name != reference->first)
                std::printf("  %-45s real %8.4fx  cpu %8.4fx\n", name.c_str(),
                    time.real / reference->second.real, time.cpu / reference->second.cpu);
        std::fflush(stdout);
    }

private:
    struct Time {
        double real = 0;
        double cpu = 0;
    };
    std::map<std::string, Time> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Another output format asked for on the command line keeps its own reporter.
    bool otherFormat = false;
    for (int i = 1; i < argc; ++i)
        otherFormat = otherFormat || std::strncmp(argv[i], "--benchmark_format", 18) == 0;
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (otherFormat) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    benchmark::Shutdown();
    return 0;
}
