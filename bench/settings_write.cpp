// Cost of a settings write: a conditional write of an unchanged value must not touch the file; a
// changed value costs one atomic write of the whole suite (here one holding 100 world clocks).
#include "app/core/seams/ZVBuildNumber.h"
#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/support/ZVSettingsKeys.h"

#include "platform/core/Bundle.h"
#include "platform/core/PreferencesSuite.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Fills one day in half-hour steps, keyed "0.0" to "23.5": half 17 gives "8.5" with the value 2,
// half 18 gives "9.0" with 0, and the rest of the day stays 0.
QVariantMap workingHours()
{
    QVariantMap table;
    for (int half = 0; half < 48; ++half)
        table.insert(
            QString::asprintf("%0.1f", half / 2.0), QVariant::fromValue<qlonglong>(half < 18 ? 2 : 0));
    return table;
}

// A suite as a heavy user has it: 100 world clocks with their working hours.
QXPreferencesDB& storeWithHundredClocks()
{
    // The benchmark library may call a benchmark function several times while it settles on an
    // iteration count, so this set-up can run repeatedly on the same group suite. It stores the
    // same keys with the same values each time, so a repeat adds no clocks.
    auto suite = platform::PreferencesSuite::groupSuite();
    suite->setValue(QStringLiteral("lastLaunchDate"), 1000.0);
    suite->setValue(QStringLiteral("currentReleaseVersion"), QVariant::fromValue<qlonglong>(ZVBuildNumber));
    QVariantMap clocks;
    QVariantList order;
    for (int i = 0; i < 100; ++i) {
        // The ids run from 1000000 to 1000099. They have equal length, so the map's string order
        // is also their numeric order.
        const QString id = QString::number(1000000 + i);
        clocks.insert(id,
            QVariantMap { { "City", QStringLiteral("City %1").arg(i) },
                { "CountryCode", QStringLiteral("FR") }, { "TimeZone", QStringLiteral("Europe/Paris") },
                { "lat", QStringLiteral("48.85341") }, { "long", QStringLiteral("2.3488") },
                { "ref", QVariant::fromValue<qlonglong>(1000000 + i) }, { "CityAlias", QString() },
                { "CustomHolidays", QVariantMap() }, { "WorkingHours", workingHours() } });
        order.append(id);
    }
    suite->setValue(QStringLiteral("worldClocks"), clocks);
    // A QVariantMap sorts by key and keeps no insertion order, so the order of the clocks has to
    // be stored as a list of its own.
    suite->setValue(QStringLiteral("com.korvane.combinedwindow.worldclocksordering"), order);
    // Synchronizing here keeps the set-up out of the figures, as both callers take their starting
    // writeCount() after this function returns.
    suite->synchronize();
    return QXPreferencesDB::sharedInstance();
}

void BM_ConditionalWriteUnchanged(benchmark::State& state)
{
    QXPreferencesDB& db = storeWithHundredClocks();
    const QString key = QString::fromLatin1(ZVSettingsKeys::backgroundColor);
    // Stores 2 before the starting count is taken. Without this, the first pass of the loop could
    // be a real change and would be counted as a write.
    db.updateIntegerForkey(2, key);
    auto suite = platform::PreferencesSuite::groupSuite();
    const int before = suite->writeCount();
    for (auto _ : state)
        db.updateIntegerForkey(2, key);
    state.counters["file_writes"] = suite->writeCount() - before;
    if (suite->writeCount() != before)
        state.SkipWithError("an unchanged value was written");
}
BENCHMARK(BM_ConditionalWriteUnchanged);

void BM_ConditionalWriteChanged(benchmark::State& state)
{
    QXPreferencesDB& db = storeWithHundredClocks();
    const QString key = QString::fromLatin1(ZVSettingsKeys::backgroundColor);
    auto suite = platform::PreferencesSuite::groupSuite();
    const int before = suite->writeCount();
    // From a stored 2 the loop writes 3, 0, 1, 2 and so on. Neighbouring values modulo 4 always
    // differ, also where one run follows another.
    qint64 value = db.integerForKey(key); // each step then differs from what is stored
    for (auto _ : state)
        db.updateIntegerForkey(++value % 4, key);
    const double writesPerChange = double(suite->writeCount() - before) / double(state.iterations());
    state.counters["file_writes_per_change"] = writesPerChange;
    state.counters["suite_bytes"] = double(QFileInfo(suite->filePath()).size());
    // An exact comparison works here because equal counts divide to exactly 1.0. A thousand
    // changes with 999 writes give 0.999 and fail the run.
    if (writesPerChange != 1.0)
        state.SkipWithError(qPrintable(QStringLiteral("a change cost %1 writes").arg(writesPerChange)));
}
BENCHMARK(BM_ConditionalWriteChanged)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Private folders, so the benchmark never touches the user's settings.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.filePath("runtime").toUtf8());
    QCoreApplication app(argc, argv);
    platform::Bundle::setRootForTesting(home.path());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Drops the shared store while the application object and the temporary folder still exist.
    // Both are locals of main and go away when it returns.
    QXPreferencesDB::resetSharedInstanceForTesting();
    return 0;
}
