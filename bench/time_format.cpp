// Cost of the texts every clock redraws each second: one clock's time text and one menu-bar line.
#include "platform/time/Calendar.h"
#include "platform/time/ScopedLocaleAndTimeZone.h"
#include "platform/time/TimeZone.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Both benchmarks copy this start and step their copy by one second, so they format the same run
// of instants.
const platform::Date kStart(1741003200.0);

void BM_ClockTimeText(benchmark::State& state)
{
    auto& formatter = QXDateTimeFormatter::sharedInstance();
    // The calendar and its zone are prepared once, outside the loop, so looking up the zone is not
    // part of the measured time.
    platform::Calendar calendar = platform::Calendar::gregorian();
    calendar.setTimeZone(*platform::TimeZone::named(QStringLiteral("Asia/Kolkata")));
    const quint32 options = QXDateTimeFormatter::ShowAMPM | QXDateTimeFormatter::MilitaryLetter;
    platform::Date date = kStart;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatter.stringLabelTimeForForCalendarWithOptions(date, calendar, options));
        date += 1.0;
    }
}
BENCHMARK(BM_ClockTimeText);

// Passes nothing but the date, so the parts of the line depend on the clock settings that main
// makes before the run.
void BM_MenuBarLine(benchmark::State& state)
{
    auto& formatter = QXDateTimeFormatter::sharedInstance();
    platform::Date date = kStart;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatter.stringLabelTimeWithDateFormMenubar(date));
        date += 1.0;
    }
}
BENCHMARK(BM_MenuBarLine);

} // namespace

int main(int argc, char** argv)
{
    // Settings are written while the benchmark sets its options: keep them away from the user's.
    QTemporaryDir home;
    // This has to come before the application object and the first use of the settings model,
    // since a path worked out earlier would still lead to the user's own folders.
    for (const char* name : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        qputenv(name, home.path().toUtf8());
    QCoreApplication app(argc, argv);
    // Lives until main returns, so the benchmarks run under this locale and zone whatever the
    // machine is set to.
    platform::ScopedLocaleAndTimeZone scope(QStringLiteral("en_US"), QStringLiteral("Europe/Paris"));
    QXDateCalendarTimeZone::sharedInstance().setCurrentReferenceTimeZone(std::nullopt);
    RBPrefTimeFormatModel* clock = QXPreferencesModel::sharedInstance().clockModel();
    clock->setShowDayOfTheWeek(1);
    clock->setShowDate(1);
    // With seconds shown, the one-second step changes the text on each pass. Without them, most
    // passes would ask for the same line again.
    clock->setDisplayTimeWithSeconds(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
