/*
 * Builds a window of ten clock rows and times how long it takes to bring them to a new date, then
 * times the construction of a single row. The sample clocks are saved and loaded into the shared
 * model first, because each view finds its clock by an identifier such as "clock3". The tick
 * benchmarks set a global face option before creating their window, and clear it afterwards so
 * that it does not reach the next benchmark. Event processing belongs to each tick, so the repaint
 * is measured along with the date change.
 */
#include "bench/support/BenchMain.h"
#include "bench/support/PrivateHome.h"
// One tick of a window of ten world-clock rows (city name, time text, four corner complications
// and a face), painted offscreen as the window repaints: analog faces with seconds (every tick
// turns the second hands), then digital faces without seconds in a second that keeps the minute
// (nothing on screen changes). Also the cost of building one complete row.
#include "app/clockfaces/analog/QXAnalogClockComplicationCommon.h"
#include "app/clockfaces/base/ZVClockFaceOptions.h"
#include "app/clockfaces/cityname/ZVCityName.h"
#include "app/clockfaces/digital/QXDigitalClockComplicationCommon.h"
#include "app/clockfaces/digitaltext/ZVClockDigitalTexts.h"
#include "app/clockfaces/placer/ZVComplicationManager.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "platform/ui/Layer.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// The benchmark keeps its settings in a folder of its own, never the user's.
const bool privateHome = usePrivateHome();

// Entry i is the zone of the clock saved as "clock" followed by i, so the list must keep at least
// the ten entries that ensureClocks reads.
const char* zones[] = { "Europe/Paris", "America/New_York", "Asia/Tokyo", "Australia/Sydney", "UTC",
    "America/Los_Angeles", "Asia/Kolkata", "Europe/Moscow", "America/Sao_Paulo", "Africa/Cairo" };

// Called by each benchmark because a filter may run just one of them; the flag makes later calls
// return at once. The clocks are saved before the model is updated, so that the update can pick
// them up.
void ensureClocks()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QVariantMap clocks;
    for (int i = 0; i < 10; ++i)
        clocks.insert(QStringLiteral("clock%1").arg(i),
            QVariantMap { { "City", QStringLiteral("City %1").arg(i) }, { "CountryCode", "FR" },
                { "TimeZone", zones[i] }, { "lat", 10.0 * i }, { "long", 20.0 * i },
                { "Weekly_Days_Off", "7,1" } });
    ZVUCPreferences::saveDicoOfClocksUnit(clocks);
    ZVWorldClocksModel::sharedInstance().updateWorldClocksModel();
}

// Handling one event can post others, such as a paint after a layout, so a single pass may leave
// work behind. The fixed three passes also keep the work per tick comparable.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Rows are 60 units high, so ten of them fill the 600 of the root view. The vectors hold plain
// pointers for tick to use and delete nothing.
struct Window {
    platform::View root;
    std::vector<QXComplicationCommonNoTextLayer*> complications;
    std::vector<ZVPlaceableView*> faces;

    explicit Window(bool analog)
    {
        root.setFrame(QRectF(0, 0, 420, 600));
        root.setWantsLayer(true);
        root.layer()->setBackgroundColor(Qt::white);
        for (int i = 0; i < 10; ++i)
            addRow(i, analog);
        root.show();
        settle();
    }
    // Places a view in its row and ties it to that row's clock. The frame is given as for row 0
    // and shifted down: the city name at y 6 lands at 186 in row 3. Returning the concrete type
    // lets one helper serve both vectors.
    template <typename View> View* add(View* view, int row, QRectF frame)
    {
        root.addSubview(view);
        view->setFrame(frame.translated(0, row * 60));
        view->setBundleIdentifier(QStringLiteral("clock%1").arg(row));
        return view;
    }
    void addRow(int row, bool analog)
    {
        complications.push_back(add(new ZVCityName, row, QRectF(8, 6, 140, 22)));
        complications.push_back(add(new ZVClockDigitalResizable, row, QRectF(160, 4, 120, 26)));
        const char* corners[] = { "com.complication.country", "com.complication.todayyesterday",
            "com.complication.businesshours", "com.complication.sunrise" };
        const QRectF frames[] = { QRectF(8, 32, 140, 18), QRectF(8, 50, 140, 8), QRectF(150, 6, 10, 22),
            QRectF(160, 32, 120, 18) };
        // Identifiers and frames are paired by index, so the two arrays must keep the same order
        // and length. The cast is not checked at run time: an identifier added here must give a
        // view derived from QXComplicationCommonNoTextLayer.
        for (int c = 0; c < 4; ++c)
            complications.push_back(add(static_cast<QXComplicationCommonNoTextLayer*>(
                                            ZVComplicationManager::instanceViewForIdentifier(corners[c])),
                row, frames[c]));
        if (analog)
            faces.push_back(add(new ZVAnalogClock, row, QRectF(320, 2, 56, 56)));
        else
            faces.push_back(add(new ZVDigitalClock, row, QRectF(290, 2, 120, 56)));
    }
    void tick(double date)
    {
        for (auto* view : complications)
            view->setDate(date);
        // The faces are stored by a base type shared by both kinds, so the cast finds the class
        // whose setDate is to be called.
        for (auto* face : faces) {
            if (auto* a = dynamic_cast<ZVAnalogClock*>(face))
                a->setDate(date);
            else if (auto* d = dynamic_cast<ZVDigitalClock*>(face))
                d->setDate(date);
        }
        settle();
    }
};

// A whole minute, in seconds since the epoch. The listed zones differ from UTC by whole minutes,
// Asia/Kolkata by 5:30 for example, so the second is zero in each of them.
double start()
{
    return QDateTime(QDate(2024, 3, 20), QTime(9, 41, 0), Qt::UTC).toSecsSinceEpoch();
}

void BM_TickTenAnalogRowsWithSeconds(benchmark::State& state)
{
    ensureClocks();
    ZVClockFaceOptions::setGlobalClockOptionOverride(0x4 | 0x10000);
    Window window(true);
    double date = start();
    // The first tick, with its initial layout and painting, stays outside the loop; the iterations
    // then measure updates of a window already on show.
    window.tick(date);
    for (auto _ : state)
        window.tick(date += 1);
    ZVClockFaceOptions::setGlobalClockOptionOverride(std::nullopt);
}
BENCHMARK(BM_TickTenAnalogRowsWithSeconds)->Unit(benchmark::kMicrosecond);

void BM_TickTenDigitalRowsSameMinute(benchmark::State& state)
{
    ensureClocks();
    ZVClockFaceOptions::setGlobalClockOptionOverride(0x2);
    Window window(false);
    const double minute = start();
    window.tick(minute);
    int second = 0;
    // Cycles through seconds 1 to 58 after 9:41:00: iteration 0 gives 9:41:01, iteration 57 gives
    // 9:41:58 and iteration 58 returns to 9:41:01. The date changes on each tick while the minute
    // never does.
    for (auto _ : state)
        window.tick(minute + 1 + (second++ % 58));
    ZVClockFaceOptions::setGlobalClockOptionOverride(std::nullopt);
}
BENCHMARK(BM_TickTenDigitalRowsSameMinute)->Unit(benchmark::kMicrosecond);

void BM_BuildOneRow(benchmark::State& state)
{
    ensureClocks();
    for (auto _ : state) {
        // The root lives inside the loop, so its destruction is timed too. It is never shown,
        // which leaves painting out of this figure.
        platform::View root;
        root.setFrame(QRectF(0, 0, 420, 60));
        auto* city = new ZVCityName;
        root.addSubview(city);
        city->setBundleIdentifier("clock0");
        auto* time = new ZVClockDigitalResizable;
        root.addSubview(time);
        time->setBundleIdentifier("clock0");
        for (const char* id : { "com.complication.country", "com.complication.todayyesterday",
                 "com.complication.businesshours", "com.complication.sunrise" }) {
            auto* view = static_cast<QXComplicationCommonNoTextLayer*>(
                ZVComplicationManager::instanceViewForIdentifier(id));
            root.addSubview(view);
            view->setBundleIdentifier("clock0");
        }
        auto* face = new ZVAnalogClock;
        root.addSubview(face);
        face->setFrame(QRectF(320, 2, 56, 56));
        face->setBundleIdentifier("clock0");
        // Without a shown window the layout has to be requested here, so that its cost counts as
        // part of building the row.
        root.layoutSubtreeIfNeeded();
        benchmark::DoNotOptimize(face->clockLayer());
    }
}
BENCHMARK(BM_BuildOneRow)->Unit(benchmark::kMicrosecond);

} // namespace

// Views are shown and painted here, which takes a QApplication rather than a QCoreApplication.
int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
