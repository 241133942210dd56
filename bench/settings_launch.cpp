// Start-up cost of the settings: the time from starting the program to its "running" log line on
// a first launch (no settings: the bundled defaults are imported) against a later launch (the
// settings that first launch left). The first launch should cost at most 1.3 times a later one.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString programPath()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bin/zonavia"));
}

// Starts the program with the given home and answers the seconds until it reports it is running,
// or a negative number when it never does.
double secondsToRunning(const QString& home)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    program.start(programPath(), {});
    QByteArray output;
    double seconds = -1;
    while (program.waitForReadyRead(20000)) {
        output += program.readAll();
        if (output.contains("Zonavia is running")) {
            seconds = double(timer.nsecsElapsed()) / 1e9;
            break;
        }
    }
    program.kill();
    program.waitForFinished(5000);
    return seconds;
}

void BM_FirstLaunchAgainstLater(benchmark::State& state)
{
    if (!QFile::exists(programPath())) {
        state.SkipWithError("the program is not built");
        return;
    }
    double first = 0, later = 0;
    for (auto _ : state) {
        QTemporaryDir home;
        const double a = secondsToRunning(home.path()); // no settings: a first launch
        const double b = secondsToRunning(home.path()); // the settings the first launch left
        if (a < 0 || b < 0) {
            state.SkipWithError("the program did not report that it runs");
            return;
        }
        first += a;
        later += b;
        state.SetIterationTime(a + b);
    }
    const double n = double(state.iterations());
    state.counters["first_ms"] = first / n * 1000;
    state.counters["later_ms"] = later / n * 1000;
    state.counters["first_over_later"] = first / later;
}
BENCHMARK(BM_FirstLaunchAgainstLater)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
