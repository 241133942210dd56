// Cost of reading a date out of text from outside the program (the session-bus command, a drop):
// a page of digits must cost about as much as its length, however long, since the answer is
// awaited on the main thread.
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "app/core/outsidetext/QXDateFromString.h"
#include "bench/support/BenchMain.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_DateFromDigits(benchmark::State& state)
{
    QString text;
    for (qsizetype i = 0; i < state.range(0); ++i)
        text.append(QChar(u'0' + char16_t(i % 10)));
    for (auto _ : state)
        benchmark::DoNotOptimize(QXDateFromString::dateFromString(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DateFromDigits)->Arg(1 << 10)->Arg(130 * 1000)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The reference zone belongs to the settings: keep them away from the user's.
    QTemporaryDir home;
    for (const char* name : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        qputenv(name, home.path().toUtf8());
    const platform::ScopedLocaleAndTimeZone scope(QStringLiteral("en_US"), QStringLiteral("Europe/Paris"));
    return runBenchmarks<QCoreApplication>(argc, argv);
}
