/*
 * Times the two costs behind a search in the add-city panel: loading the row data, and applying
 * one search term to data already loaded. Both benchmarks select the bundle's resources and fix
 * the en_US locale before any load, so the figures do not follow the machine's settings. The
 * keystroke runs share one loaded copy, which keeps loading out of their timed loop.
 */
#include "bench/support/BenchMain.h"
#include "bench/support/ReferenceWork.h"
// The add-city panel's side of a search: the rows as the panel takes them (database read, rows
// folded once), and one keystroke through the panel's source (filter over every row, list told to
// reload and select the first match).
#include "app/addcity/ZVAddCityRowsSource.h"
#include "app/addcity/ZVClockTableViewSource.h"
#include "platform/core/Bundle.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

// Stands in for the list view: reloading and moving down do nothing, so the keystroke figure holds
// the source's own work and no drawing.
struct CountingList : ZVClockTableViewSourceDelegate {
    qsizetype selected = -1;
    void reloadData() override { }
    void moveSelectionToIndex(qsizetype index) override { selected = index; }
    void moveTableViewSlectionDown(bool) override { }
};

void BM_PanelRows(benchmark::State& state)
{
    useBundleResources();
    platform::ScopedLocaleAndTimeZone scoped(QStringLiteral("en_US"));
    size_t rows = 0;
    for (auto _ : state) {
        ZVAddCityRowsSource::DataPointer data = ZVAddCityRowsSource::load();
        rows = data->rows.size();
        benchmark::DoNotOptimize(data);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_PanelRows)->Unit(benchmark::kMillisecond);

void BM_PanelKeystroke(benchmark::State& state, const char* typed)
{
    useBundleResources();
    platform::ScopedLocaleAndTimeZone scoped(QStringLiteral("en_US"));
    // Being static, the rows are loaded by whichever capture runs first and reused by the others.
    static const ZVAddCityRowsSource::DataPointer data = ZVAddCityRowsSource::load();
    CountingList list;
    ZVClockTableViewSource source;
    source.setCityTableViewDelegate(&list);
    source.setData(data);
    // The literal is UTF-8: "zürich" is 7 bytes and becomes 6 characters, where a Latin-1 reading
    // would give 7 and search for another text.
    const QString text = QString::fromUtf8(typed);
    for (auto _ : state) {
        source.setSearchTerm(text);
        benchmark::DoNotOptimize(source.filteredCount());
    }
    state.counters["matches"] = static_cast<double>(source.filteredCount());
}
BENCHMARK_CAPTURE(BM_PanelKeystroke, one_letter, "p")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PanelKeystroke, par, "par")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PanelKeystroke, accented, "zürich")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
