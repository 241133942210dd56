// The status item's cost per tick: a row of four modules (digital clock, analog clock, calendar,
// week number) given one menu-bar tick. A tick within the minute must render nothing; the tick of
// a new minute renders the changed modules and composites the row once. Also the full render and
// composite of the row, as the panel's icon is made.

#include "app/statusitem/QXMenubarCombinedContentView.h"
#include "app/statusitem/ZVMenubarManager.h"
#include "app/statusitem/ZVSICommonItem.h"
#include "app/statusitem/ZVStatusItemController.h"
#include "bench/support/BenchMain.h"

#include <QApplication>
#include <QCoreApplication>

namespace {

class BenchTime : public QObject {
    Q_OBJECT
    Q_PROPERTY(double menubarDate READ menubarDate NOTIFY menubarDateChanged)
public:
    double menubarDate() const { return m_date; }
    void set(double date)
    {
        m_date = date;
        emit menubarDateChanged();
    }
signals:
    void menubarDateChanged();

private:
    double m_date = 1797249600; // 2026-12-14 12:00:00 UTC
};

struct Row {
    BenchTime time;
    std::unique_ptr<QXMenubarCombinedContentView> row;
    int renders = 0;
    bool pending = false;
    Row()
    {
        ZVSICommonItem::setTimeSourceForTesting(&time);
        row = std::make_unique<QXMenubarCombinedContentView>();
        for (const char* id : { ZVMenubarManager::weeksIdentifier, ZVMenubarManager::calendarIdentifier,
                 ZVMenubarManager::analogClockIdentifier, ZVMenubarManager::digitalClockIdentifier })
            row->addViewForBundleIdentifierIsAnimated(
                ZVMenubarManager::instanceViewForIdentifier(QString::fromLatin1(id)).release(),
                QString::fromLatin1(id), false);
        // As the status item does: one composite per turn in which any module changed.
        QObject::connect(row.get(), &QXMenubarCombinedContentView::contentDidChange, row.get(), [this] {
            if (pending)
                return;
            pending = true;
            QMetaObject::invokeMethod(
                row.get(),
                [this] {
                    pending = false;
                    ++renders;
                    benchmark::DoNotOptimize(row->renderRow(ZVStatusItemController::iconScale).constBits());
                },
                Qt::QueuedConnection);
        });
        time.set(time.menubarDate());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    ~Row() { ZVSICommonItem::setTimeSourceForTesting(nullptr); }
};

void tickWithinTheMinute(benchmark::State& state)
{
    Row row;
    double date = row.time.menubarDate() + 1;
    const int before = row.renders;
    for (auto _ : state) {
        // Stays within one minute: seconds 1 to 58 over and over.
        row.time.set(date);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        date = date + 1 > 1797249600 + 58 ? 1797249601 : date + 1;
    }
    state.counters["renders"] = row.renders - before;
}
BENCHMARK(tickWithinTheMinute);

void tickOfANewMinute(benchmark::State& state)
{
    Row row;
    double date = row.time.menubarDate();
    const int before = row.renders;
    for (auto _ : state) {
        date += 60;
        row.time.set(date);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    state.counters["rendersPerTick"]
        = benchmark::Counter(double(row.renders - before) / double(state.iterations()));
}
BENCHMARK(tickOfANewMinute);

void renderAndCompositeRow(benchmark::State& state)
{
    Row row;
    for (auto _ : state)
        benchmark::DoNotOptimize(row.row->renderRow(ZVStatusItemController::iconScale).constBits());
}
BENCHMARK(renderAndCompositeRow);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}

#include "status_item.moc"
