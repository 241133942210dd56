// Cost of zones read from the system's tzdata: the first lookup of a zone (reading and parsing its
// file), a lookup of a zone already read, and the offset query every clock makes each second.
// Run with TZDIR pointing to an empty folder to compare with ICU's own rules.
#include "platform/time/TimeZone.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

QStringList systemZoneNames()
{
    QStringList names;
    const QByteArray folder = qEnvironmentVariableIsEmpty("TZDIR") ? "/usr/share/zoneinfo" : qgetenv("TZDIR");
    QFile zi(QString::fromLocal8Bit(folder + "/tzdata.zi"));
    if (zi.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : zi.readAll().split('\n')) {
            if (line.startsWith("Z "))
                names.append(QString::fromLatin1(line.split(' ').value(1)));
        }
    }
    return names;
}

// Each iteration looks up a zone not looked up before.
void BM_FirstZoneLookup(benchmark::State& state)
{
    static const QStringList names = systemZoneNames();
    qsizetype next = 0;
    for (auto _ : state) {
        if (next >= names.size()) {
            state.SkipWithError("not enough zones");
            break;
        }
        benchmark::DoNotOptimize(platform::TimeZone::named(names.at(next++)));
    }
}
BENCHMARK(BM_FirstZoneLookup)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_CachedZoneLookup(benchmark::State& state)
{
    const QString name = QStringLiteral("America/Mexico_City");
    platform::TimeZone::named(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::TimeZone::named(name));
}
BENCHMARK(BM_CachedZoneLookup);

void BM_OffsetNow(benchmark::State& state)
{
    const auto zone = *platform::TimeZone::named(QStringLiteral("Europe/Paris"));
    platform::Date date(1741003200.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(zone.secondsFromGMT(date));
        date += 1.0;
    }
}
BENCHMARK(BM_OffsetNow);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    platform::TimeZone::system(); // the one-time set-up of the machine's zone is not a lookup
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
