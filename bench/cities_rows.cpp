/*
 * Times the city rows at three points: building them for a language and locale, producing the
 * older dictionary form, and filtering rows that are already built. Each benchmark first selects
 * the bundle's resources and a fixed locale, then creates the localized names that the loader
 * takes by pointer. Those names stay outside the timed loops and outlive the rows made from them.
 */
#include "bench/support/BenchMain.h"
#include "bench/support/ReferenceWork.h"
// The add-city list: building its rows from the bundle's city database (inflate, read the archive
// in place, localize, fold, sort) and one filter pass over all rows for a typed text.
#include "app/core/cities/ZVCitiesObject.h"
#include "app/core/cities/ZVCityRows.h"
#include "app/core/cities/ZVLocalizedCities.h"
#include "platform/core/Bundle.h"
#include "platform/core/Zlib.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void BM_BuildRows(benchmark::State& state, const char* language, const char* locale)
{
    useBundleResources();
    platform::ScopedLocaleAndTimeZone scoped(QString::fromLatin1(locale));
    const ZVLocalizedCities names { QString::fromLatin1(language) };
    size_t count = 0;
    for (auto _ : state) {
        std::shared_ptr<const ZVCityRows> rows = ZVCityRows::load(&names);
        // A null result means the database was not read; the run is marked as failed and left at
        // once, since the size below would dereference null.
        if (!rows) {
            state.SkipWithError("timezones.dat could not be read");
            return;
        }
        count = rows->rows().size();
        benchmark::DoNotOptimize(count);
        // Releasing the rows happens later, when the list closes.
        state.PauseTiming();
        // The pointer is local to the loop body, so without this reset its destructor would run
        // after timing resumes and the release would be counted.
        rows.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(count);
}
BENCHMARK_CAPTURE(BM_BuildRows, english, "en", "en_US")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildRows, japanese, "ja", "ja_JP")->Unit(benchmark::kMillisecond);

BENCHMARK(BM_InflateCityDatabase)->Unit(benchmark::kMillisecond);

// The dictionary rows of the older interface, made from the same reading.
void BM_SourceForTableView(benchmark::State& state)
{
    useBundleResources();
    platform::ScopedLocaleAndTimeZone scoped(QStringLiteral("en_US"));
    const ZVLocalizedCities names { QStringLiteral("en") };
    for (auto _ : state) {
        // A new object for each iteration, so nothing one instance may keep shortens the next; its
        // destruction is part of the measured time.
        ZVCitiesObject cities(&names);
        std::optional<QVariantList> rows = cities.sourceForTableView();
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_SourceForTableView)->Unit(benchmark::kMillisecond);

void BM_FilterRows(benchmark::State& state, const char* typed)
{
    useBundleResources();
    platform::ScopedLocaleAndTimeZone scoped(QStringLiteral("en_US"));
    const ZVLocalizedCities names { QStringLiteral("en") };
    // Loaded once before the loop, so the iterations time the filter pass and the release of its
    // result, not the reading of the database.
    const std::shared_ptr<const ZVCityRows> rows = ZVCityRows::load(&names);
    if (!rows) {
        state.SkipWithError("timezones.dat could not be read");
        return;
    }
    const QString text = QString::fromUtf8(typed);
    size_t found = 0;
    for (auto _ : state) {
        found = rows->filter(text).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_FilterRows, one_letter, "s")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterRows, accented, "São")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterRows, no_match, "xqzw")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
