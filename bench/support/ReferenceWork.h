#pragma once
// A fixed piece of work to measure a benchmark against in the same run: inflating the city
// database. Its time moves with the machine's load and speed like the benchmark's own, so the
// ratio of the two says more than either figure on a loaded machine.
#include "platform/core/Bundle.h"
#include "platform/core/Zlib.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

// Runs against the committed resources when the build tree has not copied them yet.
inline void useBundleResources()
{
    if (!platform::Bundle::pathForResource(QStringLiteral("timezones"), QStringLiteral("dat")).isEmpty())
        return;
    static const QString root = QDir::temp().absoluteFilePath(QStringLiteral("zv-bench-cities"));
    QDir(root).mkpath(QStringLiteral("share"));
    // tools/run-benchmarks runs each benchmark with the checkout's root in ZV_SOURCE_DIR.
    const QString resources
        = QDir(qEnvironmentVariable("ZV_SOURCE_DIR")).filePath(QStringLiteral("resources"));
    QFile::link(QDir(resources).canonicalPath(), root + QStringLiteral("/share/zonavia"));
    platform::Bundle::setRootForTesting(root);
}

// The part of building the city rows that no reader can save: reading and inflating the file.
inline void BM_InflateCityDatabase(benchmark::State& state)
{
    useBundleResources();
    QFile file(platform::Bundle::pathForResource(QStringLiteral("timezones"), QStringLiteral("dat")));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("timezones.dat could not be read");
        return;
    }
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        auto inflated = platform::Zlib::zlibInflate(bytes);
        benchmark::DoNotOptimize(inflated);
    }
}
